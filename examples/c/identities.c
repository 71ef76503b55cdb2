/* Operations that leave their operand as it is (x + 0, x * 1, x - 0, x | 0, x ^ 0, x / 1,
   shifts by 0, x & x, x | x) under a conversion that changes the sign or the width: the
   operation above must read the converted value, not the operand. */
int si = -6;
unsigned int su = 0xFFFAu;
long sl = -6L;
signed char sc = -6;

unsigned int add_quot;
unsigned int mul_quot;
unsigned int sub_quot;
unsigned int or_quot;
unsigned int xor_quot;
unsigned int div_quot;
unsigned int shl_quot;
unsigned int shr_quot;
unsigned int and_self_quot;
unsigned int or_self_quot;
unsigned int operation_quot;
unsigned int add_shifted;
unsigned int add_rem;
int add_above;
long add_widened;
int signed_quot;
int signed_shifted;
long signed_widened;
int byte_quot;
unsigned long long_quot;

/* Each from a parameter, so that no value is known while compiling. */
void unsigned_of_int(int iv)
{
    add_quot = (unsigned)(iv + 0) / 3u;
    mul_quot = (unsigned)(iv * 1) / 3u;
    sub_quot = (unsigned)(iv - 0) / 3u;
    or_quot = (unsigned)(iv | 0) / 3u;
    xor_quot = (unsigned)(iv ^ 0) / 3u;
    div_quot = (unsigned)(iv / 1) / 3u;
    shl_quot = (unsigned)(iv << 0) / 3u;
    shr_quot = (unsigned)(iv >> 0) / 3u;
    and_self_quot = (unsigned)(iv & iv) / 3u;
    or_self_quot = (unsigned)(iv | iv) / 3u;
    operation_quot = (unsigned)(iv * 2 + 0) / 3u;
    add_shifted = (unsigned)(iv + 0) >> 1;
    add_rem = (unsigned)(iv + 0) % 7u;
    add_above = (unsigned)(iv + 0) > 5u;
    add_widened = (long)(unsigned)(iv + 0);
}

void int_of_unsigned(unsigned int u)
{
    signed_quot = (int)(u + 0) / 3;
    signed_shifted = (int)(u * 1) >> 1;
    signed_widened = (long)(int)(u - 0);
}

void narrow_and_wide(signed char c, long l)
{
    byte_quot = (unsigned char)(c + 0) / 3;
    long_quot = (unsigned long)(l + 0) / 3ul;
}

void main(void)
{
    unsigned_of_int(si);
    int_of_unsigned(su);
    narrow_and_wide(sc, sl);
}
