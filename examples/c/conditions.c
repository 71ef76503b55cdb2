/* Conditions on masks, bytes and signs, and byte arithmetic where C computes in int:
   each result is a sum of the tests that held, the same at every option set; && and ||
   as values under casts, unary operators and "!"; "!" of a word or a long cast narrower;
   the equality of two relations passed as a char; values of "?:", "&&" and "||" whose
   other branch calls a function, on the path without the call; a signed quotient and
   shift as the value of "?:" whose other value is unsigned. */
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
long logical_long;
signed char logical_char;
int logical_ops[4];
int w256 = 0x100;
long l_high = 0x10000L;
int not_narrowed;
int relation_argument;
int branch_values[4];
long branch_long;
unsigned converted_quotient;
unsigned long converted_shift;
int one = 1, zero = 0, seven = 7;

int byte_plus_ten(char c) { return c + 10; }

/* The call runs on one path alone: what is read beside it must be read on every path. */
void branch_calls(void)
{
    branch_values[0] = one ? seven : byte_plus_ten(1);
    branch_values[1] = seven + (one ? 3 : byte_plus_ten(1));
    branch_values[2] = seven + (zero && byte_plus_ten(1));
    branch_values[3] = seven + (one || byte_plus_ten(1));
    branch_long = one ? (long)seven << 16 : byte_plus_ten(1);
}

/* Each operand of a cast or a unary operator is the 0 or 1 of the logical operator. */
void logical_values(int p, int q)
{
    logical_long = (long)(p || q) << 16;
    logical_char = (signed char)!(p && q);
    logical_ops[0] = -(p || q);
    logical_ops[1] = ~(q && 1);
    logical_ops[2] = !(p || q) + 2;
    logical_ops[3] = !!(q && 3) * 5;
}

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
    logical_values(0, 7);
    /* Only the low byte or word is tested: each is 0. */
    not_narrowed = !(char)w256 + 2 * !(unsigned char)w256 + 4 * !(int)l_high;
    relation_argument = byte_plus_ten((w < 3) == (uw != 4));
    branch_calls();
    /* Converted to unsigned, the true value stays a signed quotient and shift. */
    converted_quotient = one ? w / 2 : uw;
    converted_shift = one ? -l >> 4 : (unsigned long)uw;
}
