// Complement, logical not and negation, alone and in chains, on every width.
#include "SelectionCases.h"

namespace {

using yorva_test::Case;
using yorva_test::Selection;

TEST_F(Selection, UnaryOperators) {
  const Case cases[] = {
      {"a char complemented", "\tbnotc\t_cx,\t_cy\n", "l r0, _cx\nxor r0, #0ffh\nst _cy, r0\n"},
      {"two complements of a char are a copy", "\tbnotc\t_cx,\t@R1\n\tbnotc\t@R1,\t_cy\n", "l r0, _cx\nst _cy, r0\n"},
      {"a long complemented", "\tbnotl\t_lx,\t_ly\n", "l er0, _lx\nl er2, _lx+02h\nxor r0, #0ffh\nxor r1, #0ffh\nxor r2, #0ffh\nxor r3, #0ffh\nst _ly, er0\nst _ly+02h, er2\n"},
      {"a char negated", "\tnegc\t_cx,\t_cy\n", "l r0, _cx\nneg r0\nst _cy, r0\n"},
      {"three negations of an int are one", "\tnegi\t_x,\t@R1\n\tnegi\t@R1,\t@R2\n\tnegi\t@R2,\t_y\n", "mov er0, #00h\nl er2, _x\nsub r0, r2\nsubc r1, r3\nst _y, er0\n"},
      {"a long negated", "\tnegl\t_lx,\t_ly\n", "l er4, _lx\nl er6, _lx+02h\nmov er0, #00h\nsub r0, r4\nsubc r1, r5\nmov er2, #00h\nsubc r2, r6\nsubc r3, r7\nst _ly, er0\nst _ly+02h, er2\n"},
      {"one logical not of an int", "\tlnoti\t_x,\t_cy\n", "l er0, _x\nmov r0, psw\nsrl r0, #06h\nand r0, #01h\nst _cy, r0\n"},
      {"two logical nots of an int", "\tlnoti\t_x,\t@R1\n\tlnotb\t@R1,\t_cy\n", "mov r0, #00h\nl er2, _x\nbeq _$M1\nmov r0, #01h\n_$M1 :\nst _cy, r0\n"},
      {"a logical not of a long", "\tlnotl\t_lx,\t_cy\n", "mov r0, #00h\nl er2, _lx\nbne _$M1\nl er2, _lx+02h\nbne _$M1\nmov r0, #01h\n_$M1 :\nst _cy, r0\n"},
      {"a logical not of the long 0 is 1", "\tlnotl\t#00h,\t_cy\n", "mov r0, #01h\nst _cy, r0\n"},
      {"two logical nots of the long 0 are 0", "\tlnotl\t#00h,\t@R1\n\tlnotb\t@R1,\t_cy\n", "mov r0, #00h\nst _cy, r0\n"},
      {"a double negated stays on the stack", "\tnegd\t_dx,\t_dy\n", "l er0, _dx+04h\nl er2, _dx+06h\npush xr0\nl er0, _dx\nl er2, _dx+02h\npush xr0\nbl routine 25\npop xr0\npop xr4\nl ea, #OFFSET _dy\nst [ea+], xr0\nst [ea], xr4\n"},
      {"a float negated", "\tnegf\t_fx,\t_fy\n", "l er0, _fx\nl er2, _fx+02h\npush xr0\nbl routine 15\npop xr0\nst _fy, er0\nst _fy+02h, er2\n"},
      {"a logical not of a float", "\tlnotf\t_fx,\t_cy\n", "l er0, _fx\nl er2, _fx+02h\npush xr0\nbl routine 16\nadd sp, #04h\nmov r0, r0\nst _cy, r0\n"},
      {"an int complemented in place", "\tbnoti\t_x,\t_x\n", "l er0, _x\nxor r0, #0ffh\nxor r1, #0ffh\nst _x, er0\n"},
      {"a long negated in place", "\tnegl\t_lx,\t_lx\n", "l er4, _lx\nl er6, _lx+02h\nmov er0, #00h\nsub r0, r4\nsubc r1, r5\nmov er2, #00h\nsubc r2, r6\nsubc r3, r7\nst _lx, er0\nst _lx+02h, er2\n"},
  };
  check(cases, std::size(cases));
}

}  // namespace
