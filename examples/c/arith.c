/* Integer arithmetic on globals: the results stay in memory for the runner to read. A
   variable copied from another keeps the value it was given when the other changes. */
int a = 7;
int b = 5;
int sum;
int diff;
int prod;
int quot;
int rem;
unsigned char low;
int copied;
int kept;

static int keep_copy(int n)
{
    int t = n;
    n = 5;
    return t + n;
}

void main(void)
{
    sum = a + b;
    diff = a - b;
    prod = a * b;
    quot = a / b;
    rem = a % b;
    low = (unsigned char)(a * 40);
    copied = a;
    a = 9;
    kept = copied * 10 + keep_copy(b);
}
