/* Calls with arguments in registers and on the stack, and their results; a global that
   a call changes is read again after it. */
int result;
int twice;
long wide;
int level;
int seen;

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

void main(void)
{
    result = weigh(10, 4, 2);
    twice = square(result) + square(3);
    wide = widen(-2, 100000L);
    level = 5;
    raise_level();
    seen = level;
}
