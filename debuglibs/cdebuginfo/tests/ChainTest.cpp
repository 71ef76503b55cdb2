// The stores fed from an absolute file that the tool chain made.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "ChainProgram.h"
#include "DebugRecordLoader.h"
#include "quarn/QuarnJ5.h"

namespace fs = std::filesystem;

namespace {

class Chain : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/j5-chain-XXXXXX";
    dir = ::mkdtemp(pattern);
    chainprogram::build(dir);
    std::string error;
    ASSERT_TRUE(loadDebugRecords((dir / "main.abs").string(), store, error)) << error;
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
  QuarnJ5 store;
};

}  // namespace

TEST_F(Chain, LinesSymbolsAndVariablesOfALinkedProgram) {
  const DWORD mainAddress = 0x100;
  // The C lines: line 10 at the function's start, 11 after MOV ER0, #1 (one word).
  ASSERT_TRUE(store.findLine(mainAddress));
  EXPECT_EQ(store.getLine().fileName, "main.c");
  EXPECT_EQ(store.getLine().lineNo, 10u);
  ASSERT_TRUE(store.findLine(mainAddress + 2));
  EXPECT_EQ(store.getLine().lineNo, 11u);
  ASSERT_TRUE(store.findAddress("main", "main.c", 12));
  EXPECT_EQ(store.getAddress()->GetHead().startAdr, mainAddress + 6);

  // The linker filled the global's address from the public "_counter" (DATA, top down).
  ASSERT_TRUE(store.findGlobal("counter"));
  EXPECT_EQ(store.getVariableRecord().address, 0xEFFEu);
  ASSERT_TRUE(store.findLocal("sum", mainAddress + 2));
  EXPECT_EQ(store.getVariableRecord().address, 2u);
}
