/* Small programs that once compiled wrong, each checked against C's value: static arrays
   sized by their initialisers, a call through a cast null constant in a function never
   called, a member's address through a pointer as a truth value, a string literal
   against a null pointer, the size of an automatic's address, a do loop counted down by
   an unsigned char from 0, and "?:" with post-incremented arms in a condition. "wrong"
   counts the checks that fail, "first_wrong" numbers the first of them. */
const char text[] = "hello";
volatile unsigned int steps;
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

static void sized_by_initialisers(void)
{
    static int a[] = { 0, 1, 2 };
    static const char s[] = "four";
    static long l[] = { 70000L, -1L };

    count(a[2] - 2 == 0);                       /* 1 */
    count(sizeof a == 6);
    count(sizeof s == 5 && s[3] == 'r');
    count(sizeof l == 8 && l[0] + l[1] == 69999L);
    count(sizeof text == 6 && text[4] == 'o');  /* 5 */
}

void never_called(void)
{
    ((void (*)(void))0)();
}

struct foo { char a; char b[10]; };

static int member_address_true(struct foo __near *p)
{
    if (&p->b)
        return 1;
    return 0;
}

static int member_address_false(struct foo __near *p)
{
    return !&p->b[3];
}

struct foo __near some_foo;

static void member_addresses(void)
{
    count(member_address_true(&some_foo) == 1); /* 6 */
    count(member_address_false(&some_foo) == 0);
}

static void literal_and_null(void)
{
    count(("abc" == (void *)0) == 0);           /* 8 */
    count("abc" != (void *)0);
    count(("" == (void *)0) == 0);              /* 10 */
}

/* An automatic is a near object in every model: its address is a near pointer. */
static void automatic_address(void)
{
    int x;

    x = 5;
    count(sizeof(&x) == 2);                     /* 11 */
    count(x == 5);
}

static void unsigned_char_count_down(void)
{
    unsigned char z = 0;

    steps = 0;
    do
        ++steps;
    while (--z > 0);
    count(steps == 256u);                       /* 13 */
    z = 3;
    steps = 0;
    do
        ++steps;
    while (--z != 0);
    count(steps == 3u);
}

static void conditional_increments(void)
{
    int x = 3, y = 2;

    if ((x < y ? x++ : y++) != 2)
        count(0);
    else
        count(x * 10 + y == 33);                /* 15 */
    x = 1;
    y = 2;
    if ((x < y ? x++ : y++) == 1)
        count(x * 10 + y == 22);
    else
        count(0);
}

void main(void)
{
    sized_by_initialisers();
    member_addresses();
    literal_and_null();
    automatic_address();
    unsigned_char_count_down();
    conditional_increments();
}
