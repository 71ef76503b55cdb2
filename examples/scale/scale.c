/* Straight-line C for the first pass: a reading scaled and offset, a value stored
   through a pointer, and a shared subexpression computed once. */
unsigned char raw;
int gain, offset, scaled, limit;
int *out;

void scale(void)
{
  scaled = raw * gain + offset;
  limit = ~(raw * gain + offset);
  *out = scaled - 5;
}
