/* Integer arithmetic on char, int and long, signed and unsigned: division, remainders and
   shifts whose results depend on the sign, bytes widened after arithmetic, and a volatile
   int added to a long whose sum goes back to it. */
signed char sc = -7;
unsigned char uc = 250;
int si = -1000;
unsigned int ui = 60000u;
long sl = -100000L;
unsigned long ul = 3000000000UL;
unsigned char uc200 = 200;

int char_quot;
unsigned char char_sum;
int int_quot;
int int_rem;
unsigned int uint_quot;
int int_shr;
unsigned int uint_shr;
long long_quot;
long long_rem;
unsigned long ulong_quot;
long long_shr;
unsigned long ulong_shl;
long widened;
unsigned int byte_widened;
int signed_widened;
unsigned int long_byte;
volatile int volatile_sum = -1000;

/* A byte result of arithmetic keeps its own type's sign when it is widened again. */
void widen_bytes(void)
{
    unsigned char t = uc200 + 1;
    signed char s = sc - 1;
    unsigned char b = ul + 0x85;
    byte_widened = t;
    signed_widened = s;
    long_byte = b;
}

void main(void)
{
    int two = 2;
    widen_bytes();
    char_quot = sc / 2;
    char_sum = uc + 10;
    int_quot = si / 7;
    int_rem = si % 7;
    uint_quot = ui / 7;
    int_shr = si >> 3;
    uint_shr = ui >> two;
    long_quot = sl / 7;
    long_rem = sl % 7;
    ulong_quot = ul / 10;
    long_shr = sl >> 4;
    ulong_shl = ul << 1;
    widened = (long)si * ui;
    volatile_sum += sl | si;
}
