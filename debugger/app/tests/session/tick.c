/* An interrupt function on vector 0AH, a source without an enable flag: each request
   counts one tick. main only sets the count; the requests come from outside. */
int ticks;
int seen;

#pragma Interrupt tick 0x0A
static void tick(void)
{
    ticks = ticks + 1;
}

void main(void)
{
    ticks = 3;
    seen = ticks;
}
