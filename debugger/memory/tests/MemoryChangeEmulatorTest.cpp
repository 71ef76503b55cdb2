// The code change dialog behind the scripted emulator: one word over a range of odd
// length is the emulator's own fill; under the emulator named "Belvoran" the word is
// written again and again, and never past the end address.
#include <gtest/gtest.h>

#include <string>

#include "CodeMemoryBench.h"
#include "memory/MemoryChangeDialogs.h"
#include "target/AnlyExpVexo.h"

TEST(MemoryChangeDialogs, AWordOverAnOddRangeOnTheEmulators) {
  struct Case {
    const char* ice;
    const char* start;
    std::vector<BYTE> image;  // 0FEH to 107H
  };
  const Case cases[] = {
      {"", "100H", {0xEE, 0xEE, 0x34, 0x12, 0x34, 0x12, 0x34, 0xEE, 0xEE, 0xEE}},
      {"Belvoran", "100H", {0xEE, 0xEE, 0x34, 0x12, 0x34, 0x12, 0x34, 0xEE, 0xEE, 0xEE}},
      // A start inside a word: its high byte alone, as the fill lays the words.
      {"", "101H", {0xEE, 0xEE, 0xEE, 0x12, 0x34, 0x12, 0x34, 0xEE, 0xEE, 0xEE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ice) + " " + c.start);
    CodeMemoryBench b;
    CAnlyExpVexo evaluator(&b.app().m_DbgInfo);
    g_pAnlyExp = &evaluator;
    b.app().m_pCodeMem = &b.mem;
    b.app().m_strIceName = c.ice;
    b.put(0xFE, std::vector<BYTE>(10, 0xEE));
    CCodeChangeDialog dialog;
    EXPECT_TRUE(dialog.Accept(c.start, "104H", "1234H"));
    b.mem.FlushChanges();
    std::vector<BYTE> image;
    for (DWORD a = 0xFE; a < 0x108; ++a) image.push_back(b.at(a));
    EXPECT_EQ(image, c.image);
    EXPECT_TRUE(b.boxTexts().empty());
    b.app().m_pCodeMem = nullptr;
    g_pAnlyExp = nullptr;
  }
}
