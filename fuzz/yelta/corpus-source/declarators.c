/* Mixes self-referential, bit-field, __far and old-style declarations with bodies that lack an
   operand or a semicolon. */
typedef struct list { struct list *next; unsigned char tag : 4; } list, *plist;
enum colour { RED, GREEN = 3, BLUE };
static int (*table[2])(plist, ...);
int __far *fp; char __near * __far np;
int old(a, b) char *b; { { return a + *b; } }
int bad(int x) { x = x + ; return 5 6; }
union u { long l; char c[3]; } v;
struct list node = { 0 };
int tail(void) { return sizeof(struct list) ? (int)RED : 1; }
