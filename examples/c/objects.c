/* Objects whose address reads a variable that a post-increment changes before a call in
   the same expression: the store and the read use the address as it was before. A
   variable holding an earlier store's value stays assignable across a call and keeps that
   value when what it was computed from changes; bit fields of a volatile unit. */
int buffer[4];
int list[4] = { 10, 20, 30, 40 };
char bytes[3];
struct pair { int first, second; } pairs[2];
int *put = buffer;
int *get = list;
char *bp = bytes;
struct pair *pp = pairs;
int at = 1;
int counter;
int sum;
int moved;
int level;
int taken;
int twice;
struct fields { unsigned int low : 3; unsigned int mid : 5; unsigned int top : 8; };
volatile struct fields port;
struct fields cells[2];
struct fields *cell = cells;

int next(void) { counter = counter + 1; return counter * 3; }

void main(void)
{
    *put++ = next();            /* buffer[0] = 3 */
    buffer[at++] = next();      /* buffer[1] = 6 */
    *put++ += next();           /* buffer[1] = 6 + 9 */
    sum = *get++ + next();      /* 10 + 12 */
    *bp++ = next();             /* bytes[0] = 15 */
    pp++->second = next();      /* pairs[0].second = 18 */
    list[at--] -= next();       /* list[2] = 30 - 21 */
    moved = (int)(put - buffer) * 100 + (int)(get - list) * 10 + at;
    level = at + 4;             /* 5, kept for the next statement's read */
    level += next();            /* 5 + 24 */
    port.top = 0xA5;
    port.mid = level;           /* a volatile unit: read once, stored once */
    taken = (port.low = 6) + 1; /* the field's value, not the unit's */
    twice = at * 2;             /* 2 */
    twice += ++at;              /* 2 + 2, not at's new value doubled */
    twice += (at = 5);          /* 4 + 5 */
    cell++->mid = next();       /* cells[0].mid = 27 */
    for (;;) {}
}
