// Address formation: pointer arithmetic folded into the operand of the object it reaches
// (a constant address read as direct memory is in the lit test: the dump names constants).
#include "SelectionCases.h"

namespace {

using yorva_test::Case;
using yorva_test::Selection;

TEST_F(Selection, AddressFormation) {
  const Case cases[] = {
      {"p + 3: the pointer register displaced by 3", "\taddi\t_p,\t#03h,\t@R1\n\tmovi\t[@R1],\t_x\n", "l bp, _p\nl er0, 3[bp]\nst _x, er0\n"},
      {"p - 40: displaced by -40", "\tsubi\t_p,\t#028h,\t@R1\n\tmovi\t[@R1],\t_x\n", "l er0, _p\nl er0, -40[er0]\nst _x, er0\n"},
      {"p + i + 3: one add, then the displacement", "\taddi\t_p,\t_i,\t@R1\n\taddi\t@R1,\t#03h,\t@R2\n\tmovi\t[@R2],\t_x\n", "l bp, _i\nl er0, _p\nadd bp, er0\nl er0, 3[bp]\nst _x, er0\n"},
      {"a[i]: the symbol indexed by i's register", "\taddi\t#_a,\t_i,\t@R1\n\tmovi\t[@R1],\t_x\n", "l er0, _i\nl er0, _a[er0]\nst _x, er0\n"},
      {"a[2]: the symbol and an offset", "\taddi\t#_a,\t#04h,\t@R1\n\tmovi\t[@R1],\t_x\n", "l er0, _a+04h\nst _x, er0\n"},
  };
  check(cases, std::size(cases));
}

}  // namespace
