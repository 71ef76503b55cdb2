/* The program of the first debug session (README): main calls average, which calls sum;
   sum keeps the largest sample too. */
#include <limits.h>

int samples[4] = {3, 8, 5, 12};
int largest;
int mean;

int sum(int *values, int count)
{
    int total = 0;
    int i;
    largest = INT_MIN;
    for (i = 0; i < count; i++) {
        total += values[i];
        if (values[i] > largest)
            largest = values[i];
    }
    return total;
}

int average(int *values, int count)
{
    int total;
    total = sum(values, count);
    return total / count;
}

void main(void)
{
    mean = average(samples, 4);
}
