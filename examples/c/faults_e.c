/* Small programs that once compiled wrong, each checked against C's value: a switch whose
   only case breaks, followed by a loop (straightening the flow under the marker lost the
   way into the loop: a branch threaded to the block it falls into took its edge along),
   and a byte operation on a word product that stays a word, a volatile's (its low byte
   was moved as "mov r0, er0", which does not assemble), and a call's result read after
   a run-time routine's result was kept in a copy of er0 (the copy was read in place of
   the call's own result), and conditional expressions whose condition is a constant,
   also one that is constant only once folded (the value chosen kept its own type, not the
   type both operands share), also one whose value not chosen casts a call (a call read
   without code had no value to cast or convert, under sizeof too), and a long division
   among many long values at /Od (the copy kept of a register borrowed beside a push was
   put at the frame base, over the saved frame base and return address), and conditions
   of && and || in unreachable code (the optimiser never ended). "wrong" counts the checks
   that fail, "first_wrong" numbers the first of them. */
int cases;
int wrong;
int first_wrong;
unsigned selector = 1;
unsigned char filled[4];
volatile unsigned vol = 3;
struct bit { unsigned f0 : 1; } one = { 1 };
unsigned words[2] = { 5, 6 };
int index = 1;
int r;
unsigned char three = 3;
unsigned long big = 1024;
char result;
char ch = 5;
int g;
int zero;
long wide;
struct bits { unsigned char m0; unsigned long m1; unsigned char f2 : 3; } vs = { 2, 6UL, 0 };
volatile long vl = 5;
volatile unsigned vu = 1;
long divisors[2] = { 2, 3 };
long three_l = 3;
long *to_three = &three_l;
unsigned long quotient_pick;
int bumps;

static void count(int ok)
{
    ++cases;
    if (!ok) {
        ++wrong;
        if (!first_wrong)
            first_wrong = cases;
    }
}

static void switch_then_loop(void)
{
    int i;

    switch (selector & 7) {
    case 1:
        break;
    }
    i = 0;
    do {
        filled[i] = 4;
        i++;
    } while (i < 4);
}

static void byte_of_a_volatile_product(int i)
{
    /* (1 * 6) ^ (3 * 0E10Fh): 6 ^ 0A32Dh, whose low byte is 2Bh */
    r = (char)((one.f0 * words[i]) ^ (vol * 0xE10Fu));
}

static int six_more(long p)
{
    return (int)p + 6;
}

static void call_after_a_routine(void)
{
    unsigned long l = big;

    /* 1024 >= 3 % 54922u is 1 */
    result = six_more((long)(l >= (three % 54922u)));
}

static int bump(int x)
{
    ++bumps;
    return x + 1;
}

static void constant_conditions(void)
{
    count(sizeof(1 ? ch : ch) == sizeof(int));             /* 4 */
    count(sizeof(0 ? 1L : 2) == sizeof(long));
    count((0 ? 1u : -1) > 0);
    count((1 ? -8 : 1u) / 2 == 0x7FFCu);
    /* g % 1L is 0 whatever g holds: the unsigned ~1 widens without its sign */
    wide = (g % 1L) ? (!zero) * 1461u : ~(!zero);
    count(wide == 0xFFFEL);                                 /* 8 */
    /* a call in the value not chosen, or under sizeof, is typed but never made */
    wide = 0 ? (long)bump(1) : 3;
    count(wide == 3 && sizeof(0 ? (long)bump(1) : 3) == sizeof(long));
    wide = 1 ? 4 : (long)bump(2);
    count(wide == 4 && sizeof(1 ? 4 : bump(2) + 1L) == sizeof(long));
    count(sizeof((char)bump(3)) == 1 && sizeof(-bump(3)) == sizeof(int));
    count(!bumps);                                          /* 12 */
}

/* Conditions of && and || in code that folding finds unreachable: the block where such
   a condition ends was listed twice among the predecessors of the block its failure
   leads to, and removing the dead blocks left one behind, so /Om and /Ot never ended. */
static int dead_conditions(void)
{
    int off = 0;
    int v = 1;

    if (off) {
        if (g && zero)
            v = 2;
        if (g || zero)
            v = 3;
        else
            v = 4;
        v = (g && zero) ? 5 : 6;
    }
    return v;
}

static int division_among_longs(void)
{
    unsigned long l = 1;
    long i;
    int k = 0;

    for (i = 0; i < 2L; i++)
        l = (((unsigned char)vs.f2) - ((((vl != (l << 10)) / (vu | divisors[i])) > (k <= (*to_three))) ? l : 17446u));
    quotient_pick = l;
    return 1;
}

void main(void)
{
    switch_then_loop();
    count(filled[0] == 4 && filled[3] == 4);                /* 1 */
    byte_of_a_volatile_product(index);
    count(r == 0x2B);
    call_after_a_routine();
    count(result == 7);
    constant_conditions();
    /* 1 / 3 is 0, not above 1: 0 - 17446 as an unsigned long, twice */
    count(division_among_longs() && quotient_pick == 0xFFFFBBDAUL);  /* 13 */
    count(dead_conditions() == 1);
}
