/* Far data through far pointers in the large model: an array walked by a pointer, stores
   through a pointer, a pointer returned by a function, compares, differences of two far
   pointers, element addresses with a variable index, and far arrays cast to numbers. */
int __far table[5] = { 3, 1, 4, 1, 5 };
long __far totals[2];
char __far letters[4] = { 'a', 'b', 'c', 'd' };
int walked;
int stored;
int ordered;
char picked;
int spans[4];
int indexed;
char far_casts[2];

static int __far *at(int i)
{
    int __far *p = table;
    return p + i;
}

static int sum(int __far *p, int __far *end)
{
    int s = 0;
    while (p < end)
        s += *p++;
    return s;
}

/* A cast of a far array converts its far address, that of its first element. */
static void cast_far(void)
{
    far_casts[0] = (long)table == (long)&table[0];
    far_casts[1] = (long)letters == (long)&letters[0];
}

void main(void)
{
    int __far *p = table;
    int __far *q;
    char __far *c = letters;
    walked = sum(table, table + 5);
    *at(2) = 40;
    for (q = table; q != table + 5; ++q)
        *q += 1;
    stored = table[0] * 100 + table[2];
    totals[1] = 70000L;
    totals[1] += *at(4);
    ordered = (p < at(1)) * 10 + (at(3) > at(2));
    c += 2;
    *c = *c + 1;
    picked = letters[2];
    spans[0] = at(4) - table;
    spans[1] = table - at(3);
    spans[2] = &letters[3] - c;
    spans[3] = &totals[1] - totals;
    q = &table[walked - 11];
    indexed = *q * 100 + *(walked - 13 + q) * 10 + q[-1];
    cast_far();
}
