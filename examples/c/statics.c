/* Initialised static data: values in the start-up tables, const tables read in place,
   the addresses of a string literal and of a table element, a Seginit segment whose
   values are copied at start-up and a Segconst segment of tables. */
static int primes[5] = { 2, 3, 5 };
const char word[] = "abc";
const int squares[4] = { 0, 1, 4, 9 };
long big = 100000L;
char *greeting = "hi";
const char *middle = &word[1];

#pragma Seginit "SAVED"
int counter = 7;
char mark = 'm';
int pair[2] = { 300, -2 };
#pragma Seginit

#pragma Segconst "CONSTS"
const int limits[2] = { 1000, 2000 };
#pragma Segconst

int prime_sum;
int square_sum;
int letters;
long wide;
int saved;
int limit;
int middle_letter;

void main(void)
{
    int i;

    prime_sum = 0;
    for (i = 0; i < 5; i++)
        prime_sum += primes[i];
    square_sum = squares[1] + squares[2] + squares[3];
    letters = word[0] + word[2] + greeting[1];
    wide = big + 1;
    saved = counter + mark + pair[0] + pair[1];
    limit = limits[1] - limits[0];
    middle_letter = *middle;
}
