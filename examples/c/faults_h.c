/* Small programs that once compiled wrong, each checked against C's value: an operation
   that leaves its operand as it is (x * 1, x / 1, x % 1, x & 0, x | 0, x & x) has the
   type both operands share (it kept the operand's own, so (c * 1u) > 0 compared signed
   and sizeof(uc / 1L) was 1); a conditional expression never computed, under sizeof or
   beside a constant condition (it had no type, so its size was 0); a sign-extended char
   compared unsigned with a constant (the bytes were compared signed); a masked word
   narrowed to a char (the mask went and the whole word was kept, so (unsigned char)s.f
   of a 12-bit field returned the other field's bits too); a branch on one bit of a sum
   (the bit was tested as if the sum lay in memory, which stopped Yorva); the constant 0
   shifted (it took the count's type); an unsigned remainder (Yorva folded it signed, so
   a store went before its array, and Yelta took u % 7 as signed afterwards); truth values
   compared where one folds to a number (it stayed a word and the bit was moved into a
   word register, which does not assemble). "wrong" counts the checks that fail,
   "first_wrong" numbers the first of them. */
int cases;
int wrong;
int first_wrong;

signed char minus_one = -1;
unsigned char small = 0x7C;
int three = 3;
int odd = -28949;
int taken;
unsigned none = 0u;
struct fields { unsigned low : 12; unsigned high : 4; };
struct fields packed = { 0u, 11u };
int words[2] = { (int)0xB07F, 0 };
int six[6] = { 1, 2, 3, 4, 5, 6 };
unsigned long longs[2] = { 5UL, 6UL };

static void count(int ok)
{
    ++cases;
    if (!ok) {
        ++wrong;
        if (!first_wrong)
            first_wrong = cases;
    }
}

static long passed_long(long v)
{
    return v;
}

static void kept_operand_types(void)
{
    count((minus_one * 1u) > 0);                            /* 1 */
    count((1u * minus_one) == 0xFFFFu);
    count((minus_one / 1u) == 0xFFFFu);
    count((minus_one % 1u) - 1 > 0);                        /* 4 */
    count((minus_one | 0u) > 0 && (0u & minus_one) - 1 > 0);
    count(sizeof(small / 1L) == 4 && sizeof(small * 1L) == 4 && sizeof(minus_one & minus_one) == 2);
    count((three * 1.0) / 4 == 0.75);
    count(passed_long((small / 1L) << 10) == 0x1F000L);     /* 8 */
}

static void conditionals_never_computed(void)
{
    count(sizeof(three ? 10UL : 0) == 4 && sizeof(three ? minus_one : small) == 2);
    count(passed_long(1 ? three : (odd ? 10L : 0L)) == 3);  /* 10 */
}

static void unsigned_compares_of_a_char(void)
{
    taken = 0;
    if ((unsigned)minus_one > 5u)
        taken = 1;
    count(taken && (unsigned)minus_one > 5u);               /* 11 */
    count(!((unsigned)minus_one <= 5u));
    count(minus_one < 5 && minus_one != 5u && minus_one == 0xFFFFu);
}

static int low_byte_of_field(void)
{
    return (unsigned char)packed.low;
}

static void masked_words_narrowed(void)
{
    struct fields local = { 0x123u, 11u };
    count(low_byte_of_field() == 0);                        /* 14 */
    count((unsigned char)local.low == 0x23);
    count((unsigned char)(words[0] & 0xFFF) == 0x7F && (signed char)(words[0] | 0) == 0x7F);
    count(three - 3 <= (longs[1] % 24984) + 0L);
}

static void one_bit_of_a_sum(void)
{
    taken = 0;
    if ((odd + 1) & 1)
        ++taken;
    if ((odd + 1) & 4)
        taken += 10;
    if ((small + 4) & 0x80)
        taken += 100;
    count(taken == 110);                                    /* 18 */
}

static void shifted_zero(void)
{
    count(!((0 >> none) <= minus_one) && (0L >> none) - 1 < 0); /* 19 */
}

static void unsigned_remainder_folded(void)
{
    int n = 0x7FFF;
    six[(unsigned)(-n) % 6u] = 0;
    count(six[3] == 0 && six[0] == 1 && words[1] == 0);      /* 20 */
    count((0xFFFFu + none) % 7 - 8 > 0);
}

static void bump(void)
{
    ++taken;
}

static void folded_truth_compared(void)
{
    int i;
    taken = 0;
    for (i = -1; i < 11; i += 3)
        ;
    if ((!i) < (0 > none))
        bump();
    if ((!i) >= (none == 0))
        taken += 10;
    if ((!(~(1 && 1u))) >= (odd == 0))
        taken += 100;
    count(taken == 100);                                    /* 22 */
    count((((!i) < (odd != 0)) << 1) == 2);
}

void main(void)
{
    kept_operand_types();
    conditionals_never_computed();
    unsigned_compares_of_a_char();
    masked_words_narrowed();
    one_bit_of_a_sum();
    shifted_zero();
    unsigned_remainder_folded();
    folded_truth_compared();
}
