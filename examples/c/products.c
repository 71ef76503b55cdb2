/* Products of locals made once across stores through pointers, and made again where the
   pointer may reach the local: on the loop's second turn p holds i's address, which a line
   after the product takes, so the second i * 6 must see the store. Each checked against
   C's value: "wrong" counts the checks that fail, "first_wrong" numbers the first. */
struct item {
    struct item *next;
    int key;
    unsigned char weight;
};
struct item pool[4];
int cases;
int wrong;
int first_wrong;

static void count(int ok)
{
    ++cases;
    if (!ok) {
        ++wrong;
        if (!first_wrong)
            first_wrong = cases;
    }
}

static void members_of_one_element(int i)
{
    pool[i].key = i * 7;
    pool[i].weight = (unsigned char)(i * 13);
    pool[i].next = &pool[i];
    count(pool[2].key == 14 && pool[2].weight == 26 && pool[2].next == &pool[2]);
}

static void reached_on_the_next_turn(void)
{
    int i = 1, k, a = 0, b = 0, spare = 0;
    int *p = &spare;
    for (k = 0; k < 2; k++) {
        a = i * 6;
        *p = 5;
        b = i * 6;
        p = &i;
    }
    count(a == 6 && b == 30);
}

static void divided_around_a_store(int n, int *out)
{
    int q = n / 3, r;
    *out = q;
    r = n / 3 + n % 3;
    count(q == 5 && r == 7 && *out == 5);
}

void main(void)
{
    int kept;
    members_of_one_element(2);
    reached_on_the_next_turn();
    divided_around_a_store(17, &kept);
}
