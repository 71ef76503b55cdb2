/* The standard headers through the whole chain: offsetof and the types of stddef.h, the
   limits of limits.h and float.h against the compiler's own arithmetic. "wrong" counts
   the checks that fail, "first_wrong" numbers the first of them. */
#include <float.h>
#include <limits.h>
#include <stddef.h>

/* With 2-byte int and alignment, count sits at 2 after a padding byte, total at 4, name at 8, and
   value at 12 after one more. */
struct record { char tag; int count; long total; char name[3]; double value; };

int cases;
int wrong;
int first_wrong;
int i_max = INT_MAX, i_min = INT_MIN;
unsigned u_max = UINT_MAX;
long l_max = LONG_MAX, l_min = LONG_MIN;
unsigned long ul_max = ULONG_MAX;
signed char sc_max = SCHAR_MAX, sc_min = SCHAR_MIN;
unsigned char uc_max = UCHAR_MAX;
char c_max = CHAR_MAX, c_min = CHAR_MIN;
float f_one = 1.0F;
double d_one = 1.0;
/* Static initialisers must be constants, so offsetof has to fold even for an array element:
   name[1] gives 8 + 1 = 9. */
int member_offsets[4] = { offsetof(struct record, count), offsetof(struct record, total),
                          offsetof(struct record, name[1]), offsetof(struct record, value) };

/* The number goes up before the test, so checks count from 1 and a first_wrong of 0 means none
   failed. */
static void count(int ok)
{
    ++cases;
    if (!ok) {
        ++wrong;
        if (!first_wrong)
            first_wrong = cases;
    }
}

static void definitions(void)
{
    struct record r;
    int a[4];
    char *p = NULL;

    count(offsetof(struct record, tag) == 0);                       /* 1 */
    count((char *)&r.total - (char *)&r == (int)offsetof(struct record, total));
    count(member_offsets[0] == 2 && member_offsets[1] == 4 && member_offsets[2] == 9 && member_offsets[3] == 12);
    count(sizeof(ptrdiff_t) == sizeof(&a[3] - &a[0]) && &a[3] - &a[0] == 3);
    count(sizeof(size_t) == sizeof(sizeof a));                      /* 5 */
    count(p == 0 && NULL == 0);
}

static void integer_limits(void)
{
    /* The sum is made in int as 256; only the cast back to a byte gives 0. */
    count(CHAR_BIT == 8 && (unsigned char)(uc_max + 1) == 0);       /* 7 */
    count(sc_max + 1 == 128 && (signed char)(sc_max + 1) == sc_min);
    count((char)(c_max + 1) == c_min && (char)-1 == (c_min < 0 ? -1 : UCHAR_MAX));
    /* Unsigned, 32767 + 1 is 32768, which i_min also converts to; in int the sum would overflow. */
    count(sizeof(int) * CHAR_BIT == 16 && (unsigned)i_max + 1 == (unsigned)i_min);  /* 10 */
    /* One is added first because -i_min does not fit an int. */
    count(i_min < 0 && -(i_min + 1) == i_max);
    count(u_max + 1 == 0 && u_max == (unsigned)-1);
    count(sizeof(long) * CHAR_BIT == 32 && (unsigned long)l_max + 1 == (unsigned long)l_min);
    count(l_min < 0 && -(l_min + 1) == l_max);
    count(ul_max + 1 == 0 && ul_max == (unsigned long)-1L);         /* 15 */
    count(SHRT_MAX == i_max && USHRT_MAX == u_max && MB_LEN_MAX >= 1);
}

static void float_limits(void)
{
    /* Volatile makes each result be stored and read back at its own width before it is compared. */
    volatile float f;
    volatile double d;

    f = f_one + FLT_EPSILON;
    count(f != f_one);                                              /* 17 */
    /* Half an epsilon lies midway between 1 and the next float, and the tie rounds to even, back
       to 1. */
    f = f_one + FLT_EPSILON / 2;
    count(f == f_one);
    d = d_one + DBL_EPSILON;
    count(d != d_one);
    d = d_one + DBL_EPSILON / 2;
    count(d == d_one);                                              /* 20 */
    f = FLT_MAX;
    count(f > 3.4e38 && f < 3.5e38);
    d = DBL_MAX / 2;
    count(d > 8.9e307);
    f = FLT_MIN;
    count(f > 0 && f / 2 < FLT_MIN);
    d = DBL_MIN;
    count(d > 0 && d / 2 < DBL_MIN);
    count(FLT_RADIX == 2 && FLT_MANT_DIG == 24 && DBL_MANT_DIG == 53 && LDBL_DIG == DBL_DIG);  /* 25 */
}

void main(void)
{
    /* Call order fixes the check numbers: 1 to 6, 7 to 16, then 17 to 25. */
    definitions();
    integer_limits();
    float_limits();
}
