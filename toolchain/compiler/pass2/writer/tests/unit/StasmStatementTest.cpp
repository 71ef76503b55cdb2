// A stasm text inside a function is kept as a statement of its own, in its place among the
// function's statements, for code selection to turn into a stasm line record.
#include <fstream>
#include <sstream>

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

// Each line that takes a string reads the one its own String made, however many strings
// the file holds: more than a table has items.
TEST_F(YorvaTest, EveryLineReadsItsOwnString) {
  std::string text = "type \"J5TEST\"\n";
  for (int i = 0; i < 70000; ++i) text += i % 2 ? "stasm \"\todd\"\n" : "stasm \"\teven\"\n";
  yorva_test::RunResult r = read(text + "stasm \"\tlast\"\n");
  EXPECT_EQ(r.status, 0) << r.console;
  std::ifstream assembly("x.asm");
  std::stringstream lines;
  lines << assembly.rdbuf();
  const std::string all = lines.str();
  std::string expected;
  for (int i = 0; i < 70000; ++i) expected += i % 2 ? "\todd\n" : "\teven\n";
  expected += "\tlast\n";
  EXPECT_NE(all.find(expected), std::string::npos) << all.substr(0, 400);
}

}  // namespace
