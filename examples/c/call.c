/* Calls with arguments in registers and on the stack, and their results; a global that
   a call changes is read again after it; arguments whose code calls a run-time routine
   after an earlier argument took its register; a global read for one argument whose
   address is another. */
int result;
int twice;
long wide;
int level;
int seen;
int products;
int quotients;
int m = 7, n = -3;
signed char c1 = -20, c2 = 3;
int count = 40;
long stepped;

void raise_level(void)
{
    level = level + 2;
}

int weigh(int a, int b, int c)
{
    return a * 3 + b - c;
}

int square(int x)
{
    return x * x;
}

long widen(int x, long y)
{
    return y + x;
}

int pair(int a, int b)
{
    return a * 100 + b;
}

int bytes(signed char a, signed char b)
{
    return a * 10 + b;
}

long step(int *p, long a)
{
    *p = *p + 1;
    return a * 1000 + *p;
}

void main(void)
{
    result = weigh(10, 4, 2);
    twice = square(result) + square(3);
    wide = widen(-2, 100000L);
    level = 5;
    raise_level();
    seen = level;
    products = pair(m * n, n * n * m);
    quotients = bytes(c1 / c2, c1 % c2);
    stepped = step(&count, count - 1L);
}
