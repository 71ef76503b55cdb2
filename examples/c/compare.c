/* Comparisons stored as values: each relation of signed and unsigned ints, chars and longs
   kept in an int, and used in arithmetic. */
int a = -3, b = 5;
unsigned ua = 40000u, ub = 7;
char ca = -1, cb = 2;
unsigned char uca = 200, ucb = 100;
long la = -70000L, lb = 70000L;
int signed_rel;
int unsigned_rel;
int char_rel;
int long_rel;
int equal_rel;
int counted;

static int bits(int lt, int le, int gt, int ge) { return lt * 8 + le * 4 + gt * 2 + ge; }

void main(void)
{
    int i;
    int r;
    r = a < b;
    signed_rel = bits(r, a <= b, a > b, a >= b);
    unsigned_rel = bits(ua < ub, ua <= ub, ua > ub, ua >= ub);
    char_rel = bits(ca < cb, uca <= ucb, ca > cb, uca >= ucb);
    long_rel = bits(la < lb, la <= la, la > lb, lb >= la);
    equal_rel = (a == b) * 2 + (ua != ub);
    counted = 0;
    for (i = -2; i < 3; ++i)
        counted += (i < 0) + (i == 1) * 10;
}
