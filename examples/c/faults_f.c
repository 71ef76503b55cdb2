/* Small programs that once compiled wrong, each checked against C's value: a call whose
   first argument is a long comparison made after its second argument was already in er2
   (no register was free for the long, and claiming xr0 dropped the pointer waiting there
   for the call, which read whatever the comparison left), and a run-time multiplication
   while a long sum held er0 and er2 at /Od (the claim for the sum moved er0 itself to a
   frame slot, so its moves did not assemble), and a long negated while no register was
   free for its operand at /Od (the register borrowed for it was loaded right before a
   "subc", a doubtful combination the assembler refuses). "wrong" counts the checks that fail,
   "first_wrong" numbers the first of them. */
int cases;
int wrong;
int first_wrong;
unsigned long small_ul = 3, large_ul = 9;
long pair[2] = { 2L, 6L };
long *to_pair = pair;
unsigned five = 5;
long sum;
struct holder { unsigned long m0; };
long below = -5;
long slots[5];
char seven_down = -7;
unsigned three_u = 3;

static void count(int ok)
{
    ++cases;
    if (!ok) {
        ++wrong;
        if (!first_wrong)
            first_wrong = cases;
    }
}

static unsigned char add_second(int first, long *q, unsigned third)
{
    sum = q[1] + first + third;
    return 10;
}

static void long_compare_first(void)
{
    add_second(small_ul < large_ul, pair, five);
}

static void long_compare_first_by_pointer(void)
{
    add_second(large_ul < small_ul, to_pair, five);
}

static long product_beside_a_sum(long p, char q)
{
    char three = 3;
    struct holder h = { 100UL };

    return (q | p) + three - three * (unsigned char)h.m0;
}

static void quotient_index(void)
{
    slots[seven_down / -((long)three_u)] = three_u > below;
}

void main(void)
{
    /* 6 + 1 + 5, the pointer an array; then 6 + 0 + 5 by a pointer variable */
    long_compare_first();
    count(sum == 12);                                       /* 1 */
    long_compare_first_by_pointer();
    count(sum == 11);
    /* (2 | 1) + 3 - 3 * 100 */
    count(product_beside_a_sum(1L, 2) == -294L);            /* 3 */
    /* -7 / -3 is 2; 3 > -5 as longs */
    quotient_index();
    count(slots[2] == 1 && slots[0] == 0 && slots[1] == 0);
}
