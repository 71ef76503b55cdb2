/* Loops: nested loops, invariant expressions, array walks, sums, short loops written out,
   a loop variable read after its loop, a loop left early, a loop not entered, and a call
   that changes what the loop reads. */
int table[8] = { 2, 7, 1, 8, 2, 8, 1, 8 };
int grid[3][4];
int sum;
int weighted;
int scaled;
int doubled;
int after;
int countdown;
int nested;
long big;
int early;
int skipped;
int counted;
int choice;
int repeated;
int wrapped;
int g;

void bump(void)
{
    g = g + 1;
}

/* The sum of the indices before the first 8, times 16, plus where it stopped. */
int until_eight(void)
{
    int i;
    int s;

    s = 0;
    for (i = 0; i < 8; i++) {
        if (table[i] == 8)
            break;
        s += i;
    }
    return s * 16 + i;
}

/* w keeps 100 when the loop does not run. */
int from(int start, int y)
{
    int i;
    int w;

    w = 100;
    for (i = start; i < 8; i++) {
        w = y + 3;
        table[i] = table[i] + 0;
    }
    return w;
}

/* g * 2 changes in every turn; j is read between the two steps. */
int changing(void)
{
    int i;
    int j;
    int s;

    s = 0;
    j = 0;
    g = 1;
    for (i = 0; i < 5; i++) {
        j++;
        s = s + g * 2 + j;
        bump();
    }
    return s;
}

/* A do loop tested for equality runs on when its first step reaches the limit (twice here:
   (0 + 5) + (1 + 5), i = 2); one tested for inequality that starts at its limit runs until
   the byte wraps round to it again (256 turns). */
int equal_turns(void)
{
    int i;
    int s;

    i = 0;
    s = 0;
    do {
        s = s + i + 5;
        i++;
    } while (i == 1);
    return s * 16 + i;
}

int wrap_turns(void)
{
    unsigned char b;
    int n;

    b = 3;
    n = 0;
    do {
        n++;
        b++;
    } while (b != 3);
    return n;
}

/* The limit is chosen in the condition, which every turn tests whole: s = 0 + 1 + 2, i = 3. */
int chosen(int flag)
{
    int i;
    int s;

    i = 0;
    s = 0;
    while (i < (flag ? 10 : 3)) {
        s += i;
        i++;
        if (i == 2)
            flag = 0;
    }
    return s * 16 + i;
}

int scale(int k, int m)
{
    int i;
    int s;

    s = 0;
    for (i = 0; i < 5; i++)
        s = s + k * m + i;
    return s;
}

void main(void)
{
    int i;
    int j;
    int k;
    int step;

    sum = 0;
    for (i = 0; i < 10; i++)
        sum = sum + i;
    weighted = 0;
    for (i = 0; i < 8; i++)
        weighted += table[i] * (i + 1);
    scaled = scale(3, 4);
    doubled = 1;
    for (i = 0; i < 3; i++)
        doubled = doubled * 2 + i;
    for (i = 0; i < 4; i++)
        ;
    after = i;
    for (i = 0; i <= 5; i += 2)
        after = after + i;
    k = 0;
    for (i = 10; i > 0; i--)
        k += 3;
    countdown = k;
    nested = 0;
    step = 7;
    for (i = 0; i < 3; i++)
        for (j = 0; j < 4; j++) {
            grid[i][j] = i * 4 + j + step * 2;
            nested += grid[i][j];
        }
    early = until_eight();
    skipped = from(20, 1) * 256 + from(0, 1);
    counted = changing();
    choice = chosen(1);
    repeated = equal_turns();
    wrapped = wrap_turns();
    big = 0;
    i = 0;
    do {
        big = big + 40000L;
        i++;
    } while (i != 3);
}
