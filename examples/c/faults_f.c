/* Small programs that once compiled wrong, each checked against C's value: a conditional
   expression whose condition is a constant, also one that is constant only once folded
   (its value had the type of the operand chosen, not the type both operands share).
   "wrong" counts the checks that fail, "first_wrong" numbers the first of them. */
int cases;
int wrong;
int first_wrong;
char ch = 5;
int g;
int zero;
long wide;

static void count(int ok)
{
    ++cases;
    if (!ok) {
        ++wrong;
        if (!first_wrong)
            first_wrong = cases;
    }
}

static void constant_conditions(void)
{
    count(sizeof(1 ? ch : ch) == sizeof(int));             /* 1 */
    count(sizeof(0 ? 1L : 2) == sizeof(long));
    count((0 ? 1u : -1) > 0);
    count((1 ? -8 : 1u) / 2 == 0x7FFCu);
    /* g % 1L is 0 whatever g holds: the unsigned -1 widens without its sign */
    wide = (g % 1L) ? (!zero) * 1461u : ~(!zero);           /* 5 */
    count(wide == 0xFFFEL);
}

void main(void)
{
    constant_conditions();
}
