/* Structures, arrays and doubles as a program lays out its data, each checked against C's
   value: nested structures and arrays of them read and written directly, through pointers
   and by their members' addresses, structures copied and passed whole, static and global
   arrays sized by their initialisers (strings too), sizes and differences of members'
   addresses, and double expressions whose operands are computed (sums, products,
   quotients, negation, comparison and conversion both ways). "wrong" counts the checks
   that fail, "first_wrong" numbers the first of them. */
int cases;
int wrong;
/* Check numbers start at 1, so 0 here means that no check has failed; count() relies on that to
   store only the first failure. */
int first_wrong;

struct point { int x; int y; };
struct box { char tag; struct point corner[2]; struct { long area; unsigned char flags; } info; };

struct box boxes[3] = {
    { 'a', { { 1, 2 }, { 3, 4 } }, { 4L, 1 } },
    { 'b', { { -5, 6 }, { 7, -8 } }, { 100000L, 2 } },
    { 'c', { { 0, 0 }, { 0, 0 } }, { 0L, 0 } },
};
const char name[] = "nested";
int primes[] = { 2, 3, 5, 7, 11 };
double weights[] = { 0.5, 1.5, 2.25 };
double half = 0.5;
int three = 3;

static void count(int ok)
{
    /* The number advances before the test, so first_wrong matches the numbers noted beside the
       checks; a check added or moved renumbers all that follow. */
    ++cases;
    if (!ok) {
        ++wrong;
        if (!first_wrong)
            first_wrong = cases;
    }
}

static int width_of(const struct box *b)
{
    return b->corner[1].x - b->corner[0].x;
}

/* p is the callee's own copy, so the caller's point keeps its value: { 1, 2 } moved by 10 returns
   { 11, -8 } while boxes[0] still holds 1. */
static struct point moved(struct point p, int by)
{
    p.x += by;
    p.y -= by;
    return p;
}

/* The result points into the caller's box, so a store through it changes that box; 0 picks the
   first corner's x, any other value the second corner's y. */
static int *member_of(struct box *b, int which)
{
    return which ? &b->corner[1].y : &b->corner[0].x;
}

static void nested_members(void)
{
    static struct box local;
    struct box *bp = &boxes[1];
    struct point *pp;
    int i, sum;

    count(boxes[0].corner[1].y + boxes[1].corner[0].x == -1);          /* 1 */
    count(bp->info.area == 100000L && bp->info.flags == 2 && bp->tag == 'b');
    count(width_of(&boxes[0]) == 2 && width_of(bp) == 12);
    local = boxes[1];
    /* local is a whole copy by now: its y becomes 6 + 2 = 8, while the 6 in boxes[1] must stay. */
    local.corner[0].y += local.info.flags;
    count(local.corner[0].y == 8 && boxes[1].corner[0].y == 6);        /* 4 */
    /* The long member makes the whole sum long: 100000 * 2 - 8 = 199992. */
    local.info.area = local.info.area * 2 + local.corner[1].y;
    count(local.info.area == 199992L);
    pp = &local.corner[1];
    pp->x = pp->y + local.tag;
    count(local.corner[1].x == 'b' - 8);
    sum = 0;
    /* The boxes give 5, 4 and 0. This must run before boxes[2] is written below, as its zeros are
       part of the 9. */
    for (i = 0; i < 3; i++)
        sum += boxes[i].corner[0].x + boxes[i].corner[1].x + boxes[i].info.flags;
    count(sum == 9);                                                    /* 7 */
    boxes[2].corner[1] = moved(boxes[0].corner[0], 10);
    count(boxes[2].corner[1].x == 11 && boxes[2].corner[1].y == -8 && boxes[0].corner[0].x == 1);
    *member_of(&boxes[2], 0) = 40;
    *member_of(&boxes[2], 1) += 2;
    count(boxes[2].corner[0].x == 40 && boxes[2].corner[1].y == -6);
}

static void member_addresses(void)
{
    struct box *bp = &boxes[0];
    char *base = (char *)bp;

    count((char *)&bp->corner[0] - base == (char *)&boxes[0].corner[0] - (char *)&boxes[0]);  /* 10 */
    count(&bp->corner[1].y - &bp->corner[0].x == 3);
    count((char *)&boxes[1] - base == sizeof(struct box));
    /* "?:" binds loosest, so the whole && is its condition and count() gets 1 or 0. */
    count(&boxes[1].info.area != 0 && &bp->info ? 1 : 0);
    count(sizeof boxes[0].corner == 2 * sizeof(struct point) && sizeof boxes == 3 * sizeof(struct box));
}

static void sized_by_initialisers(void)
{
    /* Being static, the array keeps the changes made at the end, so a second call would fail the
       last check. */
    static int squares[] = { 0, 1, 4, 9, 16, 25 };
    static const char word[] = "abc";
    static struct point corners[] = { { 1, 1 }, { 2, 2 } };
    int i, sum = 0;

    count(sizeof squares == 6 * sizeof(int) && squares[5] == 25);       /* 15 */
    count(sizeof word == 4 && word[2] == 'c' && word[3] == 0);
    count(sizeof name == 7 && name[5] == 'd');
    count(sizeof primes / sizeof primes[0] == 5 && sizeof weights == 3 * sizeof(double));
    /* The cast keeps the comparison with i signed, as sizeof yields an unsigned type. */
    for (i = 0; i < (int)(sizeof corners / sizeof corners[0]); i++)
        sum += corners[i].x * 10 + corners[i].y;
    count(sum == 33);                                                   /* 19 */
    /* The old value 4 is added, giving 1 + 4 = 5, and squares[2] then steps to 5 by itself. */
    squares[1] += squares[2]++;
    count(squares[1] == 5 && squares[2] == 5);
}

static double scaled(double w, double x, double y)
{
    return w - x * y;
}

static void double_expressions(void)
{
    double d, e;
    long l;
    int i;

    /* The values here are short binary fractions, held exactly, so == can be used: 0.5 + 1.5 *
       2.25 = 3.875. */
    d = weights[0] + weights[1] * weights[2];
    count(d == 3.875);                                                  /* 21 */
    d = scaled(7.0, 2.0, 3.0);
    count(d == 1.0);
    d = weights[2] / (weights[0] + half);
    count(d == 2.25);
    /* three is converted to double first: -(2.25 - 4.5) = 2.25. */
    e = -(d - weights[1] * three);
    count(e == 2.25 && d == -e + 4.5);                                  /* 24 */
    i = (int)(weights[1] * three);
    /* 90000 needs a long; the int conversion above drops the fraction of 4.5. */
    l = (long)(d * 40000.0);
    count(i == 4 && l == 90000L);
    d = 0;
    for (i = 0; i < 3; i++)
        d += weights[i] * primes[i];
    count(d == 16.75 && d > 16.5 && !(d < 16.0));
    /* Storing the int in d first makes the next division a double one, 0.75, where 3 / 4 in int
       would give 0. */
    d = three;
    d /= 4;
    count(d == 0.75 && (long)(d * primes[4]) == 8L);                     /* 27 */
}

void main(void)
{
    /* This order gives the checks their numbers. nested_members() leaves boxes[2] changed, which
       the later groups don't mind, as they read no values from it. */
    nested_members();
    member_addresses();
    sized_by_initialisers();
    double_expressions();
}
