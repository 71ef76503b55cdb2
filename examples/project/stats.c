/* Long arithmetic: the multiply and the divide come from the run-time library. */
#include "stats.h"

long total_tenths(const int *readings, int count)
{
    long total = 0;
    int i;
    for (i = 0; i < count; i++)
        total += (long)readings[i] * 10;
    return total;
}

int mean_tenths(long total, int count)
{
    return (int)(total / count);
}
