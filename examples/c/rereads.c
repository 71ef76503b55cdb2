/* Objects read through pointers and read again in a later block: the value read first
   serves again only while nothing between can have changed it. A store through another
   pointer to the same object, a call, an assignment of the variable pointed at (global,
   local, member of a structure assigned whole, element of a local array), a new value of
   the pointer or an assignment inside the condition itself each make the second read a
   new one; a loop that moves table elements up reads each once, and a loop whose
   conditional expression reads the same object in three blocks keeps it once before the
   loop. "cases" counts the
   checks, "wrong" those that fail, "first_wrong" numbers the first of them. */
struct item {
    struct item *next;
    int key;
    unsigned char weight;
};
struct pair {
    int x;
    int y;
};

int cases;
int wrong;
int first_wrong;
int cell;
int other;
int table[6] = { 5, 3, 6, 1, 4, 2 };
struct item items[2];

static void count(int ok)
{
    ++cases;
    if (!ok) {
        ++wrong;
        if (!first_wrong)
            first_wrong = cases;
    }
}

static void bump(void)
{
    cell += 10;
}

static int unchanged(const int *p)
{
    if (*p > 0)
        return *p + 1;
    return 0;
}

static int stored_through(int *p, int *q)
{
    int a = 0;
    if (*p > 0) {
        *q = 7;
        a = *p;
    }
    return a;
}

static int called(int *p)
{
    if (*p > 0) {
        bump();
        return *p;
    }
    return 0;
}

static int global_assigned(int *p)
{
    if (*p > 0) {
        cell = 9;
        return *p;
    }
    return 0;
}

static int pointer_moved(int *p, int *q)
{
    if (*p > 0) {
        p = q;
        return *p;
    }
    return 0;
}

static int local_assigned(void)
{
    int local = 1, *p = &local, r = 0;
    if (*p > 0) {
        local = 5;
        r = *p;
    }
    return r;
}

static int whole_assigned(struct pair *from)
{
    struct pair a = { 1, 2 };
    int *p = &a.y;
    if (*p > 0) {
        a = *from;
        return *p;
    }
    return 0;
}

static int element_assigned(int k)
{
    int arr[2], *p = arr, r = 0;
    arr[0] = 1;
    arr[1] = 2;
    if (*p > 0) {
        arr[k] = 4;
        r = *p;
    }
    return r;
}

static int assigned_in_test(int *p, int *q)
{
    if ((*q = 3, *p) > 2)
        return *p;
    return 0;
}

static int weight_of(struct item *n, struct item *m)
{
    int w = 0;
    if (n->weight > 2) {
        m->weight = 1;
        w = n->weight;
    }
    if (n->weight > 0)
        w += n->weight * 10;
    return w;
}

static void insertion(int *a, int n)
{
    int i, j, v;
    for (i = 1; i < n; i++) {
        v = a[i];
        for (j = i; j > 0 && a[j - 1] > v; j--)
            a[j] = a[j - 1];
        a[j] = v;
    }
}

static unsigned char small = 1;
int limit = 369;
int other_limit = 3;
long cell_long = 2;
long *at_long = &cell_long;

static unsigned char read_in_loop(unsigned p)
{
    char a = 0;
    unsigned char b = *at_long;
    unsigned i = 0u;
    do {
        a = ~*at_long * ((((limit <= (i && other_limit)) < *at_long) < small) ? (*at_long == p) : other_limit);
        i++;
    } while (i < 5u);
    return (*at_long & small) - (b | a);
}

void main(void)
{
    struct pair from = { 8, 6 };
    cell = 4;
    count(unchanged(&cell) == 5);                                       /* 1 */
    count(stored_through(&cell, &cell) == 7 && stored_through(&cell, &other) == 7);
    cell = 4;
    count(called(&cell) == 14);
    cell = 4;
    count(global_assigned(&cell) == 9);
    other = 2;
    count(pointer_moved(&cell, &other) == 2);                           /* 5 */
    count(local_assigned() == 5);
    count(whole_assigned(&from) == 6);
    count(element_assigned(0) == 4 && element_assigned(1) == 1);
    cell = 2;
    count(assigned_in_test(&cell, &cell) == 3 && (cell = 2, assigned_in_test(&cell, &other)) == 0);
    items[0].weight = 3;                                                /* 10 */
    count(weight_of(&items[0], &items[0]) == 11);
    items[0].weight = 3;
    count(weight_of(&items[0], &items[1]) == 33);
    insertion(table, 6);
    count(table[0] == 1 && table[1] == 2 && table[2] == 3 && table[3] == 4 && table[4] == 5 && table[5] == 6);
    count(read_in_loop(2) == 9);
    small = 2;
    count(read_in_loop(2) == 3 && read_in_loop(1) == 0);
    for (;;)
        ;
}
