/* Structures and unions: copied whole, passed by value, returned, their members reached
   through pointers, and a union read through its other member. */
struct pair { int a; int b; };
struct triple { char tag; int n; long big; };
union word { unsigned int w; unsigned char b[2]; };

struct pair p1 = { 3, 4 };
struct pair copy;
struct pair made;
struct triple t;
int summed;
unsigned char low_byte;
unsigned char high_byte;
long total;

static int sum(struct pair p)
{
    struct pair *q = &p;
    return q->a + q->b;
}

static struct pair make(int a, int b)
{
    struct pair r;
    struct pair *q = &r;
    q->a = a;
    q->b = b * 10;
    return r;
}

static long weigh(const struct triple *x)
{
    return x->big + x->n + x->tag;
}

void main(void)
{
    struct pair *c = &copy;
    struct triple *tp = &t;
    union word u;
    union word *up = &u;
    copy = p1;
    c->b += 1;
    summed = sum(copy);
    made = make(7, 8);
    tp->tag = 'A';
    tp->n = -5;
    tp->big = 70000L;
    total = weigh(tp);
    up->w = 0x1234;
    low_byte = up->b[0];
    high_byte = up->b[1];
}
