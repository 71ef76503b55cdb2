// The break causes, the user's breakpoints and the sync-out points' map check, on small
// lists and the scripted emulator.
#include <gtest/gtest.h>

#include "FakeIceTargetLists.h"
#include "MapFixtures.h"
#include "TargetBench.h"

namespace {

// Checks the lists of break causes, breakpoints and sync-out points against the scripted emulator
// and the memory maps. The helpers flatten a list into a vector in list order, so a test can
// compare contents and order at once. Breakpoints make a round trip: the set sends them and stores
// the returned numbers in the nodes, and the clear sends those numbers back. Faults are scripted
// before the call, and a failed set must leave the nodes with their earlier numbers.
std::vector<DWORD> causesOf(const CBrkStatCollection& list) {
  std::vector<DWORD> causes;
  for (POSITION pos = list.GetHeadPosition(); pos;) causes.push_back(list.GetNext(pos).m_dwCause);
  return causes;
}

CPermBrkPointNode breakpoint(DWORD linear, DWORD enable = 1, DWORD type = 0, WORD saved = 0) {
  // The saved word is stored low byte first, so 0x1234 becomes 0x34, 0x12. GetTargetNumber gives
  // it back until a set overwrites it, which shows which nodes were sent.
  const BYTE bytes[4] = {static_cast<BYTE>(saved), static_cast<BYTE>(saved >> 8), 0, 0};
  return CPermBrkPointNode(CCodeAddress(linear), bytes, 2, enable, type);
}

struct Mark {
  DWORD linear;
  WORD number;
  friend bool operator==(const Mark&, const Mark&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Mark& m) {
    return out << std::hex << m.linear << "#" << m.number;
  }
};
std::vector<Mark> marksOf(const CPermBrkPointCollection& list) {
  std::vector<Mark> marks;
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    const CPermBrkPointNode& node = list.GetNext(pos);
    marks.push_back({node.m_Address.GetLinear(), node.GetTargetNumber()});
  }
  return marks;
}

}  // namespace

TEST(BreakStatus, WordGivesCausesInBitOrder) {
  struct Case {
    uint32_t word;
    std::vector<DWORD> causes;
  } cases[] = {
      {0, {}},
      {0x2000, {}},
      {0xFFFFC000, {}},
      {0x5, {1, 10}},
      {0x1FFF, {1, 2, 10, 4, 16, 0, 6, 7, 8, 9, 12, 13, 14}},
  };
  // Bits 0 to 12 each name one cause: 0x5 has bits 0 and 2 and gives causes 1 and 10. Bit 13 and
  // the bits above it give none.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    TargetBench b(7);
    b.useEmulator(7);
    b.ice.model<FakeTargetListModel>().breakStatus = c.word;
    CBrkStatCollection list;
    // An old entry that must be gone once the new causes have been read.
    list.AddTail(CBrkStatNode{3});
    list.ReadFromTarget();
    EXPECT_TRUE(list.m_Command.IsOk());
    EXPECT_EQ(causesOf(list), c.causes);
  }
  TargetBench b(7);
  b.useEmulator(7);
  b.ice.model<FakeTargetListModel>().breakStatus = 0x5;
  // The emulator still holds causes here, but the refused call must leave the list empty.
  b.ice.fail(kFakeBrkstatRd, FakeFault::statusWord(0x6001));
  CBrkStatCollection list;
  list.ReadFromTarget();
  EXPECT_EQ(list.m_Command.m_wStatus, TARGET_ERROR);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_STREQ(BreakCauseText(10), "Breakpoint");
  EXPECT_STREQ(BreakCauseText(11), "?????");
}

TEST(Breakpoints, SetAtKeepsOneEvenNodePerBreakpointAtTheEnd) {
  CPermBrkPointCollection list;
  // 0x101 counts as the breakpoint at 0x100, so the third call replaces this node instead of
  // adding one, and the count stays at 2.
  list.SetAt(breakpoint(0x101));
  list.SetAt(breakpoint(0x200));
  list.SetAt(breakpoint(0x100, 0));  // equal to the first: replaces it, at the end
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetHead().m_Address.GetLinear(), 0x200u);
  EXPECT_EQ(list.GetTail().m_Address.GetLinear(), 0x100u);
  EXPECT_EQ(list.GetTail().m_bEnable, 0u);
  EXPECT_FALSE(list.Remove(breakpoint(0x300)));
  EXPECT_TRUE(list.Remove(breakpoint(0x201)));
  EXPECT_EQ(list.GetCount(), 1);
  CTmpBrkPointCollection temporary;
  temporary.AddTail(CTmpBrkPointNode(CCodeAddress(0x100), 1, 1, 1));
  // The entry is found by its address, although the two numbers after it differ.
  temporary.Remove(CTmpBrkPointNode(CCodeAddress(0x100), 5, 5, 1));
  EXPECT_TRUE(temporary.IsEmpty());
}

// What reaches the emulator, and the numbers it gives back: the set marks the nodes it
// sent in list order, and the clear gives back exactly those numbers.
TEST(Breakpoints, SetAndClearOnTheEmulator) {
  struct Case {
    const char* name;
    // True calls SetAllToEmulator, which here sends only the nodes of type 1; false calls
    // SetAllToTarget, which sends the enabled ones.
    bool hardwareOnly;
    std::vector<CPermBrkPointNode> nodes;
    std::vector<Mark> marked;
    // What the clear must send back. It also covers enabled nodes that the set skipped, such as
    // 0x200 with its old number 0x1234, but not disabled ones.
    std::vector<std::pair<uint32_t, uint16_t>> cleared;
  } cases[] = {
      {"enabled ones", false, {breakpoint(0x100), breakpoint(0x200, 0, 0, 0x77), breakpoint(0x300, 1, 1)},
       {{0x100, 0x100}, {0x200, 0x77}, {0x300, 0x101}}, {{0x100, 0x100}, {0x300, 0x101}}},
      {"only disabled ones", false, {breakpoint(0x100, 0, 0, 0x77)}, {{0x100, 0x77}}, {}},
      {"hardware ones on the emulator", true,
       {breakpoint(0x100, 1, 1), breakpoint(0x200, 1, 0, 0x1234), breakpoint(0x10300, 1, 1)},
       {{0x100, 0x100}, {0x200, 0x1234}, {0x10300, 0x101}}, {{0x100, 0x100}, {0x200, 0x1234}, {0x10300, 0x101}}},
      {"an empty list", false, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TargetBench b(7);
    b.useEmulator(7);
    CPermBrkPointCollection list;
    for (const CPermBrkPointNode& node : c.nodes) list.SetAt(node);
    c.hardwareOnly ? list.SetAllToEmulator() : list.SetAllToTarget();
    EXPECT_TRUE(list.m_Command.IsOk());
    EXPECT_EQ(marksOf(list), c.marked);
    list.ClearAllFromTarget();
    const FakeTargetListModel& m = b.ice.model<FakeTargetListModel>();
    const bool sent = !c.cleared.empty();
    EXPECT_EQ(b.ice.count(kFakeBrkSet), sent ? 1 : 0);
    ASSERT_EQ(m.clears.size(), sent ? 1u : 0u);
    if (sent) {
      EXPECT_EQ(m.clears[0], c.cleared);
    }
    EXPECT_EQ(m.breaks.size(), 0u) << "every breakpoint the set made was cleared";
  }
}

TEST(Breakpoints, FailedOrOverlongSetMarksNothing) {
  struct Case {
    const char* name;
    FakeFault fault;
    WORD status;
  } cases[] = {
      {"refused", FakeFault::statusWord(0x6001), TARGET_ERROR},
      {"more numbers than addresses", FakeFault::of(FakeFault::Overlong), TARGET_COMM_FAILED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TargetBench b(7);
    b.useEmulator(7);
    CPermBrkPointCollection list;
    // 0x55 is the number from before; it must survive both a refusal and an answer too long for
    // the request.
    list.SetAt(breakpoint(0x100, 1, 0, 0x55));
    b.ice.fail(kFakeBrkSet, c.fault);
    list.SetAllToTarget();
    EXPECT_EQ(list.m_Command.m_wStatus, c.status);
    EXPECT_EQ(marksOf(list), (std::vector<Mark>{{0x100, 0x55}}));
  }
}

// Code map: user code, then system data; general map: system code, then user data.
// Breakpoints there are disabled (kept); sync-out points are removed.
TEST(Breakpoints, OutsideCodeDisablesBreakpointsAndRemovesSyncOutPoints) {
  TargetBench b(7);
  ScopedMaps maps({{0, 0x7FFF, 4}, {0x8000, 0xFFFF, 8}}, {}, {{0x10000, 0x1FFFF, 2}, {0x20000, 0x2FFFF, 0x10}});
  // 0x40000 lies in no range of either map and is left alone; 0x8000 and 0x20002 lie in data
  // ranges and count as outside.
  const DWORD addresses[] = {0x100, 0x8000, 0x12000, 0x20002, 0x40000};
  const bool outside[] = {false, true, false, true, false};
  CPermBrkPointCollection breakpoints;
  CSyncOutTriggerCollection points;
  EXPECT_EQ(breakpoints.RemoveOutsideCode(), 0);
  EXPECT_EQ(points.RemoveOutsideCode(), 0);
  for (DWORD linear : addresses) {
    breakpoints.SetAt(breakpoint(linear));
    points.AddSorted(CTriggerNode(CCodeAddress(linear), 0, 1));
  }
  // The result says that something changed and is not a count: two entries were affected in each
  // list.
  EXPECT_EQ(breakpoints.RemoveOutsideCode(), 1);
  EXPECT_EQ(points.RemoveOutsideCode(), 1);
  ASSERT_EQ(breakpoints.GetCount(), 5);
  std::vector<DWORD> kept;
  for (POSITION pos = points.GetHeadPosition(); pos;) kept.push_back(points.GetNext(pos).m_Address.GetLinear());
  EXPECT_EQ(kept, (std::vector<DWORD>{0x100, 0x12000, 0x40000}));
  POSITION pos = breakpoints.GetHeadPosition();
  for (bool out : outside) EXPECT_EQ(breakpoints.GetNext(pos).m_bEnable, out ? 0u : 1u);
  EXPECT_EQ(breakpoints.RemoveOutsideCode(), 0) << "nothing left to disable";
}
