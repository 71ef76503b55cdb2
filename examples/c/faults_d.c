/* Small programs that once compiled wrong, each checked against C's value: compares of a
   word or a long narrowed to a char where it lies (compared as the whole word, the other
   char read as a word too), pointers to data of one kind stored between locals,
   parameters and globals (a warning under /far), and a variadic function whose va_list
   is a near pointer (its va_start did not compile under /far). "wrong" counts the checks
   that fail, "first_wrong" numbers the first of them. */
#include <stdarg.h>

int cases;
int wrong;
int first_wrong;
signed char sc_max = 127, sc_min = -128;
signed char b = -128;
signed char after_b = 0x55;
unsigned char ub = 0x80;
unsigned char after_ub = 0x55;
int x = 0x180;
int x7f = 0x17F;
long xl = 0x12345680L;
int r;
int g;
int *gp;

static void count(int ok)
{
    ++cases;
    if (!ok) {
        ++wrong;
        if (!first_wrong)
            first_wrong = cases;
    }
}

static void narrowed_compares(void)
{
    r = (sc_max + 1 == 128 && (signed char)(sc_max + 1) == sc_min);
    count(r == 1);                                          /* 1 */
    count((signed char)x == b);
    r = ((signed char)x == b);
    count(r == 1);
    count((signed char)x7f > b);
    r = ((signed char)x7f < b);
    count(r == 0);                                          /* 5 */
    count((signed char)xl == b);
    count((unsigned char)x == ub);
    r = ((unsigned char)xl != ub);
    count(r == 0);
    count((unsigned char)x7f < ub);
}

static int *kept(int *q)
{
    int *lp;

    lp = q;
    gp = lp;
    q = gp;
    lp = &g;
    *lp = *q + 1;
    return lp;
}

static void pointers_of_one_kind(void)
{
    int *p = &g;

    g = 4;
    gp = p;
    count(*kept(gp) == 5);                                  /* 10 */
    count(gp == &g);
}

static int sum(int n, ...)
{
    va_list ap;
    int s = 0;

    va_start(ap, n);
    while (n-- > 0)
        s += va_arg(ap, int);
    va_end(ap);
    return s;
}

static void variadic_sums(void)
{
    count(sum(3, 100, 20, 3) == 123);
    count(sum(0) == 0);
    count(sizeof(char __near *) == 2);
}

void main(void)
{
    narrowed_compares();
    pointers_of_one_kind();
    variadic_sums();
}
