/* String routines of our own: length, copy, compare, reverse, search and a number's text. */
char buffer[32];
char digits[8];
int length, order, found;

static int str_length(const char *s)
{
    const char *p = s;
    while (*p)
        p++;
    return (int)(p - s);
}

static void str_copy(char *d, const char *s)
{
    while ((*d++ = *s++) != 0)
        ;
}

static int str_compare(const char *a, const char *b)
{
    while (*a && *a == *b) {
        a++;
        b++;
    }
    /* Compared as unsigned, so characters above 0x7F sort after ASCII. A string that continues
       past its prefix is greater: "state machines" against "state" gives 32, the blank minus the
       terminator. */
    return (unsigned char)*a - (unsigned char)*b;
}

static void str_reverse(char *s)
{
    char *e = s + str_length(s) - 1, t;
    while (s < e) {
        t = *s;
        *s++ = *e;
        *e-- = t;
    }
}

/* Gives the index of the first match; the terminator ends the search before it is compared. */
static int str_find(const char *s, int c)
{
    int i;
    for (i = 0; s[i]; i++)
        if (s[i] == c)
            return i;
    return -1;
}

static void to_text(unsigned int v, char *out)
{
    char *p = out;
    /* Runs at least once, so 0 becomes "0". Digits come out lowest first: 40321 is written as
       "12304" and then reversed. */
    do {
        *p++ = (char)('0' + v % 10);
        v /= 10;
    } while (v);
    *p = 0;
    str_reverse(out);
}

void main(void)
{
    str_copy(buffer, "state machines");
    length = str_length(buffer);
    order = str_compare(buffer, "state");
    str_reverse(buffer);
    /* Searches the reversed text, "senihcam etats", and finds 7. */
    found = str_find(buffer, 'm');
    to_text(40321U, digits);
    for (;;)
        ;
}
