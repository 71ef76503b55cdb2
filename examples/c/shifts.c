/* Shifts by variable counts from 0 past a byte, counts known to be small,
   a relation shifted by a relation, multiplication, division and remainder by constants, whose code is shifts, masks and
   short sequences of adds, and bits of a word set and cleared by constant masks. */
long long_left[4];
long long_right[4];
unsigned long ulong_right[4];
int int_left[4];
int int_right[4];
unsigned char byte_right[4];
int small_counts;
int products;
int quotients;
int negative_quotients;
int lowest_quotients;
unsigned int unsigned_quotient;
unsigned long low_byte;
unsigned int byte_product;
int word_bits;
unsigned long wide = 4000000000UL;
long wide_shifted[2];
int relation_shifts;

long shift_long_left(long v, int n) { return v << n; }
long shift_long_right(long v, int n) { return v >> n; }
unsigned long shift_ulong_right(unsigned long v, int n) { return v >> n; }
int shift_int_left(int v, int n) { return v << n; }
int shift_int_right(int v, int n) { return v >> n; }
unsigned char shift_byte_right(unsigned char v, int n) { return v >> n; }

/* The count is a mask below 8 and a relation's truth value. */
int shift_small(int v, int n) { return (v << (n & 7)) + (v << (n > 3)); }

/* A relation shifted right by another: the optimiser shifts the bits themselves. */
int relation_shift(int a, int b) { return (a < 3) >> (b == 0); }

int times(int x) { return x * 8 + x * 1024 + x * 3 + x * 7 + x * 10; }
int over(int x) { return x / 16 + x / 4 + x / 2; }
/* Divided by the lowest int and long: 1 for that value itself, else 0. */
int over_lowest(int x) { return x / (-32767 - 1); }
long over_lowest_long(long x) { return x / (-2147483647L - 1); }
unsigned int over_unsigned(unsigned int x) { return x / 16 + x % 8; }
unsigned long modulo_256(unsigned long x) { return x % 256; }
unsigned int chars_times(unsigned char a, unsigned char b) { return a * b; }
/* One bit of the high byte set, one bit of each byte cleared: each a bit instruction. */
/* The shifted long is kept in a temporary of its own before the element's address: its
   high word must not leave the register beside the low word's, which its shift reads. */
void shift_wide(void) { wide_shifted[1] = (long)(wide >> 3); }
void change_bits(void) { word_bits |= 0x0400; word_bits &= ~0x0101; }

void main(void)
{
    static const int counts[4] = { 0, 1, 9, 20 };
    int k;
    for (k = 0; k < 4; k++) {
        long_left[k] = shift_long_left(3L, counts[k]);
        long_right[k] = shift_long_right(-1000000L, counts[k]);
        ulong_right[k] = shift_ulong_right(3000000000UL, counts[k]);
        if (counts[k] < 16) {
            int_left[k] = shift_int_left(5, counts[k]);
            int_right[k] = shift_int_right(-30000, counts[k]);
        }
        if (counts[k] < 8)
            byte_right[k] = shift_byte_right(200, counts[k]);
    }
    small_counts = shift_small(3, 5) * 10 + shift_small(1, 2);
    relation_shifts = relation_shift(1, 5) * 4 + relation_shift(1, 0) * 2 + relation_shift(5, 5);
    products = times(5);
    quotients = over(100);
    negative_quotients = over(-7);
    lowest_quotients = over_lowest(-32767 - 1) * 8 + over_lowest(-5) * 4 +
                       (int)over_lowest_long(-2147483647L - 1) * 2 + (int)over_lowest_long(-5L);
    unsigned_quotient = over_unsigned(60001u);
    low_byte = modulo_256(3000000123UL);
    byte_product = chars_times(200, 250);
    shift_wide();
    word_bits = 0x0101;
    change_bits();
}
