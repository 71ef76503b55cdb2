/* Small programs that once compiled wrong, each checked against C's value: a word
   division, remainder or product by a constant made through its run-time routine after a
   long compare in the same statement list, where an earlier routine had used er0 and er2
   (the compare took xr0, and the constant operand's two bytes were moved to a copy of er2
   that the routine never reads, so x / 24221 divided by what the compare left: 0xFFFF at
   /Od, and at every set where the first quotient stayed in a register).
   "wrong" counts the checks that fail, "first_wrong" numbers the first of them. */
int cases;
int wrong;
int first_wrong;

char picks[3] = { 127, 6, -1 };
volatile struct { unsigned char low : 2, mid : 4; } bits;
volatile int big = 30000;
unsigned long five = 5UL;
unsigned char seen;

static void count(int ok)
{
    ++cases;
    if (!ok) {
        ++wrong;
        if (!first_wrong)
            first_wrong = cases;
    }
}

/* picks[127 % 3] is 6; the compare 1 <= 6 holds. */
static unsigned field_quotient(void)
{
    unsigned long picked = picks[(unsigned)picks[0] % 3u];
    seen = (1 <= picked);
    return bits.mid / 24221;
}

static unsigned unsigned_quotient(void)
{
    unsigned long picked = picks[(unsigned)picks[0] % 3u];
    seen = (1 <= picked);
    return (unsigned)big / 24221u;
}

static int signed_remainder(void)
{
    unsigned long picked = picks[(unsigned)picks[0] % 3u];
    seen = (1 <= picked);
    return big % 24221;
}

static unsigned unsigned_remainder(void)
{
    unsigned long picked = picks[(unsigned)picks[0] % 3u];
    seen = (1 <= picked);
    return (unsigned)big % 24221u;
}

static int product(void)
{
    unsigned long picked = picks[(unsigned)picks[0] % 3u];
    seen = (1 <= picked);
    return big * 24221;
}

/* The first quotient waits in a register over the compare (every set but /Od). */
static int quotient_kept_over_a_compare(void)
{
    int seventh = big / 7;
    seen = (five <= (unsigned long)picks[1]);
    return seventh + big / 24221 + seen;
}

void main(void)
{
    bits.mid = 9;
    count(field_quotient() == 0 && seen == 1);            /* 1 */
    count(unsigned_quotient() == 1);
    count(signed_remainder() == 5779);
    count(unsigned_remainder() == 5779);
    count(product() == (int)(30000u * 24221u));           /* 5 */
    count(quotient_kept_over_a_compare() == 4285 + 1 + 1);
}
