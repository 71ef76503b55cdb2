/* Loops: nested loops, invariant expressions, array walks, sums, short loops written out
   and a loop variable read after its loop. */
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
    big = 0;
    i = 0;
    do {
        big = big + 40000L;
        i++;
    } while (i != 3);
}
