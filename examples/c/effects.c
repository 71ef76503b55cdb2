/* Side effects where their order and count matter, each checked against C's value: reads
   of post- and pre-incremented variables and pointers (as a value, an index, an address, an
   argument, inside a condition), conditional expressions whose arms or condition change
   variables (also one stored at a global index post-incremented), && and || that skip
   their right operand, and loops counted by unsigned chars, ints and longs up and down
   through their wrap. "wrong" counts the checks that fail, "first_wrong" numbers the
   first of them. */
int cases;
int wrong;
int first_wrong;

int table[6] = { 10, 11, 12, 13, 14, 15 };
char bytes[4] = { 1, 2, 3, 4 };
long longs[3] = { 100000L, 200000L, 300000L };
int calls;
int slot;
volatile unsigned vcount;

static void count(int ok)
{
    ++cases;
    if (!ok) {
        ++wrong;
        if (!first_wrong)
            first_wrong = cases;
    }
}

static int twice(int x)
{
    ++calls;
    return 2 * x;
}

static int sum3(int a, int b, int c)
{
    return a * 100 + b * 10 + c;
}

static void post_increment_reads(void)
{
    int i = 2, v;
    int *p = table;
    char *q = bytes;
    long *l = longs;
    long lv;

    v = table[i++];
    count(v == 12 && i == 3);                               /* 1 */
    v = table[++i];
    count(v == 14 && i == 4);
    v = *p++;
    v = v * 100 + *p++;
    count(v == 1011 && p == table + 2);
    v = *++p;
    count(v == 13 && p == table + 3);                       /* 4 */
    v = *q++ * 10;
    count(v == 10 && *q == 2);
    lv = *l++;
    count(lv == 100000L && *l == 200000L);
    lv = (*l)++;
    count(lv == 200000L && longs[1] == 200001L);
    i = 0;
    v = twice(i++);
    count(v == 0 && i == 1 && calls == 1);                  /* 8 */
    i = 5;
    v = sum3(i--, 7, 9);
    count(v == 579 && i == 4);
    i = 1;
    table[i++] += 5;
    count(table[1] == 16 && table[2] == 12 && i == 2);
    i = 3;
    if (table[i--] == 13 && i == 2)
        v = 1;
    else
        v = 0;
    count(v);                                               /* 11 */
    p = table;
    while (*p++ != 12)
        ;
    count(p == table + 3);
}

static void conditional_effects(void)
{
    int a = 1, b = 5, c = 0, v;

    v = a < b ? a++ : b++;
    count(v == 1 && a == 2 && b == 5);                      /* 13 */
    v = a > b ? ++a : --b;
    count(v == 4 && a == 2 && b == 4);
    v = c++ ? 10 : 20;
    v += c;
    count(v == 21 && c == 1);
    v = (a += 3) > 4 ? (b = 9) : (b = 8);
    count(v == 9 && a == 5 && b == 9);                      /* 16 */
    a++;
    b++;
    calls = 0;
    v = (a == 0 && twice(1)) || (b == 10 || twice(2));
    count(v == 1 && calls == 0);
    v = (a == 6 && twice(3) == 6) ? twice(4) : twice(5);
    count(v == 8 && calls == 2);                            /* 19 */
    c = 0;
    v = c ? c++ : c--;
    count(v == 0 && c == -1);
    v = (c < 0 ? table : bytes == 0 ? table + 1 : table + 2)[0];
    count(v == 10);
    slot = 4;
    table[slot++] = c < 0 ? 40 : 50;
    count(table[4] == 40 && table[5] == 15 && slot == 5);
}

static void unsigned_counters(void)
{
    unsigned char u8 = 250;
    unsigned u16;
    unsigned long u32;
    int n;

    n = 0;
    do
        ++n;
    while (++u8 != 0);
    count(n == 6);                                          /* 22 */
    n = 0;
    for (u8 = 3; u8 != 0xFFu; u8--)
        ++n;
    count(n == 4);
    n = 0;
    for (u16 = 65533u; u16 != 2u; u16++)
        ++n;
    count(n == 5);
    n = 0;
    for (u16 = 5; u16-- > 0;)
        ++n;
    count(n == 5 && u16 == 65535u);                         /* 25 */
    n = 0;
    for (u32 = 0xFFFFFFFEUL; u32 != 1UL; u32++)
        ++n;
    count(n == 3);
    vcount = 0;
    u8 = 0;
    do
        ++vcount;
    while (--u8 > 0);
    count(vcount == 256u);
    n = 0;
    for (u8 = 0; u8 < 200; u8 += 50)
        n += u8;
    count(n == 300);                                        /* 28 */
}

void main(void)
{
    post_increment_reads();
    conditional_effects();
    unsigned_counters();
}
