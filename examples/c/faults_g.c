/* Small programs that once compiled wrong, each checked against C's value: the value of
   the comma operator (it was dropped, so the assignment it fed never happened; an array
   on its right stands for its address) and the increments of its left operand, which
   happen before the right operand is read; the increments of the left operand of &&
   before its right operand, which may not run; a double sum over a loop the optimiser
   unrolls (the register borrowed for an argument was saved on the stack around the
   argument's own push, and the restore popped the argument); and, under /far, the hidden
   result address of a function returning a double or a structure (the caller passes a
   near address, the function took a far one); a value narrowed after the store that
   computed it (it was made again from the variable the store had changed, so
   down--; (unsigned char)(down & 1) subtracted 1 twice).
   "wrong" counts the checks that fail, "first_wrong" numbers the first of them. */
int cases;
int wrong;
int first_wrong;

int a = 3, b = 5, c = 1;
int primes[] = { 2, 3, 5, 7, 11 };
double weights[] = { 0.5, 1.5, 2.25 };
struct point { int x; int y; };
struct point from = { 3, 4 };
struct holder { int *slot; int n; };
int cell;
struct holder held = { &cell, 1 };
struct wide { unsigned m0; unsigned char m1; unsigned m2; unsigned f3 : 7; };
static unsigned down = 3u;

static void count(int ok)
{
    ++cases;
    if (!ok) {
        ++wrong;
        if (!first_wrong)
            first_wrong = cases;
    }
}

static int tenfold(void)
{
    return a * 10;
}

static void comma_values(void)
{
    int v, i, j, n = 0;

    v = (a, b);
    count(v == 5);                                          /* 1 */
    v = (a++, a + b);
    count(v == 9 && a == 4);
    v = (a++, tenfold());
    count(v == 50 && a == 5);
    v = b++ + (b, 1);
    count(v == 6 && b == 6);                                /* 4 */
    v = (b = 2, b * 3);
    count(v == 6 && b == 2);
    v = 0;
    if (a && (v = 7, v > 3))
        n = 1;
    count(n == 1 && v == 7);
    a = (a++, 9);
    count(a == 9);                                          /* 7 */
    n = 0;
    for (i = 0, j = 10; i < j; i++, j--)
        n++;
    count(n == 5 && i == 5 && j == 5);
    v = c ? (n = b++, n + 1) : 2;
    count(v == 3 && n == 2 && b == 3);
    v = (tenfold(), sizeof (b, primes));
    count(v == sizeof (int *));                             /* 10 */
    b = 1;
    v = (b++, b++, b++);
    count(v == 3 && b == 4);
    while ((v = b++, v < 6))
        ;
    count(v == 6 && b == 7);
}

static void logical_left_increments(void)
{
    int v;

    a = 0;
    v = a++ && tenfold();
    count(v == 0 && a == 1);                                /* 13 */
    b = 5;
    v = b++ && (c, 1);
    count(v == 1 && b == 6);
    v = a++ || tenfold() == 20;
    count(v == 1 && a == 2);
}

static void unrolled_double_sum(void)
{
    double d;
    int i;

    d = 0;
    for (i = 0; i < 3; i++)
        d += weights[i] * primes[i];
    count(d == 16.75);                                      /* 16 */
}

static double scaled(double w, double x, double y)
{
    return w - x * y;
}

static struct point moved(struct point p, int by)
{
    p.x += by;
    p.y -= by;
    return p;
}

static struct holder *holder(void)
{
    return &held;
}

static void hidden_results(void)
{
    struct point to;

    count(scaled(7.0, 2.0, 3.0) == 1.0);                    /* 17 */
    to = moved(from, 10);
    count(to.x == 13 && to.y == -6 && from.x == 3);
    *holder()->slot = 77;
    holder()->n += 4;
    count(cell == 77 && held.n == 5);
}

static long odd_after_decrement(void)
{
    down--;
    return (unsigned char)(down & 1);
}

static int below_decrement(unsigned p)
{
    unsigned long l = p;
    struct wide w = { 1u, 9, 65535u, 127u };

    l--;
    return (int)(l - 1) + w.m1 - 9;
}

static void narrowed_after_store(void)
{
    count(odd_after_decrement() == 0 && down == 2);         /* 20 */
    count(below_decrement(0) == -2);
}

void main(void)
{
    comma_values();
    logical_left_increments();
    unrolled_double_sum();
    hidden_results();
    narrowed_after_store();
}
