// The operand trees that instruction lines build, seen through the function dump.
#include "YorvaFixture.h"

namespace {

using yorva_test::function_block;

class OperandTreesTest : public yorva_test::YorvaTest {};

TEST_F(OperandTreesTest, Scratch) {
  yorva_test::RunResult r = read("type\t\"J5TEST\"\n" + function_block(
      "\tmovi\t#5,\t_x\n\tmovi\t#5,\t_y\n\tmovc\t#5,\t_c\n\taddi\t#3,\t_a,\t@R1\n\taddi\t@R1,\t#4,\t_z\n"
      "\tdivi\t#10,\t#0,\t_q\n\tmovi\t_x,\t_w\n\tcmpi\t_w,\t#0\n\tjmpne\t_$L1\n\tcall\t_g\n_$L1 :\n"), {"/W3"});
  std::printf("%s\n", r.console.c_str());
  for (auto& d : r.dumps) std::printf("%s\n", d.c_str());
}

}  // namespace
