/* Bit fields in int and char units (a bit field is unsigned), set by constants and by
   values, read, toggled and tested, through pointers and in a local, and bit operations
   on bytes. Fields of one bit are bits of their unit's memory: an int's bit 0 goes in,
   and a volatile unit's bit is written once. */
struct flags {
    unsigned int low : 3;
    unsigned int mid : 5;
    unsigned int sig : 4;
    unsigned int top : 4;
};
struct small {
    unsigned char a : 1;
    unsigned char b : 2;
    unsigned char c : 5;
};
struct wide {
    unsigned int on : 1;
    unsigned int span : 10;
    unsigned int two : 2;
    unsigned int last : 3;
};
struct cflags {
    unsigned char x : 1;
    unsigned char y : 1;
    unsigned char z : 6;
};

struct flags fl;
struct small sm = { 1, 2, 17 };
struct wide wd;
struct cflags cg;
volatile struct cflags vcg;
const struct cflags kcg = { 1, 0, 9 };
unsigned int raw;
unsigned int sig_read;
unsigned int mid_read;
unsigned int span_read;
unsigned int counted;
unsigned char sm_raw;
unsigned char local_raw;
unsigned char bits;
int tested;
int bit_sum;
int alias_count;
struct cflags *cp = &cg;
int two = 2;
int three = 3;

static void set_span(struct wide *p, unsigned int v)
{
    p->span = v;
    p->on = !p->on;
}

void main(void)
{
    struct wide *p = &wd;
    struct cflags l;
    int i;
    fl.low = 5;
    fl.mid = 19;
    fl.sig = 13;
    fl.top = 9;
    fl.mid += 1;
    raw = *(unsigned int *)&fl;
    sig_read = fl.sig;
    mid_read = fl.mid;
    sm.b = 3;
    sm_raw = *(unsigned char *)&sm;
    bits = 0x0F;
    bits |= 0x80;
    bits &= ~0x02;
    bits ^= 0x01;
    tested = (bits & 0x80) != 0 && !(bits & 0x02);
    set_span(p, 700);
    set_span(p, 701);
    set_span(p, 702);
    p->two = 3;
    p->last = p->two + 2;
    span_read = p->span;
    counted = 0;
    cg.x = 1;
    for (i = 0; i < 5; i++) {
        if (cg.x) counted += 10;
        if (cg.y) counted += 1;
        cg.x = !cg.x;
        cg.y = cg.x;
    }
    l.x = 0;
    l.y = 1;
    l.z = 33;
    local_raw = *(unsigned char *)&l;
    vcg.x = two;
    vcg.y = three;
    vcg.z = 5;
    bit_sum = vcg.x + vcg.y * 2 + kcg.x * 4 + wd.on * 8 + (cg.x == cg.y) * 16;
    vcg.x = vcg.y;
    cg.y = 1;
    cg.y = 0;
    cg.y = 1;
    for (i = 0; i < 3; i++) {
        cp->x = !cg.x;
        alias_count += cg.x;
    }
}
