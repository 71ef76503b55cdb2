/* Sums and means of a table of readings, in tenths. */
long total_tenths(const int *readings, int count);
int mean_tenths(long total, int count);
