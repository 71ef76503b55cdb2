// Program loads into the code memory object's image and their download, driven as a
// loader drives them: LoadBlock per record, SendLoadedData with the loading box open,
// then the report of the skipped ranges.
#include <gtest/gtest.h>

#include <functional>

#include "CodeMemoryBench.h"
#include "resources/VexoStrings.h"
#include "shell/ProgressBoxes.h"

namespace {

using Pairs = std::vector<std::pair<DWORD, DWORD>>;

void load(CCodeMemoryAccess& mem, DWORD first, DWORD count, BYTE value = 0x11) {
  std::vector<CCodeByteCell> cells(count, CCodeByteCell(value, 4));
  mem.LoadBlock(CCodeAddress(first), count, cells.data());
}

struct Case {
  const char* name;
  CodeMemorySetup setup;
  std::function<void(CodeMemoryBench&)> check;
};

CodeMemorySetup blocks1920() {
  CodeMemorySetup s;
  s.readBlock = s.writeBlock = 1920;
  return s;
}

const Case kCases[] = {
    {"a CROM range is skipped and reported once",
     [] {
       CodeMemorySetup s;
       s.map = {{0, 0xFF, 4}, {0x100, 0x1FF, MAP_CROM}, {0x200, 0xFFFF, 4}};
       return s;
     }(),
     [](CodeMemoryBench& b) {
       load(b.mem, 0x80, 0x200);
       load(b.mem, 0x150, 0x10);
       LoadingBox box;
       EXPECT_TRUE(b.mem.SendLoadedData(0x200));
       EXPECT_EQ(Pieces(b.heard("mem_wr")), (Pairs{{0x80, 0x80}, {0x200, 0x80}}));
       CString text = "before";
       b.mem.GetSkippedRangesText(text);
       EXPECT_EQ(text.str(), "00H:0100H - 00H:01FFH\n");
       b.mem.GetSkippedRangesText(text);
       EXPECT_EQ(text.str(), "00H:0100H - 00H:01FFH\n") << "an empty list leaves the text";
     }},
    {"2000 bytes go in pieces of half the write block", blocks1920(),
     [](CodeMemoryBench& b) {
       load(b.mem, 0, 2000);
       EXPECT_TRUE(b.mem.SendLoadedData(2000));
       EXPECT_EQ(Pieces(b.heard("mem_wr")), (Pairs{{0, 960}, {960, 960}, {1920, 80}}));
       EXPECT_EQ(b.at(1999), 0x11);
     }},
    {"Stop answered Cancel goes on", blocks1920(),
     [](CodeMemoryBench& b) {
       load(b.mem, 0, 2000);
       LoadingBox box;
       b.f.ui.PressStopAtPump(2);
       b.f.ui.QueueAnswer(IDCANCEL);
       EXPECT_TRUE(b.mem.SendLoadedData(2000));
       EXPECT_EQ(b.heard("mem_wr").size(), 3u);
       EXPECT_EQ(b.boxTexts(), std::vector<std::string>{b.text(IDS_CANCEL_QUESTION)});
     }},
    {"Stop answered OK ends the download, and the next one sends everything", blocks1920(),
     [](CodeMemoryBench& b) {
       load(b.mem, 0, 2000);
       LoadingBox box;
       b.f.ui.PressStopAtPump(2);
       b.f.ui.QueueAnswer(IDOK);
       EXPECT_FALSE(b.mem.SendLoadedData(2000));
       EXPECT_EQ(b.mem.m_wStatus, TARGET_COMM_FAILED);
       EXPECT_EQ(Pieces(b.heard("mem_wr")), (Pairs{{0, 960}}));
       EXPECT_TRUE(b.mem.SendLoadedData(2000));
       EXPECT_EQ(Pieces(b.heard("mem_wr")), (Pairs{{0, 960}, {0, 960}, {960, 960}, {1920, 80}}));
     }},
    {"a total of 0 leaves the percentage",
     {},
     [](CodeMemoryBench& b) {
       load(b.mem, 0, 100);
       LoadingBox box;
       EXPECT_TRUE(b.mem.SendLoadedData(0));
       EXPECT_EQ(PercentsShown(b), std::vector<std::string>{"0%"});
     }},
    {"the percentage stops at 100",
     [] {
       CodeMemorySetup s;
       s.map = {{0, 0xFF, MAP_CROM}, {0x100, 0xFFFF, 4}};
       s.writeBlock = 200;
       return s;
     }(),
     [](CodeMemoryBench& b) {
       load(b.mem, 0, 0x200);
       LoadingBox box;
       EXPECT_TRUE(b.mem.SendLoadedData(0x100));
       EXPECT_EQ(PercentsShown(b), (std::vector<std::string>{"0%", "100%"}));
     }},
    {"a load of no bytes changes nothing",
     {},
     [](CodeMemoryBench& b) {
       load(b.mem, 0x100, 0);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
       EXPECT_EQ(b.app().m_apImageBuffer[0], nullptr);
       EXPECT_EQ(b.mem.GetDirtyStart(), 0xFFFFu);
       EXPECT_EQ(b.mem.GetDirtyEnd(), 0u);
     }},
    {"the image is gone after a download",
     {},
     [](CodeMemoryBench& b) {
       load(b.mem, 0x100, 16);
       EXPECT_NE(b.app().m_apImageBuffer[0], nullptr);
       EXPECT_EQ(b.app().m_anImageOfSegment[0], 0);
       EXPECT_TRUE(b.mem.SendLoadedData(16));
       EXPECT_EQ(b.app().m_apImageBuffer[0], nullptr);
       EXPECT_EQ(b.app().m_anImageOfSegment[0], -1);
       EXPECT_TRUE(b.mem.SendLoadedData(16));
       EXPECT_EQ(b.heard("mem_wr").size(), 1u);
     }},
    {"a load outside the map is refused",
     [] {
       CodeMemorySetup s;
       s.map = {{0, 0x7FFF, 4}};
       return s;
     }(),
     [](CodeMemoryBench& b) {
       load(b.mem, 0x9000, 4);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OUTSIDE_MAP);
       EXPECT_EQ(b.boxTexts(), std::vector<std::string>{b.text(IDS_LOAD_INVALID_REGION)});
       EXPECT_EQ(b.app().m_apImageBuffer[0], nullptr);
     }},
    {"target bytes read into the image go back unchanged",
     {},
     [](CodeMemoryBench& b) {
       b.put(0x300, {0xA0, 0xA1, 0xA2});
       b.mem.ReadProgramRange(0x300, 3);
       load(b.mem, 0x300, 1, 0x55);
       load(b.mem, 0x302, 1, 0x66);
       b.put(0x300, {0, 0, 0});
       EXPECT_TRUE(b.mem.SendLoadedData(3));
       EXPECT_EQ(Pieces(b.heard("mem_wr")), (Pairs{{0x300, 3}}));
       EXPECT_EQ(b.at(0x300), 0x55);
       EXPECT_EQ(b.at(0x301), 0xA1);
       EXPECT_EQ(b.at(0x302), 0x66);
     }},
};

}  // namespace

TEST(CodeMemoryImage, LoadAndDownloadCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CodeMemoryBench b(c.setup);
    c.check(b);
  }
}
