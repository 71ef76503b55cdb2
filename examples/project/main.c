/* A program of three sources: the results stay in memory for the runner to read. */
#include "config.h"
#include "stats.h"

extern int readings[READINGS];
long total;
int mean;

void main(void)
{
    total = total_tenths(readings, READINGS);
    mean = mean_tenths(total, READINGS);
}
