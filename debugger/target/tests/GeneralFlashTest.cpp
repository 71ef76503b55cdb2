// General memory in flash: program loads, pending writes and their downloads rewrite
// whole flash blocks of the segment images on the scripted emulator, whose flash refuses
// to be programmed where it was not erased.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "CodeMemoryBench.h"
#include "FlashBench.h"
#include "GeneralMemoryBench.h"
#include "resources/VexoStrings.h"

namespace {

using Blocks = std::vector<DWORD>;

struct GeneralFlashBench : GeneralMemoryBench {
  FlashParts flash;

  // The target's general flash holds known bytes in the ranges.
  GeneralFlashBench(const GeneralMemorySetup& setup, const FlashGeometry& geometry,
                    const FlashRanges& filled = {{0x10000, 0x1FFFF}})
      : GeneralMemoryBench(setup), flash(app(), ice, geometry) {
    FillFlash(ice, 0x302B, filled);
  }
  FakeFlashModel& model() { return ice.model<FakeFlashModel>(); }
  Blocks blocksRead() { return BlocksRead(target(), 0x302B, 1024); }
  void write(DWORD address, BYTE value) { mem.Seek(CGeneralAddress(address)).WriteByte(CCodeByteCell(value, 4)); }
  void load(DWORD first, DWORD count, BYTE value) {
    std::vector<CCodeByteCell> cells(count, CCodeByteCell(value, 4));
    mem.LoadBlock(CGeneralAddress(first), count, cells.data());
  }
  void expectBytes(DWORD first, DWORD last, const std::function<BYTE(DWORD)>& expected) {
    ExpectFlashBytes(ice, 0x302B, first, last, expected);
  }
  void expectSoundFlash(const FlashRanges& blank = {}) { ExpectSoundFlash(ice, blank); }
};

GeneralMemorySetup flashMap(MapTriples map = {{0x10000, 0x2FFFF, MAP_USER_CODE}}) {
  GeneralMemorySetup s;
  s.map = std::move(map);
  s.flash = 1;
  s.areaEnd = 0x8FFFF;
  return s;
}

FlashGeometry geometry(WORD options = 0, std::vector<std::pair<DWORD, DWORD>> readonly = {}, WORD reservedTop = 0) {
  FlashGeometry g;
  g.loadOptions = options, g.readonly = std::move(readonly), g.reservedTop = reservedTop;
  return g;
}

BYTE original(DWORD a) { return FlashOriginal(a); }

struct Case {
  const char* name;
  GeneralMemorySetup setup;
  FlashGeometry geometry;
  std::function<void(GeneralFlashBench&)> check;
};

const Case kCases[] = {
    {"with read-back a load reads every unread block below its own, and rewrites its block only", flashMap(),
     geometry(0x100),
     [](GeneralFlashBench& b) {
       b.load(0x11410, 4, 0x11);
       b.load(0x10010, 1, 0x22);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
       EXPECT_EQ(b.blocksRead(), (Blocks{0x10000, 0x10400, 0x10800, 0x10C00, 0x11000, 0x11400}));
       LoadingBox box;
       EXPECT_EQ(b.mem.SendImages(5, 5), 1);
       EXPECT_EQ(b.model().erasedBlocks, (std::vector<uint32_t>{0x10000, 0x10400, 0x10800, 0x10C00, 0x11000, 0x11400}));
       b.expectBytes(0x10000, 0x1FFFF, [](DWORD a) {
         return a >= 0x11410 && a < 0x11414 ? BYTE{0x11} : a == 0x10010 ? BYTE{0x22} : original(a);
       });
       b.expectSoundFlash();
       EXPECT_EQ(b.app().m_nImageBufferTop, 0) << "the images are released";
     }},
    {"without read-back a load marks both images wholly dirty and rewrites both segments", flashMap(), geometry(),
     [](GeneralFlashBench& b) {
       b.load(0x10010, 2, 0x11);
       b.load(0x20020, 2, 0x22);
       LoadingBox box;
       EXPECT_EQ(b.mem.SendImages(4, 4), 1);
       EXPECT_TRUE(b.blocksRead().empty());
       EXPECT_EQ(b.model().erasedBlocks.size(), 128u);
       b.expectBytes(0x10000, 0x1FFFF, [](DWORD a) { return a >= 0x10010 && a < 0x10012 ? BYTE{0x11} : BYTE{0xFF}; });
       EXPECT_EQ(b.at(0x302B, 0x20021), 0x22);
       EXPECT_EQ(b.at(0x302B, 0x2FFFF), 0xFF);
       b.expectSoundFlash();
     }},
    {"a pending byte rewrites its block only; a poke rewrites at once", flashMap(), geometry(),
     [](GeneralFlashBench& b) {
       b.write(0x10C10, 0x5A);
       b.mem.FlushChanges();
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
       EXPECT_EQ(b.blocksRead(), Blocks{0x10C00});
       EXPECT_EQ(b.model().erasedBlocks, std::vector<uint32_t>{0x10C00});
       b.mem.Seek(CGeneralAddress(0x20010)).PokeByte(CCodeByteCell(0x6B, 4));
       EXPECT_EQ(b.model().erasedBlocks.back(), 0x20000u);
       b.expectBytes(0x10000, 0x1FFFF, [](DWORD a) { return a == 0x10C10 ? BYTE{0x5A} : original(a); });
       EXPECT_EQ(b.read(0x20010), 0x6B);
       b.expectSoundFlash();
     }},
    {"two bytes patched in as a breakpoint rewrite their block with the rest read back", flashMap(), geometry(),
     [](GeneralFlashBench& b) {
       CCodeByteCell patch[2] = {CCodeByteCell(0xFE, 4), CCodeByteCell(0xFF, 4)};
       b.mem.LoadFlashBlock(CGeneralAddress(0x21234), 2, patch, FALSE);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
       EXPECT_EQ(b.blocksRead(), Blocks{0x21000});
       EXPECT_EQ(b.mem.SendModifiedBlocks(2, 2), 1);
       EXPECT_EQ(b.model().erasedBlocks, std::vector<uint32_t>{0x21000});
       EXPECT_EQ(b.at(0x302B, 0x21235), 0xFF);
       EXPECT_EQ(b.at(0x302B, 0x21236), 0) << "read back: the bench filled segment 1 only";
       b.expectSoundFlash();
     }},
    {"blocks with a read-only area and blocks of data ranges are left alone by a download",
     flashMap({{0x10000, 0x10BFF, MAP_USER_CODE},
               {0x10C00, 0x10FFF, MAP_USER_DATA},
               {0x11000, 0x1FFFF, MAP_USER_CODE}}),
     geometry(0x100, {{0x10400, 0x107FF}}),
     [](GeneralFlashBench& b) {
       b.load(0x10000, 0x1400, 0x11);
       LoadingBox box;
       EXPECT_EQ(b.mem.SendImages(0x1400, 0x1400), 1);
       EXPECT_EQ(b.model().erasedBlocks, (std::vector<uint32_t>{0x10000, 0x10800, 0x11000}));
       CString text;
       b.mem.GetLoadReport(text);
       EXPECT_EQ(text.str(), "01H:0400H - 01H:07FFH\n");
       b.expectBytes(0x10000, 0x113FF, [](DWORD a) {
         return (a >= 0x10400 && a < 0x10800) || (a >= 0x10C00 && a < 0x11000) ? original(a) : BYTE{0x11};
       });
       b.expectSoundFlash();
     }},
    {"the reserved top of the code flash's last block is neither read nor written as general memory",
     flashMap({{0x10000, 0x8FFFF, MAP_USER_CODE}}), geometry(0, {}, 512),
     [](GeneralFlashBench& b) {
       b.write(0x8FC10, 0x5A);
       b.write(0x8FF00, 0x66);
       b.mem.FlushChanges();
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OUTSIDE_MAP) << "the pending byte in the reserved top is refused";
       EXPECT_EQ(b.target().reads.back().address + b.target().reads.back().count, 0x8FE00u);
       EXPECT_EQ(b.at(0x302B, 0x8FC10), 0x5A);
       b.expectSoundFlash({{0x8FE00, 0x8FFFF}});
     }},
    {"Stop confirmed takes effect between blocks and the next download finishes the job", flashMap(),
     geometry(0x100),
     [](GeneralFlashBench& b) {
       b.load(0x10000, 0xC00, 0x11);
       {
         LoadingBox box;
         b.f.ui.PressStopAtPump(2);
         b.f.ui.QueueAnswer(IDOK);
         EXPECT_EQ(b.mem.SendImages(0xC00, 0xC00), 0);
       }
       EXPECT_EQ(b.mem.m_wStatus, TARGET_COMM_FAILED);
       b.expectSoundFlash();
       EXPECT_EQ(b.mem.SendImages(0xC00, 0xC00), 1);
       b.expectBytes(0x10000, 0x1FFFF, [](DWORD a) { return a < 0x10C00 ? BYTE{0x11} : original(a); });
       b.expectSoundFlash();
     }},
};

}  // namespace

TEST(GeneralFlash, RewriteCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    GeneralFlashBench b(c.setup, c.geometry);
    c.check(b);
  }
}

TEST(GeneralFlash, AFailureAtEveryStepLosesNothing) {
  const FlashJob<GeneralFlashBench> jobs[] = {
      {"pending writes in two segments", geometry(),
       [](GeneralFlashBench& b) {
         b.write(0x10500, 0x5A);
         b.write(0x10D00, 0x6B);
         b.write(0x20010, 0x7C);
         return b.mem.FlushChanges().IsOk();
       },
       [](DWORD a) {
         return a == 0x10500 ? BYTE{0x5A} : a == 0x10D00 ? BYTE{0x6B} : a == 0x20010 ? BYTE{0x7C} : original(a);
       }},
      {"a load with read-back into blocks 0 to 2", geometry(0x100),
       [](GeneralFlashBench& b) {
         b.load(0x10600, 0x400, 0x11);
         return b.mem.IsOk() && b.mem.SendImages(0x400, 0x400) == 1;
       },
       [](DWORD a) { return a >= 0x10600 && a < 0x10A00 ? BYTE{0x11} : original(a); }},
  };
  const FlashRanges kFilled = {{0x10000, 0x10FFF}, {0x20000, 0x203FF}};  // the blocks the jobs touch
  GeneralMemorySetup setup = flashMap();
  setup.readBlock = setup.writeBlock = 2048;  // one read and one write a block
  for (const auto& job : jobs) ExpectNoLossAtAnyFailure(setup, kFilled, 0x302B, job);
}
