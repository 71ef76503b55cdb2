/* Linked lists of structures in a pool: insertion in order, removal, reversal and sums. */
struct item {
    struct item *next;
    int key;
    unsigned char weight;
};
struct item pool[16];
struct item *head;
int count, sum_keys, heaviest;

static void insert(struct item *n)
{
    /* Walks the links rather than the items, so putting an item before the head needs no special
       case. An equal key stops the walk, and the new item goes in front of it. */
    struct item **at = &head;
    while (*at && (*at)->key < n->key)
        at = &(*at)->next;
    n->next = *at;
    *at = n;
}

/* Unlinks the first item with the key; a key that is not there leaves the list as it was. */
static void remove_key(int key)
{
    struct item **at = &head;
    while (*at) {
        if ((*at)->key == key) {
            *at = (*at)->next;
            return;
        }
        at = &(*at)->next;
    }
}

static void reverse(void)
{
    struct item *prev = 0, *cur = head, *next;
    while (cur) {
        /* Saved first, because the next statement overwrites the link the walk depends on. */
        next = cur->next;
        cur->next = prev;
        prev = cur;
        cur = next;
    }
    head = prev;
}

static void survey(void)
{
    struct item *p;
    count = sum_keys = heaviest = 0;
    for (p = head; p; p = p->next) {
        count++;
        sum_keys += p->key;
        if (p->weight > heaviest)
            heaviest = p->weight;
    }
}

void main(void)
{
    int i;
    head = 0;
    for (i = 0; i < 16; i++) {
        /* 7 and 16 share no factor, so the keys are 0 to 15, once each, in mixed order. After the
           two removals survey finds 14 items, a sum of 106 and a heaviest weight of 195. */
        pool[i].key = (i * 7) % 16;
        pool[i].weight = (unsigned char)(i * 13);
        insert(&pool[i]);
    }
    remove_key(3);
    remove_key(11);
    reverse();
    survey();
    for (;;)
        ;
}
