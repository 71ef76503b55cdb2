/* Far data under the large model, each result checked by the program against C's value:
   arrays walked through pointers and by an index, structures copied, passed and returned
   whole, members through pointers a function returns, doubles computed from arguments and
   returned, string literals against the null pointer, and differences of element
   addresses. "wrong" counts the checks that fail, "first_wrong" numbers the first. */
int cases;
int wrong;
int first_wrong;

struct point { int x; int y; };
struct box { struct point corner[2]; char name[6]; long area; };
struct box boxes[3] = { { { { 1, 2 }, { 4, 6 } }, "one", 0 }, { { { 0, 0 }, { 3, 3 } }, "two", 0 } };
int squares[8];
long totals[4] = { 100000L, -5L, 7L, 0L };
double weights[3] = { 0.5, 1.5, 2.25 };
char text[] = "far text";

static void count(int ok)
{
    ++cases;
    if (!ok) {
        ++wrong;
        if (!first_wrong)
            first_wrong = cases;
    }
}

static long area(struct box *b)
{
    return (long)(b->corner[1].x - b->corner[0].x) * (b->corner[1].y - b->corner[0].y);
}

static struct box *second(void)
{
    return &boxes[1];
}

static struct point shifted(struct point p, int by)
{
    p.x += by;
    p.y -= by;
    return p;
}

static double weighted(double w, double x, double y)
{
    return w - x * y;
}

static int length(const char *s)
{
    int n = 0;

    while (*s++)
        n++;
    return n;
}

static void arrays(void)
{
    int i, *p;
    long sum = 0;

    for (i = 0; i < 8; i++)
        squares[i] = i * i;
    for (p = squares; p < squares + 8; p++)
        sum += *p;
    count(sum == 140);                                      /* 1 */
    i = 5;
    count(squares[i] == 25 && &squares[i] - &squares[2] == 3);
    totals[3] = totals[0] + totals[1] * totals[2];
    count(totals[3] == 99965L);
    count(length(text) == 8 && text[4] == 't');             /* 4 */
    count("abc" != (void *)0);
}

static void structures(void)
{
    struct point to;
    struct box copy;

    boxes[0].area = area(&boxes[0]);
    count(boxes[0].area == 12);                             /* 6 */
    second()->area = area(second());
    second()->corner[0].y += 2;
    count(boxes[1].area == 9 && boxes[1].corner[0].y == 2);
    copy = boxes[0];
    copy.name[0] = 'O';
    count(copy.corner[1].y == 6 && copy.area == 12 && boxes[0].name[0] == 'o' && copy.name[0] == 'O');
    to = shifted(boxes[0].corner[1], 10);
    count(to.x == 14 && to.y == -4 && boxes[0].corner[1].x == 4);   /* 9 */
    boxes[2] = copy;
    count(boxes[2].name[0] == 'O' && boxes[2].name[2] == 'e' && boxes[2].area == 12);
}

static void doubles(void)
{
    double d = 0;
    int i;

    count(weighted(7.0, 2.0, 3.0) == 1.0);                  /* 11 */
    for (i = 0; i < 3; i++)
        d += weights[i] * squares[i + 1];
    count(d == 0.5 + 6.0 + 20.25);
    count((int)(weights[2] * 4) == 9);
}

void main(void)
{
    arrays();
    structures();
    doubles();
}
