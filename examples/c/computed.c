/* A switch on a computed value, which is stored in a temporary first, and array elements
   narrowed to a byte or a word where they lie (the element named by its array). */
int g = 4;
int words[3] = { 0x1234, 0x5678, 7 };
long longs[2] = { 0x12345678L, 0x0A0B0C0DL };
int picked;
unsigned char low_byte;
unsigned char second_low;
unsigned low_word;
unsigned high_word;

static unsigned plus_one(unsigned char c) { return c + 1; }

void main(void)
{
    switch ((g * 3) % 5) {
    case 0:
        picked = 10;
        break;
    case 2:
        picked = 20;
        break;
    default:
        picked = 30;
        break;
    }
    low_byte = (unsigned char)words[0];
    second_low = (unsigned char)plus_one((unsigned char)words[1]);
    low_word = (unsigned)longs[0];
    high_word = (unsigned)(longs[1] >> 16);
}
