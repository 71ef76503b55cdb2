/* Integer arithmetic on globals: the results stay in memory for the runner to read. */
int a = 7;
int b = 5;
int sum;
int diff;
int prod;
int quot;
int rem;
unsigned char low;

void main(void)
{
    sum = a + b;
    diff = a - b;
    prod = a * b;
    quot = a / b;
    rem = a % b;
    low = (unsigned char)(a * 40);
}
