/* Bit fields in int and char units (a bit field is unsigned), and bit operations on bytes. */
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

struct flags fl;
struct small sm = { 1, 2, 17 };
unsigned int raw;
unsigned int sig_read;
unsigned int mid_read;
unsigned char sm_raw;
unsigned char bits;
int tested;

void main(void)
{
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
}
