/* Pointers: a string read through a const pointer, a structure member through a pointer,
   a switch, a local array zero-filled past its initialiser, a long constant product,
   bytes swapped through a pointer passed on the stack, and pointers to far data kept in
   an array (4 bytes an element, each read as the 3 bytes of a far pointer). */
struct point { int x; int y; };
struct point corner = { 3, -4 };
const char *greeting = "hi";
int first;
int length;
int picked;
int local_sum;
long big;
char letters[4] = { 'a', 'b', 'c', 'd' };
char list_a = 1, list_b = 2, list_c = 3;
char __far *far_list[3];
int far_list_value;
int far_list_sizes;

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

void main(void)
{
    int v[6] = { 1, 2 };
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
    far_list[0] = &list_a;
    far_list[1] = &list_b;
    far_list[2] = &list_c;
    for (i = 0; i < 3; i++)
        far_list_value = far_list_value * 10 + *far_list[i];
    far_list_sizes = sizeof far_list[0] * 100 + sizeof far_list;
}
