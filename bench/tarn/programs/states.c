/* A state machine that reads numbers, words and signs out of a text and counts them. */
enum state { IDLE, NUMBER, WORD, SIGN };
const char input[] = "add 12 to 345, then -7 and +word x9";
int numbers, words, signs;
int total;

/* The result doubles as the state that scan enters from IDLE; the terminating zero counts as IDLE. */
static int kind(char c)
{
    if (c >= '0' && c <= '9')
        return NUMBER;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return WORD;
    if (c == '+' || c == '-')
        return SIGN;
    return IDLE;
}

static void scan(const char *p)
{
    enum state s = IDLE;
    int value = 0, negative = 0;
    char c;
    for (;; p++) {
        c = *p;
        switch (s) {
        case IDLE:
            s = kind(c);
            if (s == NUMBER)
                value = c - '0';
            else if (s == WORD)
                words++;
            else if (s == SIGN)
                negative = c == '-';
            break;
        case NUMBER:
            if (kind(c) == NUMBER) {
                value = value * 10 + c - '0';
            } else {
                /* A number is counted at the first character after it. Stepping back cancels the
                   loop's p++, so that character is read again in the IDLE state. */
                numbers++;
                total += negative ? -value : value;
                negative = 0;
                s = IDLE;
                p--;
            }
            break;
        case WORD:
            /* Digits continue a word, so "x9" is one word and no number. */
            if (kind(c) != WORD && kind(c) != NUMBER)
                s = IDLE;
            break;
        case SIGN:
            signs++;
            s = kind(c) == NUMBER ? NUMBER : IDLE;
            /* The first digit after a sign is taken here, since NUMBER goes on from the next
               character. */
            value = c - '0';
            if (s == IDLE)
                p--;
            break;
        }
        /* Tests the character read, not *p, so the scan ends at the terminator even after a step
           back, with a last number already counted. */
        if (!c)
            break;
    }
}

void main(void)
{
    /* Leaves 3 numbers, 6 words, 2 signs and a total of 12 + 345 - 7 = 350. */
    scan(input);
    for (;;)
        ;
}
