/* The variables the WATCH session shows: a structure with a float, bit fields and a nested
   structure, an array of structures, char arrays with and without their 0, a pointer to a
   pointer and a float. */
struct point { int x; int y; };
struct rec { char tag; float w; unsigned int flag : 1; unsigned int mode : 3; struct point at; };

struct rec one = { 'r', 2.5, 1, 5, { 3, 4 } };
struct point pts[2] = { { 1, 2 }, { 5, 6 } };
char name[4] = "abc";
char full[3] = { 'x', 'y', 'z' };
int value = 77;
int *pv = &value;
int **ppv = &pv;
float ratio = 0.75;
volatile int seen;

void look(struct rec *r)
{
    seen = r->at.x;
}

void main(void)
{
    look(&one);
    for (;;)
        ;
}
