// Shifts by constant and variable counts on bytes, words and longs.
#include "SelectionCases.h"

namespace {

using yorva_test::Case;
using yorva_test::Selection;

// A constant count is split into whole bytes, done by choosing which registers are loaded, and a
// rest of 0 to 7 bits. For the signed word >> 10, which is 8 + 2, the high byte at _x+01h is
// loaded into r0, shifted by 2, and extbw refills r1 with the sign.
TEST_F(Selection, ShiftsByConstants) {
  // Order matters in multi-byte shifts: sllc r1 must run before sll r0, since it takes in bits of
  // the still unshifted r0. Right shifts go the other way, from r0 upwards. The signed long >> 40
  // has no byte split and loops 40 times (028h), one bit a turn.
  const Case cases[] = {
      {"a byte << 3", "\tlshiftc\t_cx,\t#03h,\t_cy\n", "l r0, _cx\nsll r0, #03h\nst _cy, r0\n"},
      {"a byte << 8 is 0", "\tlshiftc\t_cx,\t#08h,\t_cy\n", "mov r0, #00h\nst _cy, r0\n"},
      {"a signed byte >> 9 is its sign", "\tarshiftc\t_cx,\t#09h,\t_cy\n", "l r0, _cx\nsra r0, #07h\nst _cy, r0\n"},
      {"an unsigned byte >> 2", "\tlrshiftc\t_cx,\t#02h,\t_cy\n", "l r0, _cx\nsrl r0, #02h\nst _cy, r0\n"},
      {"a word << 3", "\tlshifti\t_x,\t#03h,\t_y\n", "l er0, _x\nsllc r1, #03h\nsll r0, #03h\nst _y, er0\n"},
      {"a word << 9", "\tlshifti\t_x,\t#09h,\t_y\n", "l r1, _x\nsll r1, #01h\nmov r0, #00h\nst _y, er0\n"},
      {"an unsigned word >> 12", "\tlrshifti\t_x,\t#0ch,\t_y\n", "l r0, _x+01h\nsrl r0, #04h\nmov r1, #00h\nst _y, er0\n"},
      {"a signed word >> 10", "\tarshifti\t_x,\t#0ah,\t_y\n", "l r0, _x+01h\nsra r0, #02h\nextbw r1, r0\nst _y, er0\n"},
      {"a signed word >> 16 is 0 or FFFFh", "\tarshifti\t_x,\t#010h,\t_y\n", "l r0, _x+01h\nsra r0, #07h\nextbw r1, r0\nst _y, er0\n"},
      {"a word << 16 is 0", "\tlshifti\t_x,\t#010h,\t_y\n", "mov r0, #00h\nmov r1, #00h\nst _y, er0\n"},
      {"a long << 2", "\tlshiftl\t_lx,\t#02h,\t_ly\n", "l er0, _lx\nl er2, _lx+02h\nsllc r3, #02h\nsllc r2, #02h\nsllc r1, #02h\nsll r0, #02h\nst _ly, er0\nst _ly+02h, er2\n"},
      {"a long << 16 moves a word", "\tlshiftl\t_lx,\t#010h,\t_ly\n", "l er2, _lx\nmov r0, #00h\nmov r1, #00h\nst _ly, er0\nst _ly+02h, er2\n"},
      {"an unsigned long >> 24", "\tlrshiftl\t_lx,\t#018h,\t_ly\n", "l r0, _lx+03h\nmov r1, #00h\nmov r2, #00h\nmov r3, #00h\nst _ly, er0\nst _ly+02h, er2\n"},
      {"a signed long >> 24", "\tarshiftl\t_lx,\t#018h,\t_ly\n", "l r0, _lx+03h\nextbw r1, r0\nmov r2, r1\nmov r3, r1\nst _ly, er0\nst _ly+02h, er2\n"},
      {"a signed long >> 12", "\tarshiftl\t_lx,\t#0ch,\t_ly\n", "l r0, _lx+01h\nl r1, _lx+02h\nl r2, _lx+03h\nsrlc r0, #04h\nsrlc r1, #04h\nsra r2, #04h\nextbw r3, r2\nst _ly, er0\nst _ly+02h, er2\n"},
      {"a signed long >> 40 counts", "\tarshiftl\t_lx,\t#028h,\t_ly\n", "l er0, _lx\nl er2, _lx+02h\nmov r4, #028h\nbeq _$M2\n_$M1 :\nsrlc r0, #01h\nsrlc r1, #01h\nsrlc r2, #01h\nsra r3, #01h\nadd r4, #-1\nbne _$M1\n_$M2 :\nst _ly, er0\nst _ly+02h, er2\n"},
      {"a volatile byte << 8 is still read", "\tlshiftc\tv._cx,\t#08h,\t_cy\n", "l r0, _cx\nmov r0, #00h\nst _cy, r0\n"},
      {"a word <<= 1 in place", "\tlshifti\t_x,\t#01h,\t_x\n", "l er0, _x\nsllc r1, #01h\nsll r0, #01h\nst _x, er0\n"},
  };
  // Shifts by a count past the width reach selection only unoptimised: else they are 0 before.
  check(cases, std::size(cases), yorva_test::kUnoptimisedSwitches);
}

// The loop shifts one bit a turn and counts down to zero. The beq right after the count's load is
// needed: a count of 0 would become FFh at the first add and keep the loop running.
TEST_F(Selection, ShiftsByVariableCounts) {
  // In the last two cases the count cannot exceed 7 (a truth value is 0 or 1, the mask gives 0 to
  // 7), so one shift by register replaces the loop.
  const Case cases[] = {
      {"a zero count skips the loop", "\tlshifti\t_x,\t_cx,\t_y\n", "l er0, _x\nl r2, _cx\nbeq _$M2\n_$M1 :\nsllc r1, #01h\nsll r0, #01h\nadd r2, #-1\nbne _$M1\n_$M2 :\nst _y, er0\n"},
      {"a byte count", "\tlrshiftc\t_cx,\t_cy,\t_cz\n", "l r0, _cx\nl r1, _cy\nbeq _$M2\n_$M1 :\nsrl r0, #01h\nadd r1, #-1\nbne _$M1\n_$M2 :\nst _cz, r0\n"},
      {"a relation's truth value as the count is used directly", "\tgtis\t_n,\t#03h,\t@R0\n\tcboolw\t@R0,\t@R1\n\tlshifti\t_x,\t@R1,\t_y\n",
       "mov r0, #00h\nl er2, _n\nmov er4, #03h\ncmp er2, er4\nbles _$M1\nmov r0, #01h\n_$M1 :\nmov r0, r0\nmov r1, #00h\nl er2, _x\nmov r0, r0\nsllc r3, r0\nsll r2, r0\nst _y, er2\n"},
      {"a count masked with 7 is used directly", "\tbandc\t_cx,\t#07h,\t@R1\n\tlshifti\t_x,\t@R1,\t_y\n", "l r0, _cx\nand r0, #07h\nl er2, _x\nmov r0, r0\nsllc r3, r0\nsll r2, r0\nst _y, er2\n"},
  };
  check(cases, std::size(cases));
}

// A word count of 16 goes 16, 9, 2 in steps of 7, then the final pair shifts by 2. A count of 0
// goes straight to that pair, so it needs no test of its own.
TEST_F(Selection, ShiftsByVariableCountsForSpeed) {
  const Case cases[] = {
      {"a word by steps of 7", "\tlshifti\t_x,\t_cx,\t_y\n", "l er0, _x\nl r2, _cx\n_$M1 :\ncmp r2, #07h\nble _$M2\nsllc r1, #07h\nsll r0, #07h\nadd r2, #-7\nbne _$M1\n_$M2 :\nsllc r1, r2\nsll r0, r2\nst _y, er0\n"},
      {"a byte checked against 7", "\tarshiftc\t_cx,\t_cy,\t_cz\n", "l r0, _cx\nl r1, _cy\ncmp r1, #07h\nbgt _$M1\nsra r0, r1\nbal _$M2\n_$M1 :\nsra r0, #07h\n_$M2 :\nst _cz, r0\n"},
  };
  // The word case has the same input as the first case of ShiftsByVariableCounts; only the
  // switches passed here select the other expected text.
  check(cases, std::size(cases), yorva_test::kSpeedSwitches);
}

}  // namespace
