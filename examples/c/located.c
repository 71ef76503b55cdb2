/* Initialised data of every size, a zero-filled rest, statics inside functions, and
   objects placed at fixed addresses. The large-model chip has no internal RAM around
   0xE000, so data placed there needs the ROM window declared. */
#ifdef __ML__
#pragma Romwin 0 0x6FFF
#endif
#pragma Absolute placed 0xE000
#pragma Absolute placed_init 0xE010
int placed;
int placed_init = 0x5A5A;
char c = 'z';
int i = -2;
long l = 123456789L;
int partial[4] = { 9, 8 };
int counted;
int rest_sum;
int placed_read;

static int count(void)
{
    static int calls = 10;
    return ++calls;
}

void main(void)
{
    int k;
    count();
    count();
    counted = count();
    for (k = 0; k < 4; k++)
        rest_sum += partial[k];
    placed = 0x1234;
    placed_read = placed_init + c + i + (int)(l >> 16);
}
