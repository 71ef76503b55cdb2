// A stasm text inside a function is kept as a statement of its own, in its place among the
// function's statements, for code selection to turn into a stasm line record.
#include "../../../selection/tests/unit/YorvaFixture.h"

namespace {

using yorva_test::function_block;
using yorva_test::YorvaTest;

TEST_F(YorvaTest, AStasmTextInsideAFunctionIsAStatementInItsPlace) {
  yorva_test::RunResult r =
      read(function_block("\tstasm \"CLINEA 0000H 0001H 0003H 0001H 0010H\"\n\tmovi\t#01h,\t_x\n\tasasm \"CBLOCKEND 1 2 5\"\n"));
  ASSERT_EQ(r.dumps.size(), 1u);
  const std::string& d = r.dumps[0];
  const std::size_t first = d.find("CLINEA 0000H 0001H 0003H 0001H 0010H");
  const std::size_t move = d.find("-> _x");
  const std::size_t last = d.find("CBLOCKEND 1 2 5");
  ASSERT_NE(first, std::string::npos) << d;
  ASSERT_NE(last, std::string::npos) << d;
  EXPECT_LT(first, move);
  EXPECT_LT(move, last);
  EXPECT_EQ(r.status, 0);
}

}  // namespace
