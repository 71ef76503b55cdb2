/* An interrupt function on vector 0AH (a source without an enable flag): each interrupt
   counts one up. main waits for ever; the interrupts come from the simulator. */
int count;

#pragma Interrupt counter 0x0A
static void counter(void)
{
    count = count + 1;
}

void main(void)
{
    for (;;) {
    }
}
