/* Quotients and remainders of signed and unsigned chars, ints and longs by chars, ints
   and constants, each checked against its value as C defines it (truncation toward zero,
   the usual arithmetic conversions). Each result is the first argument of a call whose
   second, the value wanted, is evaluated first: a division that calls a run-time routine
   must leave that argument's register alone. "wrong" counts the checks that fail,
   "first_wrong" numbers the first of them. */
int i_m100 = -100, i_100 = 100, i_m101 = -101, i_min = -32768, i_7 = 7;
signed char sc_7 = 7, sc_m7 = -7, sc_m1 = -1, sc_m100 = -100, sc_m101 = -101;
unsigned char uc_7 = 7, uc_200 = 200;
/* Both values lie above the signed 16-bit range, so treating them as signed gives different
   quotients. */
unsigned int u_60000 = 60000, u_60001 = 60001;
long l_m100000 = -100000L, l_m100001 = -100001L;
unsigned long ul_big = 4000000000UL;
int cases;
int wrong;
int first_wrong;

static void count(int ok)
{
    ++cases;
    if (!ok) {
        ++wrong;
        if (!first_wrong)
            first_wrong = cases;
    }
}

/* An unsigned result arrives converted to int, so a wanted value above 32767 has to be cast the
   same way by the caller. */
static void check(int got, int want) { count(got == want); }
static void check_long(long got, long want) { count(got == want); }

static void ints_by_chars(void)
{
    check(i_m100 / sc_7, -14);          /* 1 */
    check(i_m100 % sc_7, -2);
    check(i_m100 / sc_m7, 14);
    check(i_m100 % sc_m7, -2);
    check(i_100 / sc_m7, -14);          /* 5 */
    check(i_100 % sc_m7, 2);
    check(i_m100 / uc_7, -14);
    check(i_m100 % uc_7, -2);
    /* The divisor is larger than the dividend's magnitude, so the quotient is 0 and the remainder
       is the whole dividend, sign included. */
    check(i_m100 / uc_200, 0);
    check(i_m100 % uc_200, -100);       /* 10 */
    /* 200 must be widened without a sign, as a signed byte would make it -56: -163 * 200 - 168 =
       -32768. */
    check(i_min / uc_200, -163);
    check(i_min % uc_200, -168);
    check(i_m100 / sc_m1, 100);
    check(i_m100 % sc_m1, 0);
}

static void chars_by_chars(void)
{
    signed char s;
    unsigned char u;
    check(sc_m100 / uc_7, -14);         /* 15 */
    check(sc_m100 % uc_7, -2);
    check(sc_m100 / sc_m7, 14);
    check(sc_m100 % sc_m7, -2);
    check(uc_200 / sc_m7, -28);
    check(uc_200 % sc_m7, 4);           /* 20 */
    check(uc_200 / uc_7, 28);
    check(uc_200 % uc_7, 4);
    /* The quotient doesn't fit a signed char; the division is done in int, so -200 must come back
       whole. */
    check(uc_200 / sc_m1, -200);
    /* From here the results go through a char variable first, so the narrowing store is checked as
       well as the division. */
    s = sc_m100 / sc_7;
    check(s, -14);
    s = sc_m100 % uc_7;                 /* 25 */
    check(s, -2);
    u = uc_200 / uc_7;
    check(u, 28);
    u = uc_200 % uc_7;
    check(u, 4);
    s = uc_200 / sc_m7;
    check(s, -28);
}

static void unsigned_by_chars(void)
{
    check(u_60000 / uc_7, 8571);        /* 29 */
    check(u_60000 % uc_7, 3);           /* 30 */
    /* -7 is converted to unsigned and becomes 65529 in 16 bits, more than 60000: the quotient is 0
       and the remainder 60000. */
    check(u_60000 / sc_m7, 0);
    check(u_60000 % sc_m7, (int)60000U);
    check(u_60000 / sc_7, 8571);
    check(u_60000 % sc_7, 3);
    /* The quotient 300 is wider than a byte although the divisor is one. */
    check(u_60000 / uc_200, 300);       /* 35 */
    check(u_60001 % uc_200, 1);
    check(u_60000 / sc_m1, 0);
    check(u_60000 % sc_m1, (int)60000U);
    check(u_60000 / i_7, 8571);
    check(u_60000 % i_7, 3);            /* 40 */
}

static void by_constants(void)
{
    signed char s;
    check(i_m100 / 7, -14);             /* 41 */
    check(i_m100 % 7, -2);
    check(i_m100 / -7, 14);
    check(i_m100 % -7, -2);
    check(i_m100 / 4, -25);             /* 45 */
    /* An arithmetic shift alone would round down to -26; C truncates to -25, so a negative
       dividend needs correcting first. */
    check(i_m101 / 4, -25);
    /* Masking with 3 would give 3, but the remainder takes the dividend's sign: -25 * 4 - 1 =
       -101. */
    check(i_m101 % 4, -1);
    check(i_m100 / 16, -6);
    check(i_m100 % 16, -4);
    check(i_m100 / 256, 0);             /* 50 */
    check(i_min / 256, -128);
    check(i_min / 512, -64);
    check(i_m101 / 2, -50);
    check(u_60000 / 16, 3750);
    check(u_60001 % 16, 1);             /* 55 */
    check(sc_m100 / 7, -14);
    check(sc_m101 / 4, -25);
    check(sc_m101 % 4, -1);
    /* The divisor exceeds any char, so the answer is 0, where a plain shift of the widened -100
       would leave -1. */
    check(sc_m100 / 256, 0);
    check(sc_m100 / 512, 0);            /* 60 */
    check(sc_m100 % 256, -100);
    check(uc_200 / 7, 28);
    check(uc_200 % 7, 4);
    check(uc_200 / 256, 0);
    s = sc_m101 / 4;                    /* 65 */
    check(s, -25);
    s = sc_m100 / 256;
    check(s, 0);
    s = sc_m100 / 512;
    check(s, 0);
    s = sc_m101 % 4;
    check(s, -1);
}

static void longs(void)
{
    check_long(l_m100000 / 7, -14285L); /* 69 */
    check_long(l_m100000 % 7, -5L);     /* 70 */
    check_long(l_m100000 / sc_m7, 14285L);
    check_long(l_m100000 % uc_7, -5L);
    check_long(l_m100001 / 4, -25000L);
    check_long(l_m100001 % 4, -1L);
    /* Taking the high word alone would give -2; truncation gives -1. */
    check_long(l_m100000 / 65536L, -1L); /* 75 */
    check_long(l_m100000 / i_m100, 1000L);
    /* -7 becomes 4294967289 as an unsigned long, above the dividend, hence 0. */
    check_long(ul_big / sc_m7, 0L);
    check_long(ul_big / uc_7, 571428571L);
    check_long(ul_big % uc_7, 3L);
    check_long(ul_big / 16, 250000000L); /* 80 */
}

void main(void)
{
    /* The groups never write the shared operands, so their order affects only the check numbers. */
    ints_by_chars();
    chars_by_chars();
    unsigned_by_chars();
    by_constants();
    longs();
}
