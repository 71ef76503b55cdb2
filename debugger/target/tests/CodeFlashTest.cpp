// Code memory in flash: pending writes, loads and downloads rewrite whole flash blocks on
// the scripted emulator, whose flash refuses to be programmed where it was not erased.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "CodeMemoryBench.h"
#include "FlashBench.h"
#include "resources/VexoStrings.h"

namespace {

using Pairs = std::vector<std::pair<DWORD, DWORD>>;
using Blocks = std::vector<DWORD>;

struct CodeFlashBench : CodeMemoryBench {
  FlashParts flash;

  // The target's flash holds known bytes in the ranges.
  CodeFlashBench(const CodeMemorySetup& setup, const FlashGeometry& geometry, const FlashRanges& filled = {{0, 0xFFFF}})
      : CodeMemoryBench(setup), flash(app(), ice, geometry) {
    mem.SetFlashCode(TRUE);
    FillFlash(ice, 0x3027, filled);
  }
  FakeFlashModel& model() { return ice.model<FakeFlashModel>(); }
  Blocks blocksRead() { return BlocksRead(target(), 0x3027, 1024); }
  void write(DWORD address, BYTE value) { mem.Seek(CCodeAddress(address)).WriteByte(CCodeByteCell(value, 4)); }
  void load(DWORD first, DWORD count, BYTE value) {
    std::vector<CCodeByteCell> cells(count, CCodeByteCell(value, 4));
    mem.LoadBlock(CCodeAddress(first), count, cells.data());
  }
  void expectBytes(DWORD first, DWORD last, const std::function<BYTE(DWORD)>& expected) {
    ExpectFlashBytes(ice, 0x3027, first, last, expected);
  }
  void expectSoundFlash(const FlashRanges& blank = {}) { ExpectSoundFlash(ice, blank); }
};

CodeMemorySetup mapped(MapTriples map = {{0, 0xFFFF, MAP_USER_CODE}}) {
  CodeMemorySetup s;
  s.map = std::move(map);
  return s;
}

FlashGeometry geometry(WORD reservedTop = 0, WORD kept = 0, WORD options = 0,
                       std::vector<std::pair<DWORD, DWORD>> readonly = {}) {
  FlashGeometry g;
  g.reservedTop = reservedTop, g.keptSize = kept, g.loadOptions = options, g.readonly = std::move(readonly);
  return g;
}

BYTE original(DWORD a) { return FlashOriginal(a); }

struct Case {
  const char* name;
  CodeMemorySetup setup;
  FlashGeometry geometry;
  std::function<void(CodeFlashBench&)> check;
};

const Case kCases[] = {
    {"one pending byte in block 3 reads, merges, erases and writes block 3 only", mapped(), geometry(),
     [](CodeFlashBench& b) {
       b.write(0xC10, 0x5A);
       b.mem.FlushChanges();
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
       EXPECT_EQ(b.blocksRead(), Blocks{0xC00});
       EXPECT_EQ(b.model().erasedBlocks, std::vector<uint32_t>{0xC00});
       EXPECT_EQ(Pieces(b.heard("mem_wr")), (Pairs{{0xC00, 447}, {0xDBF, 447}, {0xF7E, 130}}));
       b.expectBytes(0, 0xFFFF, [](DWORD a) { return a == 0xC10 ? BYTE{0x5A} : original(a); });
       b.expectSoundFlash();
       EXPECT_EQ(b.read(0xC10), 0x5A) << "the cache follows the rewrite";
     }},
    {"two bytes patched in as a breakpoint rewrite their block with the rest read back", mapped(), geometry(),
     [](CodeFlashBench& b) {
       CCodeByteCell patch[2] = {CCodeByteCell(0xFE, 4), CCodeByteCell(0xFF, 4)};
       b.mem.LoadFlashBlock(CCodeAddress(0x1234), 2, patch, FALSE);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
       EXPECT_EQ(b.blocksRead(), Blocks{0x1000});
       EXPECT_TRUE(b.mem.SendModifiedBlocks(2));
       EXPECT_EQ(b.model().erasedBlocks, std::vector<uint32_t>{0x1000});
       b.expectBytes(0, 0xFFFF,
                     [](DWORD a) { return a == 0x1234 ? BYTE{0xFE} : a == 0x1235 ? BYTE{0xFF} : original(a); });
       b.expectSoundFlash();
     }},
    {"a byte in the last block is written without the reserved top; the erase takes the whole block", mapped(),
     geometry(512),
     [](CodeFlashBench& b) {
       b.write(0xFC10, 0x5A);
       b.write(0xFF00, 0x66);
       b.mem.FlushChanges();
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OUTSIDE_MAP) << "a pending byte in the reserved top is refused";
       EXPECT_EQ(b.blocksRead(), Blocks{0xFC00});
       EXPECT_EQ(b.target().reads.back().address + b.target().reads.back().count, 0xFE00u) << "the top is not read";
       EXPECT_EQ(b.model().erasedBlocks, std::vector<uint32_t>{0xFC00});
       b.expectBytes(0xFC00, 0xFDFF, [](DWORD a) { return a == 0xFC10 ? BYTE{0x5A} : original(a); });
       b.expectSoundFlash({{0xFE00, 0xFFFF}});
     }},
    {"a load without read-back rewrites every block up to the kept area, blank where the file has no byte",
     mapped(), geometry(512, 256),
     [](CodeFlashBench& b) {
       b.load(0x410, 4, 0x11);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
       LoadingBox box;
       EXPECT_TRUE(b.mem.SendLoadedData(4));
       EXPECT_EQ(b.blocksRead(), Blocks{0xFC00}) << "only the kept area is read";
       EXPECT_EQ(b.model().erasedBlocks.size(), 64u);
       b.expectBytes(0, 0xFCFF, [](DWORD a) { return a >= 0x410 && a < 0x414 ? BYTE{0x11} : BYTE{0xFF}; });
       b.expectBytes(0xFD00, 0xFDFF, original);
       b.expectSoundFlash({{0xFE00, 0xFFFF}});
       EXPECT_EQ(b.app().m_anImageOfSegment[0], -1) << "the image is gone after the download";
     }},
    {"a load with read-back reads blocks 0 to 5 before block 5 is written; a refused block stays blank",
     mapped({{0, 0x7FF, MAP_USER_CODE}, {0x800, 0xBFF, MAP_NA}, {0xC00, 0xFFFF, MAP_USER_CODE}}),
     geometry(0, 0, 0x100),
     [](CodeFlashBench& b) {
       b.load(0x1410, 4, 0x11);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
       EXPECT_EQ(b.blocksRead(), (Blocks{0, 0x400, 0xC00, 0x1000, 0x1400}));
       EXPECT_TRUE(b.mem.SendLoadedData(4));
       EXPECT_EQ(b.model().erasedBlocks, std::vector<uint32_t>{0x1400});
       b.expectBytes(0, 0xFFFF, [](DWORD a) { return a >= 0x1410 && a < 0x1414 ? BYTE{0x11} : original(a); });
       b.expectSoundFlash();
       b.load(0x3000, 1, 0x22);
       EXPECT_EQ(b.blocksRead().back(), 0x3000u) << "a new image reads its blocks anew";
     }},
    {"a block holding a read-only area is neither erased nor written; the next piece starts after it",
     mapped(), geometry(0, 0, 0, {{0x800, 0xBFF}}),
     [](CodeFlashBench& b) {
       b.write(0x500, 0x5A);
       b.write(0x900, 0x77);
       b.write(0xD00, 0x6B);
       b.mem.FlushChanges();
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OUTSIDE_MAP) << "the byte in the read-only block is refused";
       EXPECT_EQ(b.model().erasedBlocks, (std::vector<uint32_t>{0x400, 0xC00}));
       for (const FakeMemoryCommand& w : b.heard("mem_wr"))
         EXPECT_TRUE(w.address + w.count <= 0x800 || w.address >= 0xC00);
       for (const FakeMemoryCommand& w : b.heard("mem_wr"))
         if (w.address >= 0x800) {
           EXPECT_EQ(w.address, 0xC00u);
           break;
         }
       b.expectBytes(0x400, 0xFFF,
                     [](DWORD a) { return a == 0x500 ? BYTE{0x5A} : a == 0xD00 ? BYTE{0x6B} : original(a); });
       b.expectSoundFlash();
     }},
    {"a load reports a read-only area once and leaves it", mapped(), geometry(0, 0, 0x100, {{0x800, 0xBFF}}),
     [](CodeFlashBench& b) {
       b.load(0x700, 0x200, 0x11);
       b.load(0x900, 0x10, 0x11);
       EXPECT_TRUE(b.mem.SendLoadedData(0x210));
       CString text;
       b.mem.GetSkippedRangesText(text);
       EXPECT_EQ(text.str(), "00H:0800H - 00H:0BFFH\n");
       b.expectBytes(0x400, 0xBFF, [](DWORD a) { return a >= 0x700 && a < 0x800 ? BYTE{0x11} : original(a); });
       b.expectSoundFlash();
     }},
    {"Stop confirmed takes effect between blocks and the next download finishes the job", mapped(),
     geometry(0, 0, 0x100),
     [](CodeFlashBench& b) {
       b.load(0x0, 0xC00, 0x11);
       {
         LoadingBox box;
         b.f.ui.PressStopAtPump(2);
         b.f.ui.QueueAnswer(IDOK);
         EXPECT_FALSE(b.mem.SendLoadedData(0xC00));
       }
       EXPECT_EQ(b.mem.m_wStatus, TARGET_COMM_FAILED);
       b.expectSoundFlash();
       EXPECT_LT(b.model().erasedBlocks.size(), 3u);
       EXPECT_TRUE(b.mem.SendLoadedData(0xC00));
       b.expectBytes(0, 0xFFFF, [](DWORD a) { return a < 0xC00 ? BYTE{0x11} : original(a); });
       b.expectSoundFlash();
     }},
};

}  // namespace

TEST(CodeFlash, RewriteCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CodeFlashBench b(c.setup, c.geometry);
    c.check(b);
  }
}

TEST(CodeFlash, AFailureAtEveryStepLosesNothing) {
  const FlashJob<CodeFlashBench> jobs[] = {
      {"pending writes in blocks 1 and 3", geometry(),
       [](CodeFlashBench& b) {
         b.write(0x500, 0x5A);
         b.write(0xD00, 0x6B);
         return b.mem.FlushChanges().IsOk();
       },
       [](DWORD a) { return a == 0x500 ? BYTE{0x5A} : a == 0xD00 ? BYTE{0x6B} : original(a); }},
      {"a load with read-back into blocks 0 to 2", geometry(0, 0, 0x100),
       [](CodeFlashBench& b) {
         b.load(0x600, 0x400, 0x11);
         return b.mem.IsOk() && b.mem.SendLoadedData(0x400);
       },
       [](DWORD a) { return a >= 0x600 && a < 0xA00 ? BYTE{0x11} : original(a); }},
  };
  const FlashRanges kFilled = {{0, 0x1FFF}};  // the blocks the jobs touch
  CodeMemorySetup setup = mapped();
  setup.readBlock = setup.writeBlock = 2048;  // one read and one write a block
  for (const auto& job : jobs) ExpectNoLossAtAnyFailure(setup, kFilled, 0x3027, job);
}
