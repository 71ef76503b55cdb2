/* Switches: a dense switch selected as a table, one with negative cases, one with a
   low bound of 100, and a sparse one kept as a compare chain. */
int dense;
int negative;
int hundred;
int sparse;

static int by_table(int k)
{
    switch (k) {
    case 0: return 11;
    case 1: return 12;
    case 2: return 13;
    case 3: return 14;
    case 4: return 15;
    case 6: return 17;
    default: return 99;
    }
}

static int by_negative(int k)
{
    switch (k) {
    case -3: return 1;
    case -2: return 2;
    case -1: return 3;
    case 0: return 4;
    case 1: return 5;
    default: return 0;
    }
}

static int from_hundred(unsigned int k)
{
    switch (k) {
    case 100: return 1;
    case 101: return 2;
    case 102: return 3;
    case 103: return 4;
    case 105: return 6;
    default: return 7;
    }
}

static int by_chain(int k)
{
    switch (k) {
    case 1: return 1;
    case 1000: return 2;
    default: return 3;
    }
}

void main(void)
{
    int i;
    for (i = -1; i < 8; i++)
        dense = dense * 2 + by_table(i);
    for (i = -4; i < 3; i++)
        negative = negative * 3 + by_negative(i);
    for (i = 98; i < 108; i++)
        hundred = hundred * 2 + from_hundred(i);
    sparse = by_chain(1) * 100 + by_chain(1000) * 10 + by_chain(7);
}
