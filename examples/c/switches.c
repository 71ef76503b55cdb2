/* Switch statements: dense cases (a jump table) and sparse ones (a chain of compares),
   with negative cases, fall-through and defaults. */
int dense_sum;
int sparse_sum;
int negatives;

static int dense(int k)
{
    switch (k) {
    case 0: return 5;
    case 1: return 7;
    case 2:
    case 3: return 11;
    case 4: return 13;
    case 5: return 17;
    case 6: return 19;
    case 7: return 23;
    default: return 100;
    }
}

static int sparse(int k)
{
    int r = 0;
    switch (k) {
    case 3: r = 1; break;
    case 300: r = 2; break;
    case 3000: r = 3;
    case 30000: r += 4; break;
    }
    return r;
}

static int signs(int k)
{
    switch (k) {
    case -2: return 1;
    case -1: return 2;
    case 0: return 4;
    case 1: return 8;
    case 2: return 16;
    case 3: return 32;
    default: return 64;
    }
}

void main(void)
{
    int i;
    for (i = -1; i < 10; i++)
        dense_sum += dense(i);
    sparse_sum = sparse(3) + sparse(300) * 10 + sparse(3000) * 100 + sparse(30000) * 1000 + sparse(4);
    for (i = -3; i < 5; i++)
        negatives += signs(i);
}
