/* Recursion: a function that calls itself once or twice, and two that call each other. */
int fact;
int fib;
int parity;

static int factorial(int n)
{
    return n <= 1 ? 1 : n * factorial(n - 1);
}

static int fibonacci(int n)
{
    if (n < 2)
        return n;
    return fibonacci(n - 1) + fibonacci(n - 2);
}

static int odd(unsigned int n);

static int even(unsigned int n)
{
    if (n == 0)
        return 1;
    return odd(n - 1);
}

static int odd(unsigned int n)
{
    if (n == 0)
        return 0;
    return even(n - 1);
}

void main(void)
{
    fact = factorial(7);
    fib = fibonacci(10);
    parity = even(9) * 10 + odd(9);
}
