/* Calls through function pointers: a local, a parameter, a global, a table of pointers,
   a pointer returned by a function and a callback taking several arguments. */
typedef int (*unary)(int);
typedef long (*combine)(int, long, char);

int by_local;
int by_parameter;
int by_global;
int by_table;
int by_returned;
long by_callback;

static int twice(int x) { return x * 2; }
static int plus_seven(int x) { return x + 7; }
static int negate(int x) { return -x; }
static long mix(int a, long b, char c) { return a * 1000L + b + c; }

unary chosen = plus_seven;
static unary ops[3] = { twice, plus_seven, negate };

static int apply(unary f, int x) { return f(x) + 1; }
static unary pick(int n) { return n ? negate : twice; }
static long fold(combine f, int a, long b, char c) { return f(a, b, c); }

void main(void)
{
    unary local = twice;
    int i;
    int sum = 0;
    by_local = local(21);
    by_parameter = apply(plus_seven, 10);
    by_global = chosen(100);
    for (i = 0; i < 3; ++i)
        sum = sum * 10 + ops[i](i + 1);
    by_table = sum;
    by_returned = pick(1)(5) * 100 + pick(0)(4);
    by_callback = fold(mix, 3, 70000L, 'A');
}
