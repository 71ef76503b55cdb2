/* Structures and unions: copied whole, passed by value (also after register arguments and
   of an odd size), returned, their members reached directly, through pointers, by an index
   and by their addresses, and a union read through its other member. */
struct pair { int a; int b; };
struct triple { char tag; int n; long big; };
struct odd { char x; char y; char z; };
union word { unsigned int w; unsigned char b[2]; };

struct pair p1 = { 3, 4 };
struct pair copy;
struct pair made;
struct pair arr[3];
struct triple t;
struct triple t2;
struct odd o1 = { 1, 2, 3 };
int summed;
int arg_bumped;
int local_bumped;
int local_members;
int indexed;
unsigned char low_byte;
unsigned char high_byte;
char odd_sum;
long total;
long spread;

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

static void bump(int *q)
{
    *q += 100;
}

static int bumped_arg(struct pair p)
{
    bump(&p.b);
    return p.b;
}

static long weigh(const struct triple *x)
{
    return x->big + x->n + x->tag;
}

static long spread_of(int k, struct triple s)
{
    return s.big - s.n + s.tag + k;
}

static char odd_of(struct odd v)
{
    return v.x + v.y * 2 + v.z * 4;
}

void main(void)
{
    struct pair *c = &copy;
    struct triple *tp = &t;
    struct pair l;
    union word u;
    union word *up = &u;
    int i;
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
    l.a = 11;
    l.b = l.a * 3;
    local_members = l.b - l.a;
    bump(&l.a);
    local_bumped = l.a;
    arg_bumped = bumped_arg(p1);
    t2 = t;
    t2.tag = 3;
    t2.n = 100;
    t2.big = 100000L;
    spread = spread_of(7, t2);
    for (i = 0; i < 3; i++) {
        arr[i].a = i;
        arr[i].b = i * 5;
    }
    indexed = 0;
    for (i = 0; i < 3; i++) indexed += arr[i].b - arr[i].a;
    odd_sum = odd_of(o1);
}
