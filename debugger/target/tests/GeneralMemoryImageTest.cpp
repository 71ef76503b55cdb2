// Program loads into the general memory object's segment images and their download,
// driven as a loader drives them: LoadBlock per record, SendImages with the loading box
// open, then the load report; and the RAM-data and ICD block writes.
#include <gtest/gtest.h>

#include <functional>

#include "CodeMemoryBench.h"
#include "GeneralMemoryBench.h"
#include "resources/VexoStrings.h"

namespace {

using Pairs = std::vector<std::pair<DWORD, DWORD>>;
using Kinds = std::vector<std::pair<WORD, DWORD>>;

// Hands over one record of count equal cells. The cells are gone when this returns, so whatever
// SendImages sends later comes from what LoadBlock stored during the call.
void load(CGeneralMemoryAccess& mem, DWORD first, DWORD count, BYTE value = 0x11) {
  std::vector<CCodeByteCell> cells(count, CCodeByteCell(value, 4));
  mem.LoadBlock(CGeneralAddress(first), count, cells.data());
}

struct Case {
  const char* name;
  GeneralMemorySetup setup;
  std::function<void(GeneralMemoryBench&)> check;
};

// The area always reaches 0x3FFFF so that rows can load segments 1 to 3 and only the map decides
// what is refused. A small writeBlock splits a download into several writes, which the Stop rows
// need.
GeneralMemorySetup withMap(MapTriples map, DWORD writeBlock = 895) {
  GeneralMemorySetup s;
  s.map = std::move(map);
  s.writeBlock = writeBlock;
  s.areaEnd = 0x3FFFF;
  return s;
}

const Case kCases[] = {
    {"a record at an unmapped address is refused and stores nothing", withMap({{0x10000, 0x1FFFF, MAP_USER_CODE}}),
     [](GeneralMemoryBench& b) {
       load(b.mem, 0x20000, 4);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OUTSIDE_MAP);
       EXPECT_EQ(b.boxTexts(), std::vector<std::string>{b.text(IDS_LOAD_INVALID_REGION)});
       // Refusal leaves no trace: no image slot is taken, and -1 still marks segment 2 as having
       // none.
       EXPECT_EQ(b.app().m_nImageBufferTop, 0);
       EXPECT_EQ(b.app().m_anImageOfSegment[2], -1);
     }},
    {"a record in an unusable range is stored, not sent and reported once",
     withMap({{0x10000, 0x100FF, MAP_USER_CODE}, {0x10100, 0x101FF, MAP_CROM}, {0x10200, 0x1FFFF, MAP_USER_CODE}}),
     [](GeneralMemoryBench& b) {
       // Covers 0x10080 to 0x1027F, which takes in the whole CROM range. The next record hits that
       // range a second time to show that it is still reported once.
       load(b.mem, 0x10080, 0x200);
       load(b.mem, 0x10150, 0x10);
       // The image is indexed by the offset within the segment, so address 0x10150 is entry 0x150.
       EXPECT_EQ(b.app().m_apImageBuffer[1][0x150], 0x11);
       LoadingBox box;
       EXPECT_EQ(b.mem.SendImages(0x200, 0x200), 1);
       EXPECT_EQ(Pieces(b.heard("mem_wr")), (Pairs{{0x10080, 0x80}, {0x10200, 0x80}}));
       CString text = "before";
       b.mem.GetLoadReport(text);
       // The report names the whole map range and not the bytes of the records. Reading it also
       // empties it, which is why the second call has nothing to put in the text.
       EXPECT_EQ(text.str(), "01H:0100H - 01H:01FFH\n");
       b.mem.GetLoadReport(text);
       EXPECT_EQ(text.str(), "01H:0100H - 01H:01FFH\n") << "a clean report leaves the text";
     }},
    {"segments 3 then 1 take slots 1 and 2 and go out in that order",
     withMap({{0x10000, 0x3FFFF, MAP_USER_CODE}}),
     [](GeneralMemoryBench& b) {
       // Slots are given in order of arrival, not by segment number, and the download follows the
       // slots.
       load(b.mem, 0x30010, 2);
       load(b.mem, 0x10020, 2);
       EXPECT_EQ(b.app().m_anImageOfSegment[3], 1);
       EXPECT_EQ(b.app().m_anImageOfSegment[1], 2);
       EXPECT_EQ(b.mem.SendImages(4, 4), 1);
       EXPECT_EQ(Pieces(b.heard("mem_wr")), (Pairs{{0x30010, 2}, {0x10020, 2}}));
       // After a complete download the slots are released: the top is back to 0, the segment has
       // no image and the buffer pointer is null.
       EXPECT_EQ(b.app().m_nImageBufferTop, 0);
       EXPECT_EQ(b.app().m_anImageOfSegment[3], -1);
       EXPECT_EQ(b.app().m_apImageBuffer[1], nullptr);
     }},
    {"a dirty range around a data range goes out in two parts; the data range counts as done",
     withMap({{0x10000, 0x100FF, MAP_USER_CODE}, {0x10100, 0x101FF, MAP_USER_DATA}, {0x10200, 0x1FFFF, MAP_USER_CODE}}),
     [](GeneralMemoryBench& b) {
       load(b.mem, 0x10000, 0x300);
       LoadingBox box;
       // Progress is measured against the first argument: each 0x100 part is a quarter of 0x400,
       // the skipped data range included, so the three parts reach 75% and the closing step shows
       // 100%.
       EXPECT_EQ(b.mem.SendImages(0x400, 0x300), 1);
       EXPECT_EQ(Pieces(b.heard("mem_wr")), (Pairs{{0x10000, 0x100}, {0x10200, 0x100}}));
       EXPECT_EQ(KindsOf(b.heard("mem_wr")), (Kinds{{0x3021, 0x10000}, {0x3021, 0x10200}}));
       EXPECT_EQ(PercentsShown(b), (std::vector<std::string>{"25%", "50%", "75%", "100%"}));
       EXPECT_EQ(b.f.ui.NowMs(), 30u) << "the skipped range waits 30 ms";
     }},
    {"code-and-data ranges go out as data memory",
     withMap({{0x10000, 0x1FFFF, MAP_USER_CODE_DATA}}),
     [](GeneralMemoryBench& b) {
       load(b.mem, 0x10010, 4);
       EXPECT_EQ(b.mem.SendImages(4, 4), 1);
       // The kind differs from a plain code range, where the same load would go out as 0x3021.
       EXPECT_EQ(KindsOf(b.heard("mem_wr")), (Kinds{{0x3011, 0x10010}}));
       EXPECT_EQ(b.at(0x3011, 0x10013), 0x11);
     }},
    {"Stop answered Cancel goes on", withMap({{0x10000, 0x1FFFF, MAP_USER_CODE}}, 16),
     [](GeneralMemoryBench& b) {
       load(b.mem, 0x10000, 32);
       LoadingBox box;
       // Press and answer are queued beforehand because SendImages does not return until the
       // download is over.
       b.f.ui.PressStopAtPump(2);
       b.f.ui.QueueAnswer(IDCANCEL);
       EXPECT_EQ(b.mem.SendImages(32, 32), 1);
       // With a write block of 16 each write carries 8 bytes, so all 32 bytes take four writes and
       // none is lost to the question.
       EXPECT_EQ(b.heard("mem_wr").size(), 4u);
       EXPECT_EQ(b.boxTexts(), std::vector<std::string>{b.text(IDS_CANCEL_QUESTION)});
     }},
    {"Stop answered OK ends the download and keeps the images for the next one",
     withMap({{0x10000, 0x3FFFF, MAP_USER_CODE}}, 16),
     [](GeneralMemoryBench& b) {
       load(b.mem, 0x10000, 32);
       // A second segment that is never reached before the Stop, to show that unsent images
       // survive as well.
       load(b.mem, 0x20000, 8, 0x22);
       {
         // The scope closes the box before the second download, which runs without one.
         LoadingBox box;
         b.f.ui.PressStopAtPump(2);
         b.f.ui.QueueAnswer(IDOK);
         EXPECT_EQ(b.mem.SendImages(40, 40), 0);
       }
       EXPECT_EQ(b.mem.m_wStatus, TARGET_COMM_FAILED);
       // The press at the second pump comes after one 8-byte write, and nothing follows it.
       EXPECT_EQ(Pieces(b.heard("mem_wr")), (Pairs{{0x10000, 8}}));
       EXPECT_EQ(b.app().m_anImageOfSegment[2], 2);
       EXPECT_EQ(b.mem.SendImages(40, 40), 1);
       EXPECT_EQ(b.at(0x3021, 0x10000 + 31), 0x11);
       EXPECT_EQ(b.at(0x3021, 0x20007), 0x22);
     }},
    {"a failed write keeps the images, and the next download completes",
     withMap({{0x10000, 0x1FFFF, MAP_USER_CODE}}),
     [](GeneralMemoryBench& b) {
       load(b.mem, 0x10000, 4);
       // The fault hits one write only, so the second SendImages succeeds with no new LoadBlock.
       // The status is the emulator's error here, unlike the communication failure that a Stop
       // leaves.
       b.ice.fail(kFakeMemWr, FakeFault::statusWord(0x6201));
       EXPECT_EQ(b.mem.SendImages(4, 4), 0);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_ERROR);
       EXPECT_EQ(b.app().m_anImageOfSegment[1], 1);
       EXPECT_EQ(b.mem.SendImages(4, 4), 1);
       EXPECT_EQ(b.at(0x3021, 0x10003), 0x11);
     }},
    {"a loaded byte is read back from the target after the download",
     withMap({{0x10000, 0x1FFFF, MAP_USER_CODE}}),
     [](GeneralMemoryBench& b) {
       // Caches the old 0 first; the last read gives 0x5E only if the load or the download drops
       // that entry.
       EXPECT_EQ(b.read(0x10010), 0);
       load(b.mem, 0x10010, 1, 0x5E);
       b.mem.SendImages(1, 1);
       EXPECT_EQ(b.read(0x10010), 0x5E);
     }},
    {"whole-memory mode keeps the load in the cache and sends nothing",
     [] {
       GeneralMemorySetup s;
       s.wholeMemory = 1;
       return s;
     }(),
     [](GeneralMemoryBench& b) {
       load(b.mem, 0x20010, 2, 0x77);
       EXPECT_EQ(b.mem.SendImages(2, 2), 1);
       EXPECT_TRUE(b.heard("mem_wr").empty());
       EXPECT_EQ(b.read(0x20011), 0x77);
     }},
    {"a RAM-data block is written up to the first range it may not write",
     withMap({{0x10000, 0x100FF, MAP_USER_DATA}, {0x10100, 0x101FF, MAP_SYSTEM_DATA}, {0x10200, 0x1FFFF, MAP_NA}}, 256),
     [](GeneralMemoryBench& b) {
       std::vector<CCodeByteCell> cells(0x300, CCodeByteCell(0x33, 4));
       // The block asks for 0x10080 to 0x1037F, but writable data ends at 0x101FF. The first 0x180
       // bytes go out as three writes of 128, half the block size, and stay written although the
       // call ends with a refusal.
       b.mem.LoadDataBlock(CGeneralAddress(0x10080), 0x300, cells.data());
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OUTSIDE_MAP);
       EXPECT_EQ(b.boxTexts(), std::vector<std::string>{b.text(IDS_LOAD_INVALID_REGION)});
       EXPECT_EQ(Pieces(b.heard("mem_wr")), (Pairs{{0x10080, 128}, {0x10100, 128}, {0x10180, 128}}));
       EXPECT_EQ(KindsOf(b.heard("mem_wr")).front().first, 0x3011);
       EXPECT_EQ(b.at(0x3011, 0x101FF), 0x33);
       EXPECT_EQ(b.at(0x3011, 0x10200), 0);
       b.mem.LoadDataBlock(CGeneralAddress(0x20000), 1, cells.data());
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OUTSIDE_MAP) << "a block must start in a data range";
     }},
    {"an ICD block goes to general memory without a map check", withMap({{0x10000, 0x1FFFF, MAP_NA}}),
     [](GeneralMemoryBench& b) {
       std::vector<CCodeByteCell> cells(3, CCodeByteCell(0x44, 4));
       // The only mapped range is marked unusable, and LoadBlock or LoadDataBlock would refuse it;
       // this path writes all the same.
       b.mem.LoadIcdBlock(CGeneralAddress(0x10010), 3, cells.data());
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
       EXPECT_EQ(KindsOf(b.heard("mem_wr")), (Kinds{{0x3021, 0x10010}}));
       EXPECT_EQ(b.at(0x3021, 0x10012), 0x44);
     }},
};

}  // namespace

TEST(GeneralMemoryImage, LoadAndDownloadCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Built anew for each row, so no image slot or report carries over to the next one.
    GeneralMemoryBench b(c.setup);
    c.check(b);
  }
}
