// Multiplication, division and remainder. The core multiplies 8 by 8 bits ("mul", a 16-bit
// product) and divides 16 by 8 bits unsigned ("div": the quotient in the word, the
// remainder in the byte); everything else calls a run-time routine: bytes in r0 and r1,
// words in er0 and er2, longs and floats on the stack, doubles on the stack by halves.
#pragma once

namespace yorva {

struct Pass2;

// Rules 56, 57 and 58: the operator and its two sources on the value stack.
void select_multiply(Pass2& p);
// The square of an unsigned byte (a multiply that the tree rewrites made of x * x).
void select_short_multiply(Pass2& p);
void select_divide(Pass2& p);
void select_remainder(Pass2& p);

}  // namespace yorva
