// Multiplication, division and remainder by constants: shifts, masks and short add
// sequences in place of the multiply instruction and the routines.
#include "SelectionCases.h"

namespace {

using yorva_test::Case;
using yorva_test::Selection;

// The byte that takes the carried bits is shifted first, sllc on r1 before sll on r0, and srlc on
// r0 before srl on r1. In the other order the bits would already have left the byte that gives
// them. A factor of 1024 needs 10 places, done as 7 and then 3.
TEST_F(Selection, MultiplicationAndDivisionByConstants) {
  // Unsigned remainders become masks: modulo 8 keeps the low three bits with 07h and clears r1,
  // and modulo 256 keeps r0 alone. An unsigned char is at most 255, so its quotient by 256 is 0
  // without a read of _cx.
  const Case cases[] = {
      {"an int times 8", "\tmuli\t_x,\t#08h,\t_y\n", "l er0, _x\nsllc r1, #03h\nsll r0, #03h\nst _y, er0\n"},
      {"an int times 1024: by 7, then 3", "\tmuli\t_x,\t#0400h,\t_y\n", "l er0, _x\nsllc r1, #07h\nsll r0, #07h\nsllc r1, #03h\nsll r0, #03h\nst _y, er0\n"},
      {"an int times 2 adds it to itself", "\tmuli\t_x,\t#02h,\t_y\n", "l er0, _x\nadd er0, er0\nst _y, er0\n"},
      {"an int times 3 is two adds", "\tmuli\t_x,\t#03h,\t_y\n", "l er0, _x\nmov er2, er0\nadd er0, er0\nadd er0, er2\nst _y, er0\n"},
      {"an int times 7 calls the routine", "\tmuli\t_x,\t#07h,\t_y\n", "l er0, _x\nmov er2, #07h\nbl routine 4\nmov er0, er0\nst _y, er0\n"},
      {"a long times 4", "\tmull\t_lx,\t#04h,\t_ly\n", "l er0, _lx\nl er2, _lx+02h\nsllc r3, #02h\nsllc r2, #02h\nsllc r1, #02h\nsll r0, #02h\nst _ly, er0\nst _ly+02h, er2\n"},
      {"an int times 0 is 0", "\tmuli\t_x,\t#00h,\t_y\n", "mov er0, #00h\nst _y, er0\n"},
      {"an unsigned int over 16", "\tudivi\t_x,\t#010h,\t_y\n", "l er0, _x\nsrlc r0, #04h\nsrl r1, #04h\nst _y, er0\n"},
      {"an unsigned int over 0 is all ones", "\tudivi\t_x,\t#00h,\t_y\n", "mov er0, #-1\nst _y, er0\n"},
      {"an unsigned char over 256 is 0", "\tudivc\t_cx,\t#0100h,\t_cy\n", "mov r0, #00h\nst _cy, r0\n"},
      {"a signed int over 16 calls idiv", "\tdivi\t_x,\t#010h,\t_y\n", "l er0, _x\nmov er2, #010h\nbl routine 6\nmov er0, er0\nst _y, er0\n"},
      {"an unsigned long modulo 256", "\tumodl\t_lx,\t#0100h,\t_ly\n", "l er0, _lx\nl er2, _lx+02h\nand r0, #0ffh\nand r1, #00h\nand r2, #00h\nand r3, #00h\nst _ly, er0\nst _ly+02h, er2\n"},
      {"an unsigned int modulo 8", "\tumodi\t_x,\t#08h,\t_y\n", "l er0, _x\nand r0, #07h\nand r1, #00h\nst _y, er0\n"},
      {"two unsigned chars into an int take one mul", "\tcbw\t_cx,\t@R1\n\tcbw\t_cy,\t@R2\n\tmuli\t@R1,\t@R2,\t_y\n", "l r0, _cy\nl r2, _cx\nmul er0, r2\nst _y, er0\n"},
      {"two signed chars into an int call imul", "\tscbw\t_cx,\t@R1\n\tscbw\t_cy,\t@R2\n\tmuli\t@R1,\t@R2,\t_y\n", "l r0, _cy\nextbw r1, r0\nl r2, _cx\nextbw r3, r2\nmov er0, er0\nmov er2, er2\nbl routine 4\nmov er0, er0\nst _y, er0\n"},
  };
  check(cases, std::size(cases));
}

// A right shift rounds down while division truncates toward zero, so a negative dividend first
// gets the divisor less one; bps skips that for the others. For -5 over 4, -5 + 3 = -2 and the
// shift by 2 gives -1, where shifting -5 itself would give -2.
TEST_F(Selection, MultiplicationAndDivisionByConstantsForSpeed) {
  // For 512 the added 511 is 01FFh, split into 0ffh and a carrying 01h. The shift by 9 is then a
  // move of r1 into r0, which counts for 8, and one sra. Times 10 is (x * 4 + x) * 2.
  const Case cases[] = {
      {"a signed int over 4", "\tdivi\t_x,\t#04h,\t_y\n", "l er0, _x\nbps _$M1\nadd r0, #03h\naddc r1, #00h\n_$M1 :\nsrlc r0, #02h\nsra r1, #02h\nst _y, er0\n"},
      {"a signed int over 512", "\tdivi\t_x,\t#0200h,\t_y\n", "l er0, _x\nbps _$M1\nadd r0, #0ffh\naddc r1, #01h\n_$M1 :\nmov r0, r1\nsra r0, #01h\nextbw r1, r0\nst _y, er0\n"},
      {"a signed char over 2", "\tdivc\t_cx,\t#02h,\t_cy\n", "l r0, _cx\nbps _$M1\nadd r0, #01h\n_$M1 :\nsra r0, #01h\nst _cy, r0\n"},
      {"an int times 7: a shift by 3 and one sub", "\tmuli\t_x,\t#07h,\t_y\n", "l er0, _x\nmov er2, er0\nsllc r1, #03h\nsll r0, #03h\nsub r0, r2\nsubc r1, r3\nst _y, er0\n"},
      {"an int times 10", "\tmuli\t_x,\t#0ah,\t_y\n", "l er0, _x\nmov er2, er0\nsllc r1, #02h\nsll r0, #02h\nadd er0, er2\nadd er0, er0\nst _y, er0\n"},
      {"an int times 2 is one add", "\tmuli\t_x,\t#02h,\t_y\n", "l er0, _x\nadd er0, er0\nst _y, er0\n"},
  };
  // The switches alone change the choice: times 7 calls routine 4 in the table above and is x * 8
  // - x here, while times 2 is the same add in both.
  check(cases, std::size(cases), yorva_test::kSpeedSwitches);
}

}  // namespace
