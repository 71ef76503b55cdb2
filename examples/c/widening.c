/* A small negative constant stored through a word register, then a byte loaded into the
   same register and widened: the register's high byte holds the constant's sign (the core
   sign-extends the byte of "mov er0, #-14") until the widening clears it. */
int a, r;
unsigned char u = 7;

void main(void)
{
    a = -14;
    r = u;
}
