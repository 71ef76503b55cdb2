/* Statements the optimiser moves or rewrites, with what would go wrong if it moved them
   too far: an assignment both arms make, after the join or before the branch; reads
   through a pointer copied from another pointer; a swap; a loop whose test reads values
   no turn changes; an element of an array the loop names once; bits set in a word. */
int a = 3;
int b = 4;
int c = 1;
int zero;
int cells[6] = { 10, 11, 12, 13, 14, 15 };
unsigned int flags;
int arms;
int kept;
int ahead;
int viewed;
int offsets;
int stored;
int swapped;
int bounded;
int picked;
int words;
int loaded;
int before;

void touch(void)
{
    a = a + 1;
}

/* a * b after the join in both calls; the first arm reads x first, so it stays there. */
int after_join(int k)
{
    int x;
    int y;

    if (k) {
        x = a * b;
        y = 1;
    } else {
        x = a * b;
        y = 2;
    }
    return x * 10 + y;
}

/* The call may change a: x = a + b stays before it. */
int before_call(int k)
{
    int x;

    if (k) {
        x = a + b;
        touch();
    } else {
        x = a + b;
        a = a + 2;
    }
    return x + a;
}

/* Both arms set x = a * b before anything reads x. */
int before_branch(int k)
{
    int x;
    int y;

    if (k) {
        y = 5;
        x = a * b;
        y = y + x;
    } else {
        y = 7;
        x = a * b;
    }
    return x + y;
}

/* p copies q, then q moves on: *p reads where q pointed first. */
int through_copy(int *q)
{
    int *p;
    int s;

    p = q;
    s = *p;
    q = q + 2;
    s = s * 100 + *p + *q;
    return s;
}

/* p = q + 1 read after a branch that leaves q alone, and one that changes it. */
int through_offset(int *q, int k)
{
    int *p;
    int s;

    p = q + 1;
    if (k)
        s = 1;
    else
        s = 2;
    s = s + *p;
    if (k)
        q = cells;
    *p = 50;
    return s * 100 + *q;
}

/* One or two bits of a word in memory, set or cleared where they lie. */
void raise_bits(void)
{
    flags |= 0x1800;
}

void clear_bit(void)
{
    flags &= ~0x0020;
}

/* loaded is given an element, then a value of its own: the element stays as it was. */
void load_then_store(int k)
{
    loaded = cells[k & 3];
    loaded = a - loaded;
}

/* c takes b + a before a takes an element: the sum is made with the a it had. */
int before_change(int n)
{
    int a;
    int c;

    a = n;
    touch();
    c = b + a;
    a = cells[5];
    return a + c;
}

void swap_globals(void)
{
    int t;

    t = a;
    a = b;
    b = t;
}

/* i < n + m is computed before the loop; the loop may not run at all. */
int bounded_sum(int n, int m)
{
    int i;
    int s;

    s = 0;
    for (i = 0; i < n + m; i++)
        s = s + i;
    return s;
}

/* w keeps 77 when the loop does not run. */
int untouched(int n)
{
    int i = 0;
    int w = 77;

    while (i < n) {
        w = a + b;
        i++;
    }
    return w;
}

int element(int k)
{
    int i;
    int s;

    s = 0;
    for (i = 0; i < 5; i++)
        s = s + cells[k];
    return s;
}

void main(void)
{
    arms = after_join(c);
    arms = arms + after_join(zero);
    kept = before_call(c) * 100;
    kept = kept + before_call(zero);
    ahead = before_branch(c) * 100;
    ahead = ahead + before_branch(zero);
    viewed = through_copy(cells);
    offsets = through_offset(cells, c);
    offsets = offsets + through_offset(cells + 2, zero);
    stored = cells[1] + cells[3];
    swap_globals();
    swapped = a * 10 + b;
    bounded = bounded_sum(3, 2) * 100;
    bounded = bounded + bounded_sum(zero, zero) + untouched(zero);
    picked = element(2);
    picked = picked + element(5);
    flags = c + 0x0020;
    raise_bits();
    clear_bit();
    words = untouched(c);
    load_then_store(c + 1);
    before = before_change(c + 1);
}
