/* Small programs that once compiled wrong, or were refused, each a function that returns
   what the program's main returned, checked against the status C gives it: a bit field
   read (an unsigned one narrower than int was unsigned int, so -13 % u divided unsigned
   and u - 100 was never below 0; a signed one lost its sign, so a 1-bit field holding 1
   read 1 and the value of an assignment of 1081 to an 11-bit one was 1081); a call
   through a pointer to a function with "..." (its first arguments went in registers,
   where the function takes all from the stack); a function with "..." that returns a
   double or a structure (its parameters and va_start were read a word low); a cast to a
   typedef name in a body whose first parameter is of a typedef type and whose outermost
   block declares nothing (E5000, E4010); a string literal in braces for a char array, ?:
   of a pointer and a literal (both E5026), and a member's address in a static
   initialiser (E4006).
   "wrong" counts the checks that fail, "first_wrong" numbers the first of them. */
#include <stdarg.h>

int cases;
int wrong;
int first_wrong;

static void count(int ok)
{
    ++cases;
    if (!ok) {
        ++wrong;
        if (!first_wrong)
            first_wrong = cases;
    }
}

/* ---- Bit fields ---- */

struct x { signed int i : 7; unsigned int u : 7; } bit;

static int unsigned_field_promotes(void)
{
    int i = -13;
    bit.u = 61;
    bit.i = -13;
    if (i % bit.u != -13)
        return 1;
    if (bit.i % bit.u != -13)
        return 2;
    if (i % (unsigned int)bit.u != (unsigned int)-13 % 61u)
        return 3;
    return 0;
}

/* Every use of such a field's value is an int's: its sum, negation, old value, the value
   assigned, a one-bit field's, and the operand of a compound division. */
struct { unsigned int six : 6; unsigned int one : 1; } small;

static int narrow_fields_are_ints(void)
{
    small.six = 40;
    small.one = 1;
    if (small.six - 100 >= 0 || -small.six >= 0)
        return 1;
    if (small.six++ - 100 >= 0 || small.six != 41)
        return 2;
    if ((small.six = 5) - 10 >= 0)
        return 3;
    if (small.one - 2 >= 0)
        return 4;
    small.six = 61;
    small.six /= -2;
    if (small.six != (-30 & 63))
        return 5;
    if ((long)small.six * 1000L != 34000L)
        return 6;
    return 0;
}

struct { signed int one : 1; signed int m : 11; signed char c : 3; signed int w : 16; } l;
struct { signed int low : 4; unsigned int rest : 12; } preset = { -3, 4000 };

static int signed_fields_keep_their_sign(void)
{
    l.one = 1;
    if (l.one != -1)
        return 1;
    if ((l.m = 1081) == 1081)
        return 2;
    if (l.m != -967)
        return 3;
    l.c = 6;
    if (l.c != -2 || l.c >= 0)
        return 4;
    l.w = -30000;
    if (l.w != -30000)
        return 5;
    if (preset.low != -3 || preset.rest != 4000)
        return 6;
    ++preset.low;
    if (preset.low != -2 || preset.rest != 4000)
        return 7;
    return 0;
}

/* ---- Calls with "..." ---- */

int sum(int n, ...)
{
    va_list ap;
    int s = 0;
    va_start(ap, n);
    while (n--)
        s += va_arg(ap, int);
    va_end(ap);
    return s;
}

int (*sp)(int, ...) = &sum;
typedef int (*summer)(int, ...);
struct { summer f; } holder = { sum };

static int pointer_to_variadic_function(void)
{
    return sp(3, 10, 20, 30) - 60;
}

static int other_pointers_to_it(void)
{
    int (*plain)(void) = (int (*)(void))sum;
    if ((*sp)(2, 5, 6) != 11)
        return 1;
    if (holder.f(4, 1, 2, 3, 4) != 10)
        return 2;
    if (((summer)plain)(1, 7) != 7)
        return 3;
    return 0;
}

double g(int n, ...) { return n; }

static int double_result_with_ellipsis(void)
{
    return g(5, 7) != 5.0;
}

double mean(int n, ...)
{
    va_list ap;
    long s = 0;
    int k;
    va_start(ap, n);
    for (k = 0; k < n; k++)
        s += va_arg(ap, int);
    va_end(ap);
    return (double)s / n;
}

struct pair { int first, second; };

struct pair pick(int n, ...)
{
    va_list ap;
    struct pair r;
    va_start(ap, n);
    r.first = n;
    r.second = va_arg(ap, int);
    va_end(ap);
    return r;
}

static int memory_results_with_ellipsis(void)
{
    struct pair r;
    if (mean(3, 2, 4, 9) != 5.0)
        return 1;
    r = pick(8, 9);
    if (r.first != 8 || r.second != 9)
        return 2;
    return 0;
}

/* ---- Declarations refused ---- */

typedef long S;
int foo(S i) { return (S)(i) == 0; }
typedef long T;
int bar(T i) { return (T)i == 0; }

static int casts_after_typedef_parameters(void)
{
    return foo(0L) + bar(0L) != 2;
}

char s[] = {"SDCC"};
struct { char name[4]; int n; } named = { {"ab"}, 5 };

static int braced_string_initialisers(void)
{
    char local[] = {"xyz"};
    if (sizeof s != 5 || s[3] != 'C' || s[4] != 0)
        return 1;
    if (named.name[1] != 'b' || named.name[2] != 0 || named.n != 5)
        return 2;
    if (sizeof local != 4 || local[2] != 'z')
        return 3;
    return 0;
}

static const char *either(int i, char *c)
{
    return i ? (const char *)c : "test";
}

static int pointer_or_literal(void)
{
    static char c[2] = "k";
    return either(0, c)[1] != 'e' || either(1, c)[0] != 'k';
}

struct { int a, b; } foo_s = { 1, 2 };
struct { char tag; struct { int p, q; } in[2]; } nest = { 'n', { { 3, 4 }, { 5, 6 } } };
static int *p = &foo_s.b;
static int *first = &foo_s.a;
static int *deep = &nest.in[1].q;

static int member_addresses_in_data(void)
{
    return *p != 2 || *first != 1 || *deep != 6;
}

void main(void)
{
    count(unsigned_field_promotes() == 0);                    /* 1 */
    count(narrow_fields_are_ints() == 0);
    count(signed_fields_keep_their_sign() == 0);
    count(pointer_to_variadic_function() == 0);
    count(other_pointers_to_it() == 0);                       /* 5 */
    count(double_result_with_ellipsis() == 0);
    count(memory_results_with_ellipsis() == 0);
    count(casts_after_typedef_parameters() == 0);
    count(braced_string_initialisers() == 0);
    count(pointer_or_literal() == 0);                         /* 10 */
    count(member_addresses_in_data() == 0);
}
