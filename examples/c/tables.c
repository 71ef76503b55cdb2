/* Strings and constant tables read through the ROM window. */
const char message[] = "hello, world";
const int squares[8] = { 0, 1, 4, 9, 16, 25, 36, 49 };
const char *const names[3] = { "one", "three", "seven" };
int message_length;
int squares_sum;
int name_letters;
char picked;
char through_integer;

static int length(const char *s)
{
    const char *e = s;
    while (*e)
        e++;
    return e - s;
}

void main(void)
{
    int k;
    message_length = length(message);
    for (k = 0; k < 8; k++)
        squares_sum += squares[k];
    for (k = 0; k < 3; k++)
        name_letters += length(names[k]);
    picked = names[2][1];
    /* A literal made an integer is its address. */
    through_integer = *(const char *)((unsigned)"xyz" + 2);
}
