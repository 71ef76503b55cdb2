/* Variadic functions through stdarg.h, as a user writes them for a debug console: a small
   printf (a format loop with a switch on the conversion, va_arg reads of ints, longs,
   characters and strings, digits converted into a buffer from the end) that hands its
   va_list on to the routine doing the work, a sum of ints and longs counted by its first
   argument, and a reader of mixed characters, doubles and strings. Each output is
   compared with C's; "wrong" counts the checks that fail, "first_wrong" numbers the
   first of them. */
#include <stdarg.h>

char out[40];
int used;
int g = 7;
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

static void put(char c)
{
    if (used < (int)sizeof out - 1)
        out[used++] = c;
}

static void put_text(const char *s)
{
    while (*s)
        put(*s++);
}

static void put_number(unsigned long v, unsigned base, int negative)
{
    char digits[12];
    int n = 0;

    do {
        digits[n++] = "0123456789abcdef"[(int)(v % base)];
        v /= base;
    } while (v != 0);
    if (negative)
        put('-');
    while (n > 0)
        put(digits[--n]);
}

static int vformat(const char *fmt, va_list ap)
{
    long l;
    int i;

    used = 0;
    for (; *fmt; fmt++) {
        int wide = 0;

        if (*fmt != '%') {
            put(*fmt);
            continue;
        }
        if (*++fmt == 'l') {
            wide = 1;
            ++fmt;
        }
        switch (*fmt) {
        case 'd':
            if (wide)
                l = va_arg(ap, long);
            else {
                i = va_arg(ap, int);
                l = i;
            }
            if (l < 0)
                put_number((unsigned long)-l, 10, 1);
            else
                put_number((unsigned long)l, 10, 0);
            break;
        case 'u':
            put_number(wide ? va_arg(ap, unsigned long) : va_arg(ap, unsigned), 10, 0);
            break;
        case 'x':
            put_number(wide ? va_arg(ap, unsigned long) : va_arg(ap, unsigned), 16, 0);
            break;
        case 'c':
            put((char)va_arg(ap, int));
            break;
        case 's':
            put_text(va_arg(ap, char *));
            break;
        default:
            put(*fmt);
            break;
        }
    }
    out[used] = '\0';
    return used;
}

int format(const char *fmt, ...)
{
    va_list ap;
    int n;

    va_start(ap, fmt);
    n = vformat(fmt, ap);
    va_end(ap);
    return n;
}

static void expect(int length, const char *want)
{
    const char *got = out;

    while (*want && *got == *want) {
        ++got;
        ++want;
    }
    count(*got == *want && length == used);
}

/* n ints, then n longs. */
static long sum(int n, ...)
{
    va_list ap;
    long total = 0;
    int k;

    va_start(ap, n);
    for (k = 0; k < n; k++)
        total += va_arg(ap, int);
    for (k = 0; k < n; k++)
        total += va_arg(ap, long);
    va_end(ap);
    return total;
}

/* One argument for each letter of kinds: c a character, d a double, s a string. The
   result is the characters and string lengths added, the doubles times ten. */
static long mixed(const char *kinds, ...)
{
    va_list ap;
    long total = 0;
    const char *s;

    va_start(ap, kinds);
    for (; *kinds; kinds++) {
        switch (*kinds) {
        case 'c':
            total += (char)va_arg(ap, int);
            break;
        case 'd':
            total += (long)(va_arg(ap, double) * 10.0);
            break;
        case 's':
            for (s = va_arg(ap, char *); *s; s++)
                ++total;
            break;
        }
    }
    va_end(ap);
    return total;
}

void main(void)
{
    long big = -123456L;
    char *word = "ab";
    float f = 2.5f;

    expect(format("%d|%d|\n", 5, g), "5|7|\n");                 /* 1 */
    expect(format("[%s]", "ab"), "[ab]");
    expect(format("%d %u %x", -7318, 40000u, 0xBEEF), "-7318 40000 beef");
    expect(format("%ld/%lu", big, 3000000000UL), "-123456/3000000000");
    expect(format("%c%c%%%s", 'o', 'k', word), "ok%ab");          /* 5 */
    expect(format("%d%ld%d", g, 65536L, -1), "765536-1");
    expect(format("no conversion"), "no conversion");
    count(sum(0) == 0L);
    count(sum(1, -5, 70000L) == 69995L);
    count(sum(3, 1, 2, g, 100000L, -1L, 65536L) == 165545L);    /* 10 */
    count(mixed("cds", 'A', 1.5, "four") == 65L + 15L + 4L);
    count(mixed("dcd", f, (char)-3, -0.25) == 25L - 3L - 2L);
    count(mixed("") == 0L);
}
