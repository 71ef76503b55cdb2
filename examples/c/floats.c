/* Float and double arithmetic, comparisons, conversions to and from integers, negation and
   logical not. */
float f = 1.5f;
double d = 2.25;
float f_sum;
double d_prod;
int f_to_int;
long d_to_long;
float from_int;
double from_long;
int less;
float halves;
unsigned long ul = 3000000000UL;
float from_ulong;
float zero_f;
float negated;
double d_negated;
int nots;

static float half(float x)
{
    return x / 2;
}

void main(void)
{
    int i = -7;
    long big = 100000L;
    unsigned long u = ul + 1;
    f_sum = f + 2.25f;
    d_prod = d * -4.0;
    f_to_int = (int)(f * 10.0f);
    d_to_long = (long)(d * 1000.0);
    from_int = i;
    from_long = big;
    if (f < d)
        less = 1;
    halves = half(f) + half(3.0f);
    from_ulong = u;  /* above the largest long: converted unsigned */
    negated = -f;
    d_negated = -d;
    nots = !f * 4 + !zero_f * 2 + !d_negated;
}
