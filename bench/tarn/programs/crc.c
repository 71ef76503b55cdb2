/* CRC-16/CCITT bit by bit and through a table, and CRC-32 bit by bit, of one message. */
const char message[] = "123456789";
unsigned int crc_table[256];
unsigned int crc_bits, crc_bytes;
unsigned long crc32;

static unsigned int crc16_bits(const char *p, int n)
{
    unsigned int crc = 0xFFFF;
    int k;
    while (n--) {
        /* The cast keeps a character above 0x7F from being sign-extended into the high bits. The
           byte enters at the top, and the left shifts rely on a 16-bit unsigned int to drop the
           bit just tested. */
        crc ^= (unsigned int)(unsigned char)*p++ << 8;
        for (k = 0; k < 8; k++)
            crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
    }
    return crc;
}

static void make_table(void)
{
    unsigned int i, crc;
    int k;
    for (i = 0; i < 256; i++) {
        /* Entry i is what eight shifts make of i in the high byte, so entry 1 is 0x1021. */
        crc = i << 8;
        for (k = 0; k < 8; k++)
            crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
        crc_table[i] = crc;
    }
}

static unsigned int crc16_table(const char *p, int n)
{
    unsigned int crc = 0xFFFF;
    while (n--)
        crc = (crc << 8) ^ crc_table[((crc >> 8) ^ (unsigned char)*p++) & 0xFF];
    return crc;
}

static unsigned long crc32_bits(const char *p, int n)
{
    /* The reflected form: the low bit goes first, and the result is inverted at the end. */
    unsigned long crc = 0xFFFFFFFFUL;
    int k;
    while (n--) {
        crc ^= (unsigned char)*p++;
        for (k = 0; k < 8; k++)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320UL : crc >> 1;
    }
    return ~crc;
}

void main(void)
{
    crc_bits = crc16_bits(message, 9);
    /* The table must be filled before crc16_table reads it. Both 16-bit results are then 0x29B1,
       and crc32 is 0xCBF43926. */
    make_table();
    crc_bytes = crc16_table(message, 9);
    crc32 = crc32_bits(message, 9);
    for (;;)
        ;
}
