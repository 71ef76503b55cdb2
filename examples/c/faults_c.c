/* Small programs that once compiled wrong, each checked against C's value: a constant
   added to the value of an assignment (it read the stored variable back), the logical
   not of an object's address (it tested one byte, or did not compile), and two run-time
   routine calls with a long compare between them (the second call's arguments went
   astray). "wrong" counts the checks that fail, "first_wrong" numbers the first of
   them. */
int cases;
int wrong;
int first_wrong;
int g;
long gl;
char buf[4];
char c[4];
int v;

static void count(int ok)
{
    ++cases;
    if (!ok) {
        ++wrong;
        if (!first_wrong)
            first_wrong = cases;
    }
}

static void assignment_values(void)
{
    g = 5;
    count((g += 2) - 2 == 5);                   /* 1 */
    count(g == 7);
    count((g = g + 3) + 1 == 11);
    gl = 70000L;
    count((gl -= 4) + 4 == 70000L);
    count(gl == 69996L);                        /* 5 */
}

static void address_truth(void)
{
    count(!"" == 0);
    count(!!"" == 1);
    count(!buf == 0);
    count(!&buf[2] == 0);
    count(("x" && buf) == 1);                   /* 10 */
}

static void calls_around_a_long_compare(void)
{
    v = ((int)&c[1] == (int)&c[1]) * 1000 + ((long)&c[1] == (long)&c[1]) * 10;
    count(v == 1010);
    v = ((long)&c[2] != (long)&c[1]) * 300 + ((int)&c[3] == (int)&c[3]) * 7;
    count(v == 307);
}

void main(void)
{
    assignment_values();
    address_truth();
    calls_around_a_long_compare();
}
