// Code selection of whole functions: intermediate lines read by the pass, the target list
// after selection and register binding.
#include "SelectionCases.h"

namespace {

using yorva_test::Case;
using yorva_test::Selection;

// Word immediates take -64..63; others go byte by byte with the carry.
TEST_F(Selection, AdditiveAndLogicalOperations) {
  const Case cases[] = {
      {"63 is one add", "\taddi\t_y,\t#3fh,\t_x\n", "l er0, _y\nadd er0, #03fh\nst _x, er0\n"},
      {"64 is two byte adds", "\taddi\t_y,\t#40h,\t_x\n", "l er0, _y\nadd r0, #040h\naddc r1, #00h\nst _x, er0\n"},
      {"-64 is one add", "\taddi\t_y,\t#0ffc0h,\t_x\n", "l er0, _y\nadd er0, #-64\nst _x, er0\n"},
      {"-65 is two byte adds", "\taddi\t_y,\t#0ffbfh,\t_x\n", "l er0, _y\nadd r0, #0bfh\naddc r1, #0ffh\nst _x, er0\n"},
      {"sub of a constant adds its negation", "\tsubi\t_y,\t#05h,\t_x\n", "l er0, _y\nadd er0, #-5\nst _x, er0\n"},
      {"a byte add takes the constant", "\taddc\t_cy,\t#05h,\t_cx\n", "l r0, _cy\nadd r0, #05h\nst _cx, r0\n"},
      {"a byte sub of memory loads it first", "\tsubc\t_cy,\t_cz,\t_cx\n", "l r0, _cy\nl r1, _cz\nsub r0, r1\nst _cx, r0\n"},
      {"a word sub goes by bytes", "\tsubi\t_y,\t_z,\t_x\n",
       "l er0, _y\nl er2, _z\nsub r0, r2\nsubc r1, r3\nst _x, er0\n"},
      {"a long add is one word add and two carries", "\tmovl\t_lz,\t@R1\n\taddl\t_ly,\t@R1,\t_lx\n",
       "l er0, _ly\nl er2, _ly+02h\nl er4, _lz\nl er6, _lz+02h\nadd er0, er4\naddc r2, r6\naddc r3, r7\n"
       "st _lx, er0\nst _lx+02h, er2\n"},
      {"a long and goes by bytes", "\tbandl\t_ly,\t_lz,\t_lx\n",
       "l er0, _ly\nl er2, _ly+02h\nl er4, _lz\nl er6, _lz+02h\nand r0, r4\nand r1, r5\nand r2, r6\nand r3, r7\n"
       "st _lx, er0\nst _lx+02h, er2\n"},
      {"a long add of a small constant", "\taddl\t_ly,\t#05h,\t_lx\n",
       "l er0, _ly\nl er2, _ly+02h\nadd er0, #05h\naddc r2, #00h\naddc r3, #00h\nst _lx, er0\nst _lx+02h, er2\n"},
      {"a constant folds into a symbol's address", "\taddi\t#_a,\t#0ah,\t_x\n",
       "mov r0, #BYTE1 OFFSET _a+0ah\nmov r1, #BYTE2 OFFSET _a+0ah\nst _x, er0\n"},
  };
  check(cases, std::size(cases));
}

// x op= mask on memory: one or two bits are set or cleared in place.
TEST_F(Selection, BitsOfMemorySetAndClearedInPlace) {
  const Case cases[] = {
      {"one bit set", "\tbori\t_x,\t#0400h,\t_x\n", "sb _x+01h, #02h\n"},
      {"two bits cleared", "\tbandi\t_x,\t#0fefeh,\t_x\n", "rb _x+01h, #00h\nrb _x, #00h\n"},
      {"three bits take the registers", "\tbori\t_x,\t#0111h,\t_x\n", "l er0, _x\nor r0, #011h\nor r1, #01h\nst _x, er0\n"},
      {"a byte", "\tborc\t_cx,\t#80h,\t_cx\n", "sb _cx, #07h\n"},
  };
  check(cases, std::size(cases));
}

// x = x + y and x = y + x take the in-place form (the second with its operands
// exchanged, so x is loaded first); x = y - x cannot.
TEST_F(Selection, InPlaceForms) {
  const Case cases[] = {
      {"x = x + y", "\taddi\t_x,\t_y,\t_x\n", "l er0, _x\nl er2, _y\nadd er0, er2\nst _x, er0\n"},
      {"x = y + x", "\taddi\t_y,\t_x,\t_x\n", "l er0, _x\nl er2, _y\nadd er0, er2\nst _x, er0\n"},
      {"x = y - x", "\tsubi\t_y,\t_x,\t_x\n", "l er0, _y\nl er2, _x\nsub r0, r2\nsubc r1, r3\nst _x, er0\n"},
      {"x = x - 100", "\tsubi\t_x,\t#64h,\t_x\n", "l er0, _x\nadd r0, #09ch\naddc r1, #0ffh\nst _x, er0\n"},
      // The loop counter's test after "i++": the sum is read from i, never added twice.
      {"x = x + 1, then x compared", "_$L1 :\n\taddi\t_x,\t#01h,\t@R1\n\tmovi\t@R1,\t_x\n\tcmpi\t_x,\t#06h\n\tjmpls\t_$L1\n",
       "_$L1 :\nl er0, _x\nadd er0, #01h\nst _x, er0\nl er0, _x\ncmp r0, #06h\ncmpc r1, #00h\nblts _$L1\n"},
  };
  check(cases, std::size(cases));
}

TEST_F(Selection, MovesAndZeroStores) {
  const Case cases[] = {
      {"a long goes through one 32-bit temporary", "\tmovl\t_y,\t_x\n",
       "l er0, _y\nl er2, _y+02h\nst _x, er0\nst _x+02h, er2\n"},
      {"a word into a frame slot", "\tmovi\t_y,\tl2\n\tmovi\tl2,\t_x\n",
       "l er0, _y\nst -2[fp], er0\nl er0, _y\nst _x, er0\n"},
      {"a byte", "\tmovc\t_cy,\t_cx\n", "l r0, _cy\nst _cx, r0\n"},
      {"a word cleared", "\tmovi\t#00h,\t_x\n", "mov er0, #00h\nst _x, er0\n"},
      {"a long cleared word by word", "\tmovl\t#00h,\t_lx\n", "mov er0, #00h\nst _lx, er0\nst _lx+02h, er0\n"},
      {"a byte cleared", "\tmovc\t#00h,\t_cx\n", "mov r0, #00h\nst _cx, r0\n"},
      {"a constant stored", "\tmovi\t#1234h,\t_x\n", "mov r0, #034h\nmov r1, #012h\nst _x, er0\n"},
  };
  check(cases, std::size(cases));
}

// Structures go word by word from their end in a loop: a symbol indexed by the counter,
// memory at a register through a copy of it that steps down with the counter; an odd last
// byte goes first. A constant block is stored through ea; a double is loaded whole into
// two 32-bit registers through ea before it is stored.
TEST_F(Selection, BlockAndDoubleMoves) {
  const Case cases[] = {
      {"10 bytes between symbols: counter 8", "\tsmov\t_s,\t_t,\t#0ah\n",
       "mov er0, #08h\n_$M1 :\nl er2, _s[er0]\nst _t[er0], er2\nadd er0, #0feh\nblt _$M1\n"},
      {"10 bytes between frame objects: three adds", "\tsmov\ta4,\ta14,\t#0ah\n",
       "mov er0, #08h\nmov er2, fp\nmov er4, fp\n_$M1 :\nl er6, 8[er2]\nst 18[er4], er6\nadd er2, #0feh\nadd er4, #0feh\n"
       "add er0, #0feh\nblt _$M1\n"},
      {"7 bytes: the last byte first", "\tsmov\t_s,\t_t,\t#07h\n",
       "l r0, _s+06h\nst _t+06h, r0\nmov er0, #04h\n_$M1 :\nl er2, _s[er0]\nst _t[er0], er2\nadd er0, #0feh\nblt _$M1\n"},
      {"a 6-byte constant block", "\tsmov\t#00h,\t_s,\t#06h\n",
       "mov er0, #00h\nmov er2, #03h\nl ea, #OFFSET _s\n_$M1 :\nst [ea+], er0\nadd er2, #-1\nbne _$M1\n"},
      {"a double", "\tmovd\t_dx,\t_dy\n",
       "l ea, #OFFSET _dx\nl xr0, [ea+]\nl xr4, [ea]\nl ea, #OFFSET _dy\nst [ea+], xr0\nst [ea], xr4\n"},
      {"a double constant by its words", "\tmovd\t#3ff0000000000000h,\t_dy\n",
       "mov er0, #00h\nmov er4, #00h\nmov er2, #00h\nmov r6, #0f0h\nmov r7, #03fh\nl ea, #OFFSET _dy\nst [ea+], xr0\n"
       "st [ea], xr4\n"},
  };
  check(cases, std::size(cases));
}

// Through a pointer: its value goes into a pointer register, on which the object lies;
// *p = *p + 1 takes the in-place form on the one indirection both sides share.
TEST_F(Selection, Indirection) {
  const Case cases[] = {
      {"a word read through a pointer", "\tmovi\t[_p],\t_x\n", "l bp, _p\nl er0, [bp]\nst _x, er0\n"},
      {"a word stored through a pointer", "\tmovi\t_x,\t[_p]\n", "l bp, _p\nl er0, _x\nst [bp], er0\n"},
      {"a byte read through a pointer", "\tmovc\t[_p],\t_cx\n", "l bp, _p\nl r0, [bp]\nst _cx, r0\n"},
      {"*p = *p + 1", "\taddi\t[_p],\t#01h,\t[_p]\n", "l bp, _p\nl er0, [bp]\nadd er0, #01h\nst [bp], er0\n"},
      {"through a register of the code", "\tmovi\t_p,\t@R1\n\tmovi\t[@R1],\t_x\n", "l bp, _p\nl er0, [bp]\nst _x, er0\n"},
  };
  check(cases, std::size(cases));
}

TEST_F(Selection, LabelsAndBranches) {
  const Case cases[] = {
      {"an unconditional jump is bal", "\tjmp\t_$L1\n_$L1 :\n", "bal _$L1\n_$L1 :\n"},
      {"a label defines its name", "_$L3 :\n\tmovc\t_cy,\t_cx\n\tjmp\t_$L3\n", "_$L3 :\nl r0, _cy\nst _cx, r0\nbal _$L3\n"},
  };
  // Branches to the next label reach selection only unoptimised: the optimiser drops them.
  check(cases, std::size(cases), yorva_test::kUnoptimisedSwitches);
}

// A variable assigned twice in a block: the second statement reads the first's value and
// still stores into the variable, not through memory.
TEST_F(Selection, AVariableAssignedTwiceIsStoredTwice) {
  EXPECT_EQ(select("\taddi\t_y,\t#40h,\t_x\n\tbori\t_x,\t#0400h,\t_x\n"),
            "l er0, _y\nadd r0, #040h\naddc r1, #00h\nst _x, er0\nmov er0, er0\nor r0, #00h\nor r1, #04h\nst _x, er0\n");
}

// A comparison and its jump: the bytes compared lowest first, or a sign test against zero.
TEST_F(Selection, CompareAndBranch) {
  const Case cases[] = {
      {"a signed char below 0 tests the sign", "\tcmpc\t_cx,\t#00h\n\tjmpls\t_$L1\n_$L1 :\n", "l r0, _cx\nbns _$L1\n_$L1 :\n"},
      {"a signed char at least 0", "\tcmpc\t_cx,\t#00h\n\tjmpges\t_$L1\n_$L1 :\n", "l r0, _cx\nbps _$L1\n_$L1 :\n"},
      {"a char equal to 5", "\tcmpc\t_cx,\t#05h\n\tjmpee\t_$L1\n_$L1 :\n", "l r0, _cx\ncmp r0, #05h\nbeq _$L1\n_$L1 :\n"},
      {"a long equal to 0 compares four bytes", "\tcmpl\t_lx,\t#00h\n\tjmpee\t_$L1\n_$L1 :\n",
       "l er0, _lx\nl er2, _lx+02h\ncmp r0, #00h\ncmpc r1, #00h\ncmpc r2, #00h\ncmpc r3, #00h\nbeq _$L1\n_$L1 :\n"},
      {"a word against a variable is one cmp", "\tcmpi\t_x,\t_y\n\tjmpl\t_$L1\n_$L1 :\n",
       "l er0, _x\nl er2, _y\ncmp er0, er2\nblt _$L1\n_$L1 :\n"},
      {"a word against a constant is cmp and cmpc", "\tcmpi\t_x,\t#1234h\n\tjmpgs\t_$L1\n_$L1 :\n",
       "l er0, _x\ncmp r0, #034h\ncmpc r1, #012h\nbgts _$L1\n_$L1 :\n"},
      {"a word not equal to 0", "\tcmpi\t_x,\t#00h\n\tjmpne\t_$L1\n_$L1 :\n", "l er0, _x\ncmp er0, #00h\nbne _$L1\n_$L1 :\n"},
      {"far addresses: offset words, then segment bytes", "\tcmpp\t_px,\t_py\n\tjmpl\t_$L1\n_$L1 :\n",
       "l er0, _px\nl r2, _px+02h\nl er4, _py\nl r3, _py+02h\ncmp er0, er4\ncmpc r2, r3\nblt _$L1\n_$L1 :\n"},
      {"a far address against 0: three bytes", "\tcmpp\t_px,\t#00h\n\tjmpee\t_$L1\n_$L1 :\n",
       "l er0, _px\nl r2, _px+02h\ncmp r0, #00h\ncmpc r1, #00h\ncmpc r2, #00h\nbeq _$L1\n_$L1 :\n"},
      {"a float less: blt on the flags of the routine", "\tcmpf\t_fx,\t_fy\n\tjmpls\t_$L1\n_$L1 :\n",
       "l er0, _fx\nl er2, _fx+02h\npush xr0\nl er0, _fy\nl er2, _fy+02h\npush xr0\nbl routine 17\nadd sp, #08h\nmov psw, r0\n"
       "blt _$L1\n_$L1 :\n"},
      {"a double drops 16 bytes", "\tcmpd\t_dx,\t_dy\n\tjmpge\t_$L1\n_$L1 :\n",
       "l er0, _dx+04h\nl er2, _dx+06h\npush xr0\nl er0, _dx\nl er2, _dx+02h\npush xr0\nl er0, _dy+04h\nl er2, _dy+06h\n"
       "push xr0\nl er0, _dy\nl er2, _dy+02h\npush xr0\nbl routine 27\nadd sp, #010h\nmov psw, r0\nbge _$L1\n_$L1 :\n"},
  };
  // Branches to the next label reach selection only unoptimised: the optimiser drops them.
  check(cases, std::size(cases), yorva_test::kUnoptimisedSwitches);
}

// The callee's first arguments travel in r0-r3 while they fit, in the order the callee
// takes them (the last listed first); the others are pushed, and the caller takes the
// pushed bytes back after the call.
TEST_F(Selection, CallsAndArguments) {
  const Case cases[] = {
      {"a byte in r0, then a word from the next even byte", "\tmovi\t_y,\tstack\n\tmovc\t_cx,\tstack\n\tcall\t_g\n",
       "l er2, _y\nl r0, _cx\nbl _g\n"},
      {"a long that no longer fits is pushed", "\tmovl\t_ly,\tstack\n\tmovc\t_cx,\tstack\n\tmovi\t_y,\tstack\n\tcall\t_g\n",
       "l er4, _ly\nl er6, _ly+02h\npush xr4\nl r2, _cx\nl er0, _y\nbl _g\nadd sp, #04h\n"},
      {"a long alone takes xr0", "\tmovl\t_ly,\tstack\n\tcall\t_g\n", "l er0, _ly\nl er2, _ly+02h\nbl _g\n"},
      {"a far pointer in er0 and r2", "\tmovp\t_fp,\tstack\n\tcall\t_g\n", "l er0, _fp\nl r2, _fp+02h\nbl _g\n"},
      {"callnr pushes every argument, a byte taking a word", "\tmovi\t_y,\tstack\n\tmovc\t_cx,\tstack\n\tcallnr\t_g\n",
       "l er0, _y\npush er0\nl r0, _cx\npush r0\nbl _g\nadd sp, #04h\n"},
      {"a pushed far pointer: its segment byte, then its offset", "\tmovp\t_fp,\tstack\n\tcallnr\t_g\n",
       "l r0, _fp+02h\npush r0\nl er0, _fp\npush er0\nbl _g\nadd sp, #04h\n"},
      {"a 5-byte structure: its last byte, then its words from the end", "\tsmov\t_s,\tstack,\t#05h\n\tcall\t_g\n",
       "l r0, _s+04h\npush r0\nmov er0, #02h\nmov r2, #BYTE1 OFFSET _s\nmov r3, #BYTE2 OFFSET _s\n_$M1 :\n"
       "l er4, 2[er2]\npush er4\nadd er2, #0feh\nadd er0, #0feh\nblt _$M1\nbl _g\nadd sp, #06h\n"},
      {"300 bytes taken back in steps of 126", "\tsmov\t_s,\tstack,\t#012ch\n\tcall\t_g\n",
       "mov r0, #02ah\nmov r1, #01h\nmov r2, #BYTE1 OFFSET _s\nmov r3, #BYTE2 OFFSET _s\n_$M1 :\nl er4, 298[er2]\npush er4\n"
       "add er2, #0feh\nadd er0, #0feh\nblt _$M1\nbl _g\nadd sp, #07eh\nadd sp, #07eh\nadd sp, #030h\n"},
      {"a software-interrupt function is called with swi", "\tswi\t_vct20$h\n\tcall\t__vctx\n\tcall\t__vcx\n",
       "swi _vct20$h\nswi __vctx\nbl __vcx\n"},
  };
  check(cases, std::size(cases));
}

// Floats add and subtract through their routines (13 fadd, 14 fsub): both operands pushed,
// the first first, 4 bytes taken back and the result popped. x - c arrives as x + (-c).
// Doubles (23 dadd, 24 dsub) go by halves, the high half first; the result stays on the
// stack for what takes it: a move pops it, a further operation takes it as pushed.
TEST_F(Selection, FloatArithmetic) {
  const Case cases[] = {
      {"an add", "\taddf\t_fx,\t_fy,\t_fz\n",
       "l er0, _fx\nl er2, _fx+02h\npush xr0\nl er0, _fy\nl er2, _fy+02h\npush xr0\nbl routine 13\nadd sp, #04h\npop xr0\n"
       "st _fz, er0\nst _fz+02h, er2\n"},
      {"a subtraction of two variables", "\tsubf\t_fx,\t_fy,\t_fz\n",
       "l er0, _fx\nl er2, _fx+02h\npush xr0\nl er0, _fy\nl er2, _fy+02h\npush xr0\nbl routine 14\nadd sp, #04h\npop xr0\n"
       "st _fz, er0\nst _fz+02h, er2\n"},
      {"1.0 subtracted is -1.0 added", "\tsubf\t_fx,\t#3f800000h,\t_fz\n",
       "l er0, _fx\nl er2, _fx+02h\npush xr0\nmov er0, #00h\nmov r2, #080h\nmov r3, #0bfh\npush xr0\nbl routine 13\n"
       "add sp, #04h\npop xr0\nst _fz, er0\nst _fz+02h, er2\n"},
      {"a double sum moved", "\taddd\t_dx,\t_dy,\t_dz\n",
       "l er0, _dx+04h\nl er2, _dx+06h\npush xr0\nl er0, _dx\nl er2, _dx+02h\npush xr0\nl er0, _dy+04h\nl er2, _dy+06h\n"
       "push xr0\nl er0, _dy\nl er2, _dy+02h\npush xr0\nbl routine 23\nadd sp, #08h\npop xr0\npop xr4\n"
       "l ea, #OFFSET _dz\nst [ea+], xr0\nst [ea], xr4\n"},
      {"(x + y) - w keeps the sum on the stack", "\taddd\t_dx,\t_dy,\t@R1\n\tsubd\t@R1,\t_dw,\t_dz\n",
       "l er0, _dx+04h\nl er2, _dx+06h\npush xr0\nl er0, _dx\nl er2, _dx+02h\npush xr0\nl er0, _dy+04h\nl er2, _dy+06h\n"
       "push xr0\nl er0, _dy\nl er2, _dy+02h\npush xr0\nbl routine 23\nadd sp, #08h\nl er0, _dw+04h\nl er2, _dw+06h\n"
       "push xr0\nl er0, _dw\nl er2, _dw+02h\npush xr0\nbl routine 24\nadd sp, #08h\npop xr0\npop xr4\n"
       "l ea, #OFFSET _dz\nst [ea+], xr0\nst [ea], xr4\n"},
  };
  check(cases, std::size(cases));
}

// Conversions with floats and doubles go through their routines (20 fild, 35 fuld, 21 ftol,
// 22 ftod, 30 dild, 32 dtof, 31 dtol): a 4-byte result is popped, a double stays pushed.
TEST_F(Selection, FloatingConversions) {
  const Case cases[] = {
      {"a signed long to a float", "\tsclf\t_lx,\t_fz\n",
       "l er0, _lx\nl er2, _lx+02h\npush xr0\nbl routine 20\npop xr0\nst _fz, er0\nst _fz+02h, er2\n"},
      {"an unsigned long to a float", "\tclf\t_lx,\t_fz\n",
       "l er0, _lx\nl er2, _lx+02h\npush xr0\nbl routine 35\npop xr0\nst _fz, er0\nst _fz+02h, er2\n"},
      {"a float to a long", "\tcfl\t_fx,\t_lz\n",
       "l er0, _fx\nl er2, _fx+02h\npush xr0\nbl routine 21\npop xr0\nst _lz, er0\nst _lz+02h, er2\n"},
      {"a float to a double, moved", "\tcfd\t_fx,\t_dz\n",
       "l er0, _fx\nl er2, _fx+02h\npush xr0\nbl routine 22\npop xr0\npop xr4\nl ea, #OFFSET _dz\nst [ea+], xr0\nst [ea], xr4\n"},
      {"a signed long to a double", "\tscld\t_lx,\t_dz\n",
       "l er0, _lx\nl er2, _lx+02h\npush xr0\nbl routine 30\npop xr0\npop xr4\nl ea, #OFFSET _dz\nst [ea+], xr0\nst [ea], xr4\n"},
      {"a double to a float drops 4 bytes", "\tcdf\t_dx,\t_fz\n",
       "l er0, _dx+04h\nl er2, _dx+06h\npush xr0\nl er0, _dx\nl er2, _dx+02h\npush xr0\nbl routine 32\nadd sp, #04h\n"
       "pop xr0\nst _fz, er0\nst _fz+02h, er2\n"},
      {"a converted double added where it lies", "\tcfd\t_fx,\t@R1\n\taddd\t@R1,\t_dy,\t_dz\n",
       "l er0, _fx\nl er2, _fx+02h\npush xr0\nbl routine 22\nl er0, _dy+04h\nl er2, _dy+06h\npush xr0\nl er0, _dy\n"
       "l er2, _dy+02h\npush xr0\nbl routine 23\nadd sp, #08h\npop xr0\npop xr4\nl ea, #OFFSET _dz\nst [ea+], xr0\n"
       "st [ea], xr4\n"},
  };
  check(cases, std::size(cases));
}

// The core multiplies bytes ("mul") and divides a word by a byte ("div", unsigned); the
// rest calls routines (2 cmod, 3 cdiv, 4 imul, 6 idiv, 7 uimul, 10 lmul, 12 ulmod, 28 dmul):
// bytes in r0 and r1, words in er0 and er2, longs pushed, doubles pushed by halves.
TEST_F(Selection, MultiplicationAndDivision) {
  const Case cases[] = {
      {"an int product", "\tmuli\t_x,\t_y,\t_z\n", "l er0, _x\nl er2, _y\nbl routine 4\nmov er0, er0\nst _z, er0\n"},
      {"an unsigned int product", "\tumuli\t_x,\t_y,\t_z\n", "l er0, _x\nl er2, _y\nbl routine 7\nmov er0, er0\nst _z, er0\n"},
      {"a char product by mul", "\tmulc\t_cx,\t_cy,\t_cz\n", "l r0, _cx\nl r2, _cy\nmul er0, r2\nmov r0, r0\nst _cz, r0\n"},
      {"a long product on the stack", "\tmull\t_lx,\t_ly,\t_lz\n",
       "l er0, _lx\nl er2, _lx+02h\npush xr0\nl er0, _ly\nl er2, _ly+02h\npush xr0\nbl routine 10\nadd sp, #04h\npop xr0\n"
       "st _lz, er0\nst _lz+02h, er2\n"},
      {"a double product", "\tmuld\t_dx,\t_dy,\t_dz\n",
       "l er0, _dx+04h\nl er2, _dx+06h\npush xr0\nl er0, _dx\nl er2, _dx+02h\npush xr0\nl er0, _dy+04h\nl er2, _dy+06h\n"
       "push xr0\nl er0, _dy\nl er2, _dy+02h\npush xr0\nbl routine 28\nadd sp, #08h\npop xr0\npop xr4\n"
       "l ea, #OFFSET _dz\nst [ea+], xr0\nst [ea], xr4\n"},
      {"a signed char quotient by its routine", "\tdivc\t_cx,\t_cy,\t_cz\n", "l r0, _cx\nl r1, _cy\nbl routine 3\nmov r0, r0\nst _cz, r0\n"},
      {"an unsigned char quotient by div", "\tudivc\t_cx,\t_cy,\t_cz\n",
       "mov r1, #00h\nl r0, _cx\nl r2, _cy\ndiv er0, r2\nmov r0, r0\nst _cz, r0\n"},
      {"an unsigned char remainder is div's byte", "\tumodc\t_cx,\t_cy,\t_cz\n",
       "mov r1, #00h\nl r0, _cx\nl r2, _cy\ndiv er0, r2\nmov r2, r2\nst _cz, r2\n"},
      {"a signed char remainder by its routine", "\tmodc\t_cx,\t_cy,\t_cz\n", "l r0, _cx\nl r1, _cy\nbl routine 2\nmov r0, r0\nst _cz, r0\n"},
      {"an int quotient by its routine", "\tdivi\t_x,\t_y,\t_z\n", "l er0, _x\nl er2, _y\nbl routine 6\nmov er0, er0\nst _z, er0\n"},
      {"an unsigned long remainder", "\tumodl\t_lx,\t_ly,\t_lz\n",
       "l er0, _lx\nl er2, _lx+02h\npush xr0\nl er0, _ly\nl er2, _ly+02h\npush xr0\nbl routine 12\nadd sp, #04h\npop xr0\n"
       "st _lz, er0\nst _lz+02h, er2\n"},
  };
  check(cases, std::size(cases));
}

// A relation's value is a byte of 1 or 0: set, then a branch skips the other value; an
// unsigned byte relation is the compare's carry, far addresses compare unsigned, floats
// and doubles branch on the flags their routine returns.
TEST_F(Selection, RelationalValues) {
  const Case cases[] = {
      {"an unsigned byte lt: no branch", "\tltc\t_cx,\t_cy,\t_b\n",
       "l r0, _cx\nl r1, _cy\ncmp r0, r1\nsubc r0, r0\nneg r0\nst _b, r0\n"},
      {"an unsigned byte le compares the other way and adds 1", "\tlec\t_cx,\t_cy,\t_b\n",
       "l r0, _cx\nl r1, _cy\ncmp r1, r0\nsubc r0, r0\nadd r0, #01h\nst _b, r0\n"},
      {"a signed byte lt skips with bges", "\tltcs\t_cx,\t_cy,\t_b\n",
       "l r1, _cx\nl r2, _cy\nmov r0, #00h\ncmp r1, r2\nbges _$M1\nmov r0, #01h\n_$M1 :\nst _b, r0\n"},
      {"a word ne 0 is the or of its bytes", "\tnei\t_x,\t#00h,\t_b\n",
       "mov r0, #01h\nl er2, _x\nor r2, r3\nbne _$M1\nmov r0, #00h\n_$M1 :\nst _b, r0\n"},
      {"a word ee", "\teei\t_x,\t_y,\t_b\n",
       "mov r0, #00h\nl er2, _x\nl er4, _y\ncmp er2, er4\nbne _$M1\nmov r0, #01h\n_$M1 :\nst _b, r0\n"},
      {"a signed word lt", "\tltis\t_x,\t_y,\t_b\n",
       "mov r0, #00h\nl er2, _x\nl er4, _y\ncmp er2, er4\nbges _$M1\nmov r0, #01h\n_$M1 :\nst _b, r0\n"},
      {"a long ee 0 combines its bytes, then one branch", "\teel\t_lx,\t#00h,\t_b\n",
       "mov r0, #01h\nl er4, _lx\nl er6, _lx+02h\nor r4, r5\nor r4, r6\nor r4, r7\nbeq _$M1\nmov r0, #00h\n_$M1 :\nst _b, r0\n"},
      {"a long ne 0 branches after each byte", "\tnel\t_lx,\t#00h,\t_b\n",
       "mov r0, #01h\nl er4, _lx\nl er6, _lx+02h\nor r4, r5\nbne _$M1\nor r4, r6\nbne _$M1\nor r4, r7\nbne _$M1\n"
       "mov r0, #00h\n_$M1 :\nst _b, r0\n"},
      {"a signed long lt", "\tltls\t_lx,\t_ly,\t_b\n",
       "mov r0, #01h\nl er4, _lx\nl er6, _lx+02h\nl er8, _ly\nl er10, _ly+02h\ncmp er4, er8\ncmpc r6, r10\ncmpc r7, r11\n"
       "blts _$M1\nmov r0, #00h\n_$M1 :\nst _b, r0\n"},
      {"far addresses: offsets, then segments, unsigned", "\tltp\t_px,\t_py,\t_b\n",
       "mov r0, #00h\nl er2, _px\nl er4, _py\nl r1, _px+02h\nl r6, _py+02h\ncmp r2, r4\ncmpc r3, r5\ncmpc r1, r6\n"
       "bge _$M1\nmov r0, #01h\n_$M1 :\nst _b, r0\n"},
      {"a far address ee 0: its segment, then its offset", "\teep\t_px,\t#00h,\t_b\n",
       "mov r0, #00h\nl r1, _px+02h\nbne _$M1\nl er2, _px\nbne _$M1\nmov r0, #01h\n_$M1 :\nst _b, r0\n"},
      {"a float lt branches with blt on the routine's flags", "\tltf\t_fx,\t_fy,\t_b\n",
       "l er0, _fx\nl er2, _fx+02h\npush xr0\nl er0, _fy\nl er2, _fy+02h\npush xr0\nbl routine 17\nadd sp, #08h\n"
       "mov r1, #01h\nmov psw, r0\nblt _$M1\nmov r1, #00h\n_$M1 :\nst _b, r1\n"},
      {"a double pushes its high half first", "\tged\t_dx,\t_dy,\t_b\n",
       "l er0, _dx+04h\nl er2, _dx+06h\npush xr0\nl er0, _dx\nl er2, _dx+02h\npush xr0\nl er0, _dy+04h\nl er2, _dy+06h\n"
       "push xr0\nl er0, _dy\nl er2, _dy+02h\npush xr0\nbl routine 27\nadd sp, #010h\nmov r1, #01h\nmov psw, r0\nbge _$M1\n"
       "mov r1, #00h\n_$M1 :\nst _b, r1\n"},
  };
  check(cases, std::size(cases));
}

// ____DI and ____EI are the instructions themselves unless /Za asks for strict calls.
TEST_F(Selection, InterruptControlNames) {
  const std::string lines = "\tcall\t____DI\n\tcall\t____EI\n";
  EXPECT_EQ(select(lines), "di\nei\n");
  EXPECT_EQ(select(lines, {"/Za"}), "bl ____DI\nbl ____EI\n");
}

}  // namespace
