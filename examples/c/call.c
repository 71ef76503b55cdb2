/* Calls with arguments in registers and on the stack, and their results. */
int result;
int twice;
long wide;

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
}
