// The instruction-executed marks on the scripted emulator: the word memory of kind 2 and
// the bit memory of kind 8.
#include <gtest/gtest.h>

#include <algorithm>

#include "CodeMemoryBench.h"
#include "FakeIceTrace.h"
#include "target/ExecutedMemoryAccess.h"

namespace {

constexpr DWORD kLast = 0x1FFFF;
constexpr uint16_t kMarks = 0x3023;

// The three ranges from 0x1000 to 0x12FF are the ones where a mark read must be refused; user code
// lies on both sides of them.
const MapTriples kCodeMap = {{0, 0x0FFF, MAP_USER_CODE},   {0x1000, 0x10FF, MAP_NA},
                             {0x1100, 0x11FF, MAP_CROM},   {0x1200, 0x12FF, MAP_TEST},
                             {0x1300, 0xFFFF, MAP_USER_CODE}};

// The code memory object on the code map above, the general map over segment 1, the
// instruction-executed image, and code words with their executed marks on the target.
struct MarksBench : CodeMemoryBench {
  explicit MarksBench(int kind) : CodeMemoryBench(CodeMemorySetup{kCodeMap}) {
    useEmulator(kind);
    FillMap(parts.maps.general, {{0x10000, 0x1FFFF, MAP_USER_CODE}});
    app().m_pCodeMem = &mem;
    g_pExecutedImage = image.get();
    word(0x0100, 0xF000, true);  // a two-word instruction
    // Only the prefix carries a mark on the target. The object has to widen it over the prefix and
    // the two-word instruction behind it, 2 + 4 bytes, so 0x0200 to 0x0205 read as executed.
    word(0x0200, 0xE301, true);  // a data-segment prefix before one
    word(0x0202, 0xF000, false);
    word(0x0300, 0x0000, true);  // a one-word instruction
    word(0xFFFE, 0xE301, true);  // a prefix at the end of the segment
  }
  // The image is a member and the code memory object belongs to the base, so both pointers are
  // cleared before either is destroyed.
  ~MarksBench() {
    app().m_pCodeMem = nullptr;
    g_pExecutedImage = nullptr;
  }
  // Stores the word low byte first, and sets the mark at the word's own address only; a mark read
  // at the odd address depends on the object's widening.
  void word(DWORD address, WORD value, bool executed) {
    put(address, {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8)});
    if (executed) target().set(kMarks, address, 1);
  }
  // The cell starts at 7, which is no mark value, so a result of 7 means that the read left the
  // cell untouched.
  BYTE mark(CExecutedMemoryAccess& marks, DWORD address) {
    CCodeByteCell cell(7, 0);
    marks.ReadMarkAt(CCodeAddress(address), cell);
    return cell.m_nValue;
  }
  // The mark reads of either form.
  int reads() {
    // One form reads the marks as ordinary memory of kind kMarks, the other with a command of its
    // own. Adding both counts lets a test ignore which form its emulator uses.
    const auto& all = target().reads;
    return static_cast<int>(std::count_if(all.begin(), all.end(), [](const auto& r) { return r.kind == kMarks; })) +
           ice.count(kFakeMemRdIe);
  }
  std::unique_ptr<CExecutedImageEntry[]> image{new CExecutedImageEntry[kExecutedImageEntries]()};
};

}  // namespace

TEST(ExecutedMarks, ReadsAndWidensOnBothForms) {
  for (int kind : {2, 8}) {
    SCOPED_TRACE(kind);
    MarksBench b(kind);
    CExecutedMemoryAccess marks(kLast);
    for (DWORD unreadable : {0x1000u, 0x1100u, 0x1200u}) {
      CCodeByteCell cell(7, 0);
      EXPECT_EQ(marks.ReadMarkAt(CCodeAddress(unreadable), cell).m_wStatus, TARGET_OUTSIDE_MAP) << unreadable;
      EXPECT_EQ(cell.m_nValue, 7);
    }
    struct Expect {
      DWORD address;
      BYTE mark;
    };
    for (const Expect& e : {Expect{0x0100, 1}, {0x0103, 1}, {0x0104, 0}, {0x0200, 1}, {0x0205, 1}, {0x0206, 0},
                            {0x0300, 1}, {0x0301, 1}, {0x0302, 0}, {0x0FFF, 0}, {0xFFFF, 1}}) {
      EXPECT_EQ(b.mark(marks, e.address), e.mark) << std::hex << e.address;
      EXPECT_TRUE(marks.IsOk());
    }
    // This check must come before the read of 0x10000, as that read may load segment 1 itself.
    EXPECT_EQ(g_pExecutedImage[0x10000].m_bLoaded, 0) << "the prefix at 0xFFFE reaches no further";
    EXPECT_EQ(b.mark(marks, 0x10000), 0);
  }
}

TEST(ExecutedMarks, LoadsOncePerBreakAndNotWhileRunning) {
  MarksBench b(2);
  CExecutedMemoryAccess marks(kLast);
  b.mark(marks, 0x0300);
  const int firstLoad = b.reads();
  EXPECT_GT(firstLoad, 0);
  b.mark(marks, 0x4000);
  EXPECT_EQ(b.reads(), firstLoad) << "the segment is loaded";

  // The target's mark now differs from the image. While the run flag is set the old mark must
  // still be given and the stale flag kept, so that the reload happens at the first read after the
  // break.
  b.target().set(kMarks, 0x0300, 0);
  g_bExecutedMarksStale = 1;
  b.app().m_bRunning = 1;
  EXPECT_EQ(b.mark(marks, 0x0300), 1) << "the marks of before the run";
  EXPECT_EQ(b.reads(), firstLoad);
  EXPECT_EQ(g_bExecutedMarksStale, 1);
  b.app().m_bRunning = 0;
  EXPECT_EQ(b.mark(marks, 0x0300), 0);
  EXPECT_EQ(g_bExecutedMarksStale, 0);
  EXPECT_EQ(b.reads(), 2 * firstLoad) << "one reload of the segment after the break";

  b.ice.fail(kFakeMemRd, FakeFault::statusWord(0x6001));
  g_bExecutedMarksStale = 1;
  CCodeByteCell cell(7, 0);
  EXPECT_EQ(marks.ReadMarkAt(CCodeAddress(0x0300), cell).m_wStatus, TARGET_ERROR);
  EXPECT_EQ(cell.m_nValue, 7);
  EXPECT_EQ(g_pExecutedImage[0x0300].m_bLoaded, 0) << "a failed load asks again next time";
}

TEST(ExecutedMarks, SequentialReadEndsAtTheLastAddress) {
  MarksBench b(2);
  // The last address is the second byte of the marked instruction at 0x0300. Reading it still
  // delivers its mark, but with TARGET_END, and the address stays at 0x0301 instead of moving on.
  CExecutedMemoryAccess marks(0x0301);
  CCodeByteCell cell;
  EXPECT_EQ(ExecutedMemSeek(marks, CCodeAddress(0x1000)).m_wStatus, TARGET_OUTSIDE_MAP);
  ExecutedMemSeek(marks, CCodeAddress(0x0300));
  EXPECT_TRUE(ExecutedMemReadNext(marks, cell).IsOk());
  EXPECT_EQ(ExecutedMemReadNext(marks, cell).m_wStatus, TARGET_END);
  EXPECT_EQ(cell.m_nValue, 1);
  EXPECT_EQ(marks.GetAddress().GetLinear(), 0x0301u);
}

// The bit memory counts a mark only where the last download wrote the word.
TEST(ExecutedMarks, CountsAndClears) {
  struct Case {
    int kind;
    DWORD count;
  };
  for (const Case& c : {Case{2, 4}, Case{8, 2}}) {
    SCOPED_TRACE(c.kind);
    MarksBench b(c.kind);
    // One byte covers 16 addresses with one bit for each word: 0x100 gives byte 16, bit 0. Only
    // the word at 0x0100 counts as downloaded, so kind 8 counts 2 of the 4 executed addresses
    // while kind 2 counts all 4.
    b.app().m_abLoadedCode[0x100 / 16] = 1 << ((0x100 % 16) / 2);
    CExecutedMemoryAccess marks(kLast);
    b.mark(marks, 0x0100);
    DWORD count = 0;
    marks.CountExecutedAddresses(0x0100, 0x0103, &count);
    EXPECT_EQ(count, c.count);
    EXPECT_TRUE(marks.ClearExecutedMemory().IsOk());
    EXPECT_EQ(g_pExecutedImage[0x0100].m_bLoaded, 0);
    // The image entry was dropped, so this read asks the target again and shows that its marks
    // were cleared too.
    EXPECT_EQ(b.mark(marks, 0x0100), 0);
  }
  MarksBench b(2);
  CExecutedMemoryAccess marks(kLast);
  marks.ClearExecutedMemory();
  const std::vector<FakeMemoryCommand> fills = b.heard("memfl_strt");
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(std::make_tuple(fills[0].kind, fills[0].address, fills[0].end), std::make_tuple(kMarks, 0u, kLast));
}

TEST(ExecutedMarks, WithoutAnImage) {
  MarksBench b(2);
  // Cleared before the object is made, because the constructor already has to report the error.
  // Later calls must keep that status and send no read.
  g_pExecutedImage = nullptr;
  CExecutedMemoryAccess marks(kLast);
  EXPECT_EQ(marks.m_wStatus, TARGET_ERROR);
  EXPECT_EQ(b.mark(marks, 0x0300), 7);
  EXPECT_EQ(marks.m_wStatus, TARGET_ERROR);
  EXPECT_EQ(marks.ClearExecutedMemory().m_wStatus, TARGET_ERROR);
  EXPECT_EQ(b.reads(), 0);
}

// The coverage count loads the marks of its range first; without IEBIT nothing happens.
TEST(ExecutedMarks, CoverageCountOnTheEmulator) {
  for (BOOL iebit : {TRUE, FALSE}) {
    MarksBench b(2);
    CExecutedMemoryAccess marks(kLast);
    b.app().m_pEmuSystemCmd = &marks;
    b.app().m_bHasExecutedMemory = iebit;
    b.app().m_nCoverageStart = 0x0100;
    b.app().m_nCoverageEnd = 0x0301;
    b.app().m_nCoverageCount = 99;
    b.app().UpdateCoverageCount(TRUE);
    // The range includes both ends: 4 addresses from 0x0100, 6 from 0x0200 and 2 from 0x0300 make
    // 12. Without IEBIT the 99 set above stays.
    EXPECT_EQ(b.app().m_nCoverageCount, iebit ? 4u + 6u + 2u : 99u);
    // marks is declared after the bench and destroyed before it, so the application must not keep
    // the pointer.
    b.app().m_pEmuSystemCmd = nullptr;
  }
}
