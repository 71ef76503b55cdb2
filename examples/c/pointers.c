/* Pointers: a string read through a const pointer, a structure member through a pointer,
   a switch, a local array zero-filled past its initialiser, a long constant product,
   bytes swapped through a pointer passed on the stack, locals changed through pointers to
   them, a global changed through a pointer to it, and pointers to far data kept in an array (4 bytes an element, each read as the
   3 bytes of a far pointer), a local char array sized by its string, arrays cast to
   numbers and to pointers, an array's address taken twice, a function cast, and a local
   array's address compared and subtracted. */
struct point { int x; int y; };
struct point corner = { 3, -4 };
const char *greeting = "hi";
int first;
int length;
int picked;
int local_sum;
long big;
char letters[4] = { 'a', 'b', 'c', 'd' };
int *kept;
int before_store;
int after_store;
int turns;
int *alias;
int aliased;
int aliased_read;
char list_a = 1, list_b = 2, list_c = 3;
char __far *far_list[3];
int far_list_value;
int far_list_sizes;
int local_text;
int cells[3];
char array_casts[4];
int (*cells_at)[3];
int (*cells_again)[3];
int (*counted)(void);
char designators[4];
char local_arrays[4];

static int pick(int k)
{
    switch (k) {
    case 1: return 10;
    case 2: return 20;
    case 5: return 50;
    default: return -1;
    }
}

static int measure(const char *s)
{
    int n = 0;
    while (*s++)
        n++;
    return n;
}

/* c follows three register arguments, so it is passed on the stack. */
void swap_middle(int a, int b, int d, char *c)
{
    char c1;
    c1 = c[1];
    c[1] = c[2];
    c[2] = c1;
    c[3] = c[3] + a + b + d - 6;
}

static void keep(int *p)
{
    kept = p;
}

/* l changes through the pointer that keep() kept: x keeps the value read before. */
static int through_kept(void)
{
    int l = 1;
    int x;
    keep(&l);
    x = l;
    *kept = 5;
    before_store = x;
    return l;
}

/* From the second turn on, p points at l, so the store through it changes l after l = i. */
static int loop_turns(void)
{
    int l = 0, s = 0, i, dummy;
    int *p = &dummy;
    for (i = 0; i < 3; i++) {
        l = i;
        *p = 7;
        s += l;
        p = &l;
    }
    return s;
}

/* alias points at aliased: the store through it changes aliased, whatever /Oa says. */
static void through_alias(void)
{
    alias = &aliased;
    aliased = 1;
    *alias = 2;
    aliased_read = aliased;
}

/* A cast of an array converts the address of its first element: (int)a and (int)&a[0]
   agree, and so do (char *)a and (char *)&a[0], and (long)a and (long)&a[0]; a's third
   element lies 4 above it. */
static void cast_arrays(void)
{
    cells[0] = 9;
    array_casts[0] = (int)cells == (int)&cells[0];
    array_casts[1] = (char *)cells == (char *)&cells[0];
    array_casts[2] = (long)cells == (long)&cells[0];
    array_casts[3] = (int)&cells[2] - (int)cells;
}

static int seven(void)
{
    return 7;
}

/* &cells twice is its address both times, and a function cast is the function's address,
   as its pointer holds it. */
static void take_designators(void)
{
    cells_at = &cells;
    cells_again = &cells;
    counted = seven;
    designators[0] = cells_at == cells_again;
    designators[1] = (int)cells_again == (int)cells;
    designators[2] = (int)seven == (int)counted;
    designators[3] = (long)seven == (long)counted;
}

/* A local array's address is fp plus its slot, never the bytes in the slot: row and its
   first element's address agree as pointers and as ints, and elements lie 2 and 3 above it. */
static void local_array_addresses(void)
{
    char row[4] = { 1, 2, 3, 4 };
    local_arrays[0] = row == &row[0];
    local_arrays[1] = (int)row == (int)&row[0];
    local_arrays[2] = (int)&row[2] - (int)&row;
    local_arrays[3] = (int)&row[3] - (int)row;
}

void main(void)
{
    int v[6] = { 1, 2 };
    char text[] = "abc";
    struct point *p = &corner;
    int i;

    first = greeting[0];
    length = measure(greeting);
    picked = pick(2) + pick(5) + pick(7);
    p->x += p->y * 2;
    for (i = 0; i < 6; i++)
        local_sum += v[i];
    big = 70000L * 3;
    swap_middle(1, 2, 3, letters);
    after_store = through_kept();
    turns = loop_turns();
    through_alias();
    far_list[0] = &list_a;
    far_list[1] = &list_b;
    far_list[2] = &list_c;
    for (i = 0; i < 3; i++)
        far_list_value = far_list_value * 10 + *far_list[i];
    far_list_sizes = sizeof far_list[0] * 100 + sizeof far_list;
    local_text = text[1] * 100 + sizeof text;
    cast_arrays();
    take_designators();
    local_array_addresses();
}
