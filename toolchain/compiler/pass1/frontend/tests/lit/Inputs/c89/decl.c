/* Declarations of a small firmware module: typedef-heavy, pointers to functions,
   memory qualifiers, nested blocks. */
typedef unsigned char uint8;
typedef unsigned int uint16;
typedef unsigned long uint32;
typedef signed char int8;
typedef void (*handler_t)(uint8 event);
/* An array of 4 pointers to functions: the derivations run array, pointer, function, with void as
   the base type, and two typedefs have to be unfolded to get there. */
typedef handler_t handler_table_t[4];
typedef struct node {
  struct node *next;
  uint16 key;
  uint8 flags : 3;
  uint8 kind : 5;
} node_t, *node_p;
typedef union {
  uint32 word;
  uint8 bytes[4];
} word_t;
/* IDLE is 0 and STOPPED is 5, one more than the explicit 4. */
enum state { IDLE, RUNNING = 4, STOPPED };
/* Three of the 16 elements are given; the other 13 are zero. */
static const uint8 __far table[16] = { 1, 2, 3 };
static handler_table_t handlers;
extern uint16 ticks;
uint16 ticks;
int (*lookup(const char *name))(int, int);
char *(*getters[3])(void);
void (*signal_like(int sig, void (*fn)(int)))(int);
static node_t nodes[8];
static node_p free_list;
volatile uint8 __near status;
uint8 __far *far_ptr;
/* Here __far stands after the *, so it qualifies the pointer object itself, while in far_ptr above
   it qualifies the data pointed to. */
uint16 * __far ptr_in_far;
static int counter(void);
static int counter(void)
{
  static uint16 count;
  return ++count;
}
void dispatch(uint8 event)
{
  handler_t h;
  uint8 i;
  for (i = 0; i < 4; i++) {
    h = handlers[i];
    if (h) {
      uint8 local;
      local = event;
      (*h)(local);
    }
  }
}
/* An old-style definition: callers pass b promoted to int, and it is narrowed to char on entry. */
int sum(a, b)
  int a;
  char b;
{
  return a + b;
}
long scale(x, factor)
  long x;
{
  {
    {
      long r;
      r = x * factor;
      return r;
    }
  }
}
node_p push(node_p list, uint16 key)
{
  node_p n;
  n = free_list;
  if (n == 0)
    return list;
  free_list = n->next;
  n->key = key;
  n->next = list;
  return n;
}
int variadic(const char *fmt, ...);
int main(void)
{
  word_t w;
  enum state s;
  w.word = 0x12345678L;
  s = RUNNING;
  switch (s) {
  case IDLE:
    break;
  default:
    ticks = (uint16)sizeof(node_t);
  }
  while (ticks > 0) ticks--;
  do {
    status = w.bytes[0];
  } while (status != 0);
  return variadic("%d", counter());
}
