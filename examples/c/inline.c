/* Inline expansion: functions named in an Inline pragma are copied into their callers.
   Each result must be the one the ordinary call gives. */
#pragma Inline twice clamp sum_to first_odd quad power bump fact
#pragma Inlinerecursionon
#pragma Inlinedepth 4

int doubled;
int clamped;
int summed;
int found;
int nested;
int powered;
int counter;
int bumped;
int facts;
int looped;

static int twice(int x)
{
    return x + x;
}

/* A return in the middle. */
static int clamp(int v, int low, int high)
{
    if (v < low)
        return low;
    if (v > high)
        return high;
    return v;
}

/* A local and a loop. */
static int sum_to(int n)
{
    int i;
    int total = 0;
    for (i = 1; i <= n; i++)
        total += i;
    return total;
}

/* A return from inside a loop. */
static int first_odd(int from, int to)
{
    int k;
    for (k = from; k < to; k++)
        if (k & 1)
            return k;
    return -1;
}

/* Nested inlining: twice inside quad. */
static int quad(int x)
{
    return twice(twice(x));
}

/* Recursion, expanded up to the depth, then called. */
static int power(int base, int e)
{
    if (e == 0)
        return 1;
    return base * power(base, e - 1);
}

/* No value; changes a global through its argument. */
static void bump(int by)
{
    counter = counter * 2 + by;
}

static int fact(int n)
{
    return n <= 1 ? 1 : n * fact(n - 1);
}

void main(void)
{
    int a = 7;
    int j;
    doubled = twice(a) + twice(3);
    clamped = clamp(a * 9, 0, 50) * 100 + clamp(-a, 0, 50) * 10 + clamp(a, 0, 50);
    summed = sum_to(10) + sum_to(a);
    found = first_odd(10, 20) * 100 + first_odd(2, 2) + 1;
    nested = quad(a) + 1;
    powered = power(3, 7);
    bump(5);
    bump(a);
    bumped = counter;
    facts = fact(7);
    looped = 0;
    for (j = 0; j < 4; j++)
        looped = looped + twice(j) + clamp(j, 1, 2);
}
