/* Faults the compiler once had, each reduced to a few lines: every check clears its own bit
   of "wrong" when the program computes C's result, so wrong ends 0. The operands come from
   globals or parameters, so that no value is known while compiling. */
unsigned int wrong = 0x1FFU;

unsigned long ul = 0xFFFFFFF0UL;
unsigned int ua = 40000U, ub = 1U;
int index2 = 2, index1 = 1, truth = 1, three = 3;
double dr[4];
int ia[4];
int seen_length;

static void pass(int bit)
{
    wrong &= ~(1U << bit);
}

/* A signed variable given an unsigned value is read back signed. */
static void signed_from_unsigned(void)
{
    long l;
    int i;
    l = ul + 1;
    i = ua + ub;
    if (l < 0 && i < 0 && (i >> 1) == (int)0xCE20)
        pass(0);
}

/* An element of a double array at a variable index. */
static void double_element(void)
{
    dr[index2] = 2.0;
    dr[index2 + 1] = dr[index2] * 3.0;
    if (dr[2] == 2.0 && dr[3] == 6.0 && dr[1] == 0.0)
        pass(1);
}

/* The index is read before its increment, whatever the stored value is. */
static void post_increment_index(void)
{
    int i = index1;
    ia[i++] = truth ? 4 : 5;
    if (ia[1] == 4 && ia[2] == 0 && i == 2)
        pass(2);
}

/* A switch's compare chain inside the true arm of an if. */
static int chained(int v)
{
    int s = 0;
    if (v) {
        switch (v % 6) {
        case 1: s = 10; break;
        case 3: s = 30; break;
        case 5: s = 50; break;
        }
    } else
        s = 1;
    return s;
}

static void switch_in_if(void)
{
    if (chained(three) == 30 && chained(0) == 1 && chained(2) == 0)
        pass(3);
}

static double multiply_subtracted(double w, double x, double y)
{
    return w - x * y;
}

static double multiply_divided(double w, double x, double y)
{
    return w / (x + y);
}

static void double_right_operands(void)
{
    if (multiply_subtracted(7.0, 2.0, 3.0) == 1.0 && multiply_divided(10.0, 2.0, 3.0) == 2.0)
        pass(4);
}

static void initialised_by_post_increment(void)
{
    int *p = ia;
    int v = *p++;
    if (v == 0 && p == ia + 1)
        pass(5);
}

/* The length of every string after the count: each is pushed like any other argument,
   and next steps once a string, in its initialiser, not in the loop after it. */
static int lengths(int count, ...)
{
    char **next = (char **)(&count + 1);
    int total = 0;
    while (count-- > 0) {
        const char *s = *next++;
        while (*s++)
            ++total;
    }
    return total;
}

static void literal_after_ellipsis(void)
{
    if (lengths(2, "ab", "cde") == 5)
        pass(6);
}

struct outer {
    int x;
    struct {
        int y;
        int z;
    } nest;
};

static void nested_members(void)
{
    struct outer v;
    v.x = index1;
    v.nest.y = index2;
    v.nest.z = three;
    if (v.x + v.nest.y + v.nest.z == 6)
        pass(7);
}

void main(void)
{
    signed_from_unsigned();
    double_element();
    post_increment_index();
    switch_in_if();
    double_right_operands();
    initialised_by_post_increment();
    literal_after_ellipsis();
    nested_members();
    pass(8);
}
