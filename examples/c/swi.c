/* Software interrupts: handlers named in Swi pragmas are entered by "swi" through their
   vector-table entries. The caller's loop keeps its counter and sum in registers across
   each call, so a handler that changed them unsaved would show in the results. */
#pragma Swi tick 0x82
#pragma Swi clear 0xFE
volatile int count;
int step = 3;
int sum_seen;
int calls;

void tick(void)
{
    count += step;
    step++;
}

void clear(void)
{
    count = 0;
}

static int run(int n)
{
    int i, sum = 0;
    for (i = 0; i < n; i++) {
        tick();
        sum += count;
    }
    return sum;
}

void main(void)
{
    count = 99;
    clear();
    sum_seen = run(4);
    calls = step - 3;
}
