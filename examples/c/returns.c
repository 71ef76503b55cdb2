/* Results of every width: a char, an int, a long, a float and a double returned by
   value, a structure returned by value and a logical value kept as a number. */
struct pair { int a; long b; };
int small;
long wide;
long from_float;
long from_double;
struct pair made;
int truth;

static char low_byte(int x) { return (char)x; }
static long times_big(int x) { return x * 100000L; }
static float halve(float x) { return x / 2; }
static double twice(double x) { return x * 2; }
static struct pair make(int a, long b)
{
    struct pair p;
    p.a = a;
    p.b = b;
    return p;
}
static int both(int x, int y) { return x && y; }
static int either(int x, int y) { return x || y; }

void main(void)
{
    small = low_byte(0x1234) + 1;
    wide = times_big(3);
    from_float = (long)halve(9.0f);
    from_double = (long)twice(21.25);
    made = make(7, 123456L);
    truth = both(2, 3) * 8 + either(0, 0) * 4 + either(0, 5) * 2 + both(1, 0);
}
