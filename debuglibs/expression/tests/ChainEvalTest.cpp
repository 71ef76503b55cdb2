// The evaluator over stores fed from an absolute file that the tool chain made.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "ChainProgram.h"
#include "DebugRecordLoader.h"
#include "EvalFixture.h"

TEST(ChainEval, CVariablesOfALinkedProgram) {
  char pattern[] = "/tmp/j5-chain-eval-XXXXXX";
  std::filesystem::path dir = ::mkdtemp(pattern);
  chainprogram::build(dir);
  QuarnJ5 store;
  std::string error;
  ASSERT_TRUE(loadDebugRecords((dir / "main.abs").string(), store, error)) << error;
  TableTarget target(&store);
  target.put(target.data, 0xEFFE, 0x1234, 2);
  ASSERT_EQ(target.ExpWatch("counter", 0x102, EXP_MODE_C), 1) << target.GetErrNo();
  EXPECT_EQ(target.GetWatch()->typeText, "int");
  EXPECT_EQ(target.GetWatch()->value, 0x1234u);
  EXPECT_EQ(target.GetWatch()->address, 0xEFFEu);
  ASSERT_EQ(target.ExpWatch("counter + 1", 0x102, EXP_MODE_C), 1) << target.GetErrNo();
  EXPECT_EQ(target.GetWatch()->value, 0x1235u);
  std::filesystem::remove_all(dir);
}
