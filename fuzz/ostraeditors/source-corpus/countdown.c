/* Counts tested before their decrement: while (n--) over a register, over a count kept
   across a call, and a branch on a count that was zero. */
const unsigned char bytes[6] = { 1, 2, 3, 4, 5, 6 };
unsigned char target[6];
int sum, none, copied, calls, was_zero, was_five;

static int total(const unsigned char *p, int n)
{
    int s = 0;
    while (n--)
        s += *p++;
    return s;
}

static void copy(unsigned char *d, const unsigned char *s, int n)
{
    while (n--)
        *d++ = *s++;
}

static void tick(void)
{
    calls++;
}

static void ticks(int n)
{
    while (n--)
        tick();
}

static int before(int n)
{
    if (n--)
        return n;
    return -1;
}

void main(void)
{
    sum = total(bytes, 6);
    none = total(bytes, 0);
    copy(target, bytes, 6);
    copied = target[0] * 10 + target[5];
    ticks(4);
    was_zero = before(0);
    was_five = before(5);
}
