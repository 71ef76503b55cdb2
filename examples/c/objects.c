/* Objects whose address reads a variable that a post-increment changes before a call in
   the same expression: the store and the read use the address as it was before. */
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
    for (;;) {}
}
