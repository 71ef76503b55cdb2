// Fill, copy and search of code memory on the emulator, read off the scripted
// emulator's memory and command log.
#include <gtest/gtest.h>

#include <functional>

#include "CodeMemoryBench.h"
#include "resources/VexoStrings.h"

namespace {

using Pairs = std::vector<std::pair<DWORD, DWORD>>;

struct Case {
  const char* name;
  CodeMemorySetup setup;
  std::function<void(CodeMemoryBench&)> check;
};

CodeMemorySetup codeCromCode() {
  CodeMemorySetup s;
  s.map = {{0, 0xFF, 4}, {0x100, 0x1FF, MAP_CROM}, {0x200, 0xFFFF, 4}};
  return s;
}

const Case kCases[] = {
    {"a fill over code, CROM and code starts two fills", codeCromCode(),
     [](CodeMemoryBench& b) {
       b.mem.Seek(CCodeAddress(0x80)).Fill(CCodeByteCell(0xAA, 4), 0x200);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
       EXPECT_EQ(Pieces(b.heard("memfl_strt")), (Pairs{{0x80, 0xFF}, {0x200, 0x27F}}));
       EXPECT_EQ(b.at(0x150), 0);
       CCodeAddress here;
       b.mem.GetAddress(here);
       EXPECT_EQ(here.GetLinear(), 0x27Fu);
     }},
    {"a word fill from an odd address starts at the even one below",
     {},
     [](CodeMemoryBench& b) {
       b.mem.Seek(CCodeAddress(0x101)).FillWord(CMemWord(0x1234, 4), 3);
       const std::vector<FakeMemoryCommand> fills = b.heard("memfl_strt");
       ASSERT_EQ(fills.size(), 1u);
       EXPECT_EQ(fills[0].unit, FILL_WORDS);
       EXPECT_EQ(Pieces(fills), (Pairs{{0x100, 0x103}}));
       EXPECT_EQ(b.at(0x100), 0x34);
       EXPECT_EQ(b.at(0x103), 0x12);
     }},
    {"a fill ending at the segment's last byte reports the end; a whole fill never", codeCromCode(),
     [](CodeMemoryBench& b) {
       b.mem.FillRange(CCodeAddress(0xFF00), CCodeAddress(0xFFFF), CCodeByteCell(1, 4));
       EXPECT_EQ(b.mem.m_wStatus, TARGET_END);
       b.mem.FillAll(CCodeByteCell(2, 4));
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
       EXPECT_EQ(Pieces(b.heard("memfl_strt")), (Pairs{{0xFF00, 0xFFFF}, {0, 0xFF}, {0x200, 0xFFFF}}));
     }},
    {"the fill is polled until the emulator reports it done",
     {},
     [](CodeMemoryBench& b) {
       b.target().pollsUntilDone = 3;
       b.mem.Seek(CCodeAddress(0)).Fill(CCodeByteCell(1, 4), 16);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
       EXPECT_EQ(b.heard("memfl_chk").size(), 3u);
       EXPECT_EQ(b.f.ui.NowMs(), 3u * kFillPollMs);
       EXPECT_EQ(b.f.ui.Pumps(), 3) << "the windows are kept alive between polls";
     }},
    {"a fill never reported done times out",
     {},
     [](CodeMemoryBench& b) {
       b.target().pollsUntilDone = 1000000;
       b.mem.Seek(CCodeAddress(0)).Fill(CCodeByteCell(1, 4), 16);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_COMM_FAILED);
       EXPECT_EQ(b.heard("memfl_chk").size(), static_cast<std::size_t>(kFillTimeLimitMs / kFillPollMs));
       EXPECT_EQ(b.boxTexts(), std::vector<std::string>{b.text(IDS_COMM_TIMEOUT_ERROR)});
     }},
    {"without the target a fill does nothing",
     [] {
       CodeMemorySetup s;
       s.debugMode = 1;
       return s;
     }(),
     [](CodeMemoryBench& b) {
       b.mem.Seek(CCodeAddress(0)).Fill(CCodeByteCell(1, 4), 16).FillAll(CCodeByteCell(1, 4));
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
       EXPECT_TRUE(b.target().log.empty());
     }},
    {"clear fills every writable range with zeros", codeCromCode(),
     [](CodeMemoryBench& b) {
       b.put(0xFFFF, {7});
       ApplyCodeMemManipulator(b.mem, CodeMemClear);
       EXPECT_EQ(Pieces(b.heard("memfl_strt")), (Pairs{{0, 0xFF}, {0x200, 0xFFFF}}));
       EXPECT_EQ(b.at(0xFFFF), 0);
     }},
    {"an overlapping copy gives the source's old bytes",
     [] {
       CodeMemorySetup s;
       s.writeBlock = 8;
       return s;
     }(),
     [](CodeMemoryBench& b) {
       b.put(0x100, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
       b.mem.Copy(CCodeAddress(0x100), CCodeAddress(0x104), 12);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
       for (DWORD i = 0; i < 12; ++i) EXPECT_EQ(b.at(0x104 + i), i) << i;
       // Pieces of half the write block; every read before the first write.
       EXPECT_EQ(Pieces(b.heard("mem_rd")), (Pairs{{0x100, 4}, {0x104, 4}, {0x108, 4}}));
       EXPECT_EQ(b.target().log[3].name, "mem_wr");
     }},
    {"a copy skips what it may not read or write", codeCromCode(),
     [](CodeMemoryBench& b) {
       b.put(0x1F0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
       b.mem.Copy(CCodeAddress(0x1F0), CCodeAddress(0xF0), 0x20);
       EXPECT_EQ(b.at(0xF0), 1) << "CROM may be read";
       EXPECT_EQ(b.at(0x100), 0) << "but not written";
     }},
    {"a search finds the match past a false first byte",
     {},
     [](CodeMemoryBench& b) {
       b.put(0x10, {'A', 'X'});
       b.put(0x20, {'A', 'B'});
       const std::vector<CCodeByteCell> ab = PatternCells({'A', 'B'});
       b.mem.Search(ab.data(), 2, 0);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
       CCodeAddress here;
       b.mem.GetAddress(here);
       EXPECT_EQ(here.GetLinear(), 0x20u);
       b.mem.Seek(CCodeAddress(0x30)).Search(ab.data(), 2, 2);
       b.mem.GetAddress(here);
       EXPECT_EQ(here.GetLinear(), 0x20u) << "backward from the current address";
       const std::vector<CCodeByteCell> none = PatternCells({'Q', 'Q'});
       b.mem.Search(none.data(), 2, 0);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_COMM_FAILED);
     }},
    {"a pattern may end on the area's last byte",
     {},
     [](CodeMemoryBench& b) {
       b.put(0xFFFE, {'Y', 'Z'});
       const std::vector<CCodeByteCell> yz = PatternCells({'Y', 'Z'});
       b.mem.Search(yz.data(), 2, 0);
       CCodeAddress here;
       b.mem.GetAddress(here);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
       EXPECT_EQ(here.GetLinear(), 0xFFFEu);
     }},
};

}  // namespace

TEST(CodeMemoryFill, FillCopyAndSearchCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CodeMemoryBench b(c.setup);
    c.check(b);
  }
}
