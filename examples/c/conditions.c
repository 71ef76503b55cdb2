/* Conditions on masks, bytes and signs, and byte arithmetic where C computes in int:
   each result is a sum of the tests that held, the same at every option set. */
unsigned char a = 16, b = 16, x = 0x2C, uc = 200;
signed char sc = -1, sd = 1;
int w = -5;
unsigned uw = 40000u;
long l = 0x12345678L;
int product_zero;
int bits;
int signs;
unsigned quotient;
unsigned char shifted;
unsigned char narrowed;
int compared;

void main(void)
{
    /* The byte product 256 is 0: mul sets no flag of the byte. */
    if ((unsigned char)(a * b) == 0)
        product_zero = 1;
    else
        product_zero = 2;
    bits = 0;
    if (x & 0x08) bits += 1;
    if (x & 0x10) bits += 2;
    if (x & 0x0C) bits += 4;
    if (l & 0xF0) bits += 8;
    if (l & 0xF000) bits += 16;
    if (sc & 0x80) bits += 32;
    if (l & 0x10000L) bits += 64;
    if (l & 0x40000L) bits += 128;
    if (uw & 0x0200) bits += 512;
    if (uw & 0x0400) bits += 256;
    signs = 0;
    if (((long)w & 0xFFFF0000L) != 0) signs += 1;
    if (((long)uw & 0xFFFF0000L) != 0) signs += 2;
    if ((sc & 0xFF00) != 0) signs += 4;
    if ((sd & 0xFF00) != 0) signs += 8;
    quotient = (unsigned)sc / 300u;
    shifted = (unsigned char)((unsigned)sc >> 9);
    narrowed = (unsigned char)(x * 3 + (uc >> 2));
    compared = 0;
    if ((unsigned)sc < (unsigned)sd) compared += 1;
    if (sc < sd) compared += 2;
    if ((int)uc < 200) compared += 4;
    if ((int)uc <= 200) compared += 8;
}
