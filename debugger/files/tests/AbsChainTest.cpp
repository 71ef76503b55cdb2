// A program assembled by Kasmo and linked by Trel loads as the tool chain wrote it: its
// bytes reach the target memory as Wyst's HEX file of the same absolute file has them,
// and its segment, communal and public symbols are in the assembler-level store.
#include <gtest/gtest.h>

#include "AbsFileFixture.h"

namespace {

const std::string kProgram = std::string(VEXO_ABS_PROGRAM_DIR) + "/prog";

TEST(AbsFileChain, AProgramOfTheToolChainLoadsAsWritten) {
  AbsFixture f;
  f.app->m_bHasExecutedMemory = 1;
  ASSERT_EQ(f.loadPath(kProgram + ".abs"), 1);
  EXPECT_EQ(f.messages(), "");
  std::map<DWORD, BYTE> expected = HexFileContent(kProgram + ".hex");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(f.code.target, expected);
  // The vectors are data words; the code segment's words are marked as loaded code.
  EXPECT_EQ(f.app->m_abLoadedCode[0], 0xFC);
  EXPECT_EQ(f.app->m_abLoadedCode[1], 0x03);
  EXPECT_EQ(f.symbol("PROGRAM", SYM_CLASS_SEGMENT | 0x1FFF), "0 0 4 10");
  EXPECT_EQ(f.symbol("VARS", SYM_CLASS_SEGMENT | 0x1FFF).substr(0, 2), "1 ");
  EXPECT_EQ(f.symbol("BUF", SYM_CLASS_COMMON | 0x1FFF).substr(0, 2), "1 ");
  EXPECT_EQ(f.symbol("START", SYM_CLASS_PUBLIC | 0x1FFF), "0 0 4 0");
  EXPECT_NE(f.symbol("COUNTER", SYM_CLASS_PUBLIC | 0x1FFF), "");
  EXPECT_EQ(f.symbol("_$$SP", 0xFFFF0000 | 0x1FFF), "");
  EXPECT_NE(f.app->m_DbgInfo.getUnitInfo("prog"), nullptr);
  EXPECT_EQ(g_strProgramName.str(), "prog");
}

}  // namespace
