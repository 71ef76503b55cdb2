/* Three sorts of one table: insertion, shell and an iterative quicksort. */
#define N 24
int values[N];
int sorted_ok;

static void fill(unsigned int seed)
{
    int i;
    for (i = 0; i < N; i++) {
        /* Unsigned arithmetic, so an overflow wraps. Seed 1 gives 149 and then 11249, stored as
           -351 and -251; the values stay within -500 to 499. */
        seed = seed * 75 + 74;
        values[i] = (int)(seed % 1000) - 500;
    }
}

static void insertion(int *a, int n)
{
    int i, j, v;
    for (i = 1; i < n; i++) {
        v = a[i];
        /* Testing j first keeps a[-1] from being read, and the strict comparison leaves equal
           values in their order. */
        for (j = i; j > 0 && a[j - 1] > v; j--)
            a[j] = a[j - 1];
        a[j] = v;
    }
}

static void shell(int *a, int n)
{
    int gap, i, j, v;
    /* For 24 values the gaps are 12, 6, 3 and 1; the last pass is a plain insertion sort over
       nearly ordered data. */
    for (gap = n / 2; gap > 0; gap /= 2)
        for (i = gap; i < n; i++) {
            v = a[i];
            for (j = i; j >= gap && a[j - gap] > v; j -= gap)
                a[j] = a[j - gap];
            a[j] = v;
        }
}

static void swap(int *a, int i, int j)
{
    int t = a[i];
    a[i] = a[j];
    a[j] = t;
}

static void quick(int *a, int n)
{
    int low[16], high[16], top = 0, l, h, p, i, pivot;
    low[0] = 0;
    high[0] = n - 1;
    while (top >= 0) {
        l = low[top];
        h = high[top];
        top--;
        /* Drops ranges of one element and the empty ones a partition leaves beside an extreme
           pivot. */
        if (l >= h)
            continue;
        pivot = a[h];
        /* Everything from l to p - 1 is below the pivot. The swap after the loop therefore puts
           the pivot in its final place, and neither range pushed next includes it. */
        p = l;
        for (i = l; i < h; i++)
            if (a[i] < pivot)
                swap(a, i, p++);
        swap(a, p, h);
        top++;
        low[top] = l;
        high[top] = p - 1;
        top++;
        low[top] = p + 1;
        high[top] = h;
    }
}

static int in_order(const int *a, int n)
{
    int i;
    for (i = 1; i < n; i++)
        if (a[i - 1] > a[i])
            return 0;
    return 1;
}

void main(void)
{
    sorted_ok = 0;
    fill(1);
    insertion(values, N);
    sorted_ok += in_order(values, N);
    /* Refilled before each sort, so none starts from sorted data; sorted_ok ends at 3 if all three
       succeed. */
    fill(2);
    shell(values, N);
    sorted_ok += in_order(values, N);
    fill(3);
    quick(values, N);
    sorted_ok += in_order(values, N);
    for (;;)
        ;
}
