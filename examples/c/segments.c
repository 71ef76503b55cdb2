/* The size and start of a segment named by a pragma, as the assembler and the linker
   settle them: in initialised data at file scope and in a static, and read inside a
   function. The near segment "ram" holds 3 bytes, an alignment byte and an int. */
#pragma Segnoinit __near "ram"
__near char buf[3];
__near int word;
#pragma Segnoinit __near
unsigned size_static = __segsize("ram");
unsigned char size_byte = __segsize("ram");
long size_long = __segsize("ram");
__near char *base_static = __segbase_n("ram");
unsigned size_in_code;
unsigned size_sum;
int base_is_buf;
int static_is_buf;

void main(void)
{
    static unsigned size_local = __segsize("ram");
    __near char *base = __segbase_n("ram");
    size_in_code = __segsize("ram");
    size_sum = __segsize("ram") + size_local + size_byte + (unsigned)size_long;
    if (base == buf)
        base_is_buf = 1;
    if (base_static == buf)
        static_is_buf = 1;
}
