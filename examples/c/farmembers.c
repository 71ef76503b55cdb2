/* Members of structures in far memory, reached through far pointers in the large model:
   char, int and long members at offset 0 and beyond, read and written through a global
   pointer, a pointer parameter, a pointer a function returns and an element of a far array
   of structures; compound assignments and an array member; members past the reach of a
   short displacement; an array member indexed by an int and by a long, less an int, and
   the difference of two of its element addresses; a list walked through a pointer member;
   whole structures and double members copied. */
struct rec { char c; int n; long l; char d; };
struct big { char first; char pad[199]; int n; long l; char tail[3]; double x; };
struct node { int v; struct node __far *next; };

struct rec __far recs[3] = { { 'a', 1, 2L, 'b' } };
struct big __far bigs[2] = { { 1 } };
struct node __far nodes[3] = { { 5 } };
struct rec __far *gp;
char global_char;
int global_int;
long global_long;
char param_char;
int param_int;
long param_long;
int element_int;
long element_long;
int returned;
int big_int;
long big_long;
int picked;
int span;
int listed;
int copied;
int doubles;

static struct rec __far *at(int i) { return recs + i; }

static void fill(struct rec __far *p, int n)
{
    p->c = 'a' + n;
    p->n = n * 100;
    p->l = 70000L + n;
    p->d = 'z' - n;
}

static int read_back(struct rec __far *p)
{
    param_char = p->c;
    param_long = p->l;
    return p->n + p->d;
}

static void widen(struct big __far *b, int k)
{
    b->n = 300;
    b->l = 65536L * 3 + 7;
    b->tail[k] = 5;
    b->l++;
    b->l <<= 3;
    b->n = b->n * b->tail[k];
    b->n += b->first;
    b->x = 2.5;
    b[1].x = b->x * 2;
}

static void pick(struct big __far *b, int k, long m)
{
    picked = *(b->tail + 2 - k) * 100 + b->tail[m] * 10 + b->tail[k - 1];
    span = (int)(&b->tail[2] - &b->tail[k]);
}

static int walk(struct node __far *n)
{
    int s = 0;
    while (n) {
        s = s * 10 + n->v;
        n = n->next;
    }
    return s;
}

void main(void)
{
    int i;
    gp = &recs[1];
    gp->c = 'x';
    gp->n = 3;
    gp->l = 100000L;
    gp->d = 'y';
    global_char = gp->c;
    global_int = gp->n + gp->d;
    global_long = gp->l;

    fill(&recs[2], 5);
    param_int = read_back(&recs[2]);

    for (i = 0; i < 1; i++) {
        recs[i].n += 7;
        recs[i].c++;
        recs[i].l = recs[i].l * 61728L;
    }
    element_int = recs[0].n * 1000 + recs[0].c;
    element_long = recs[0].l;

    at(2)->n += 11;
    at(1)->d++;
    returned = at(2)->n + at(1)->d;

    widen(bigs, 2);
    big_int = bigs[0].n + (int)bigs[0].l;
    big_long = bigs[0].l;
    bigs[0].tail[0] = 7;
    bigs[0].tail[1] = 8;
    pick(bigs, 1, 0L);

    nodes[0].next = &nodes[1];
    nodes[1].v = 6;
    nodes[1].next = nodes + 2;
    nodes[2].v = 7;
    listed = walk(nodes);

    recs[1] = recs[2];
    bigs[1].tail[0] = 9;
    bigs[0] = bigs[1];
    copied = recs[1].n + recs[1].c + bigs[0].tail[0] * 1000;
    doubles = (int)(bigs[0].x * 10 + bigs[1].x);
}
