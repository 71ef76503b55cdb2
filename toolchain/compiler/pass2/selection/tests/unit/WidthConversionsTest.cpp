// Width conversions: integers and pointers widened, narrowed and made far or long, and
// the conversions with floats and doubles of bytes and words through a long.
#include "SelectionCases.h"

namespace {

using yorva_test::Case;
using yorva_test::Selection;

TEST_F(Selection, WidthConversions) {
  const Case cases[] = {
      {"a byte sign-extended to 32 bits", "\tscbl\t_cx,\t_lx\n", "l r0, _cx\nextbw r1, r0\nmov r2, r1\nmov r3, r1\nst _lx, er0\nst _lx+02h, er2\n"},
      {"a byte zero-extended to 32 bits", "\tcbl\t_cx,\t_lx\n", "l r0, _cx\nmov r1, #00h\nmov er2, #00h\nst _lx, er0\nst _lx+02h, er2\n"},
      {"a byte sign-extended to a word", "\tscbw\t_cx,\t_x\n", "l r0, _cx\nextbw r1, r0\nst _x, er0\n"},
      {"a byte zero-extended to a word", "\tcbw\t_cx,\t_x\n", "l r0, _cx\nmov r1, #00h\nst _x, er0\n"},
      {"a word sign-extended to a long", "\tscwl\t_x,\t_lx\n", "l er0, _x\nmov r2, r1\nextbw r3, r2\nmov r2, r3\nst _lx, er0\nst _lx+02h, er2\n"},
      {"a word zero-extended to a long", "\tcwl\t_x,\t_lx\n", "l er0, _x\nmov er2, #00h\nst _lx, er0\nst _lx+02h, er2\n"},
      {"a long in memory narrowed to a char", "\tclb\t_lx,\t_cx\n", "l r0, _lx\nst _cx, r0\n"},
      {"a long in memory narrowed to a word", "\tclw\t_lx,\t_x\n", "l er0, _lx\nst _x, er0\n"},
      {"a near pointer made far", "\tcwp\t_x,\t_px\n", "l er0, _x\nmov er2, #00h\nst _px, er0\nst _px+02h, r2\n"},
      {"a far pointer made long", "\tcpl\t_px,\t_lx\n", "l er0, _px\nl r2, _px+02h\nmov r3, #00h\nst _lx, er0\nst _lx+02h, er2\n"},
      {"a long made a far pointer", "\tclp\t_lx,\t_px\n", "l er0, _lx\nl r2, _lx+02h\nst _px, er0\nst _px+02h, r2\n"},
      // The sum is stored whole too, so the optimiser leaves it a long.
      {"a sum narrowed in its register", "\taddl\t_lx,\t_ly,\t@R1\n\tmovl\t@R1,\t_lz\n\tclb\t@R1,\t_cx\n", "l er0, _lx\nl er2, _lx+02h\nl er4, _ly\nl er6, _ly+02h\nadd er0, er4\naddc r2, r6\naddc r3, r7\nst _lz, er0\nst _lz+02h, er2\nmov r0, r0\nst _cx, r0\n"},
      {"an int to a float", "\tscwf\t_x,\t_fx\n", "l er0, _x\nmov r2, r1\nextbw r3, r2\nmov r2, r3\nmov er4, er0\nmov er6, er2\npush xr4\nbl routine 20\npop xr0\nst _fx, er0\nst _fx+02h, er2\n"},
      {"an unsigned int to a float", "\tcwf\t_x,\t_fx\n", "l er0, _x\nmov er2, #00h\nmov er4, er0\nmov er6, er2\npush xr4\nbl routine 35\npop xr0\nst _fx, er0\nst _fx+02h, er2\n"},
      {"an int to a double", "\tscwd\t_x,\t_dx\n", "l er0, _x\nmov r2, r1\nextbw r3, r2\nmov r2, r3\nmov er0, er0\nmov er2, er2\npush xr0\nbl routine 30\npop xr0\npop xr4\nl ea, #OFFSET _dx\nst [ea+], xr0\nst [ea], xr4\n"},
      {"a float to an int", "\tcfw\t_fx,\t_x\n", "l er0, _fx\nl er2, _fx+02h\npush xr0\nbl routine 21\npop er0\nadd sp, #02h\nmov er0, er0\nst _x, er0\n"},
      {"a float to a char", "\tcfb\t_fx,\t_cx\n", "l er0, _fx\nl er2, _fx+02h\npush xr0\nbl routine 21\npop er0\nadd sp, #02h\nmov r0, r0\nst _cx, r0\n"},
  };
  check(cases, std::size(cases));
}

}  // namespace
