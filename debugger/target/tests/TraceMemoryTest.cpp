// The trace reader and the emulator information command on the scripted emulator.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "FakeIceTrace.h"
#include "TargetBench.h"
#include "resources/VexoStrings.h"
#include "target/IceInfoCommand.h"
#include "target/TraceMemoryCommand.h"

namespace {

// The emulator of the kind with a trace buffer and the trace start trigger lists, and
// slot i of its trace memory holding PC 0x10000 + i.
struct TraceBench : TargetBench {
  // The emulator kind is chosen before the globals are set up. Clearing g_dwTracePointer and
  // g_bTraceOverflow last means a case starts without the values an earlier bench left there; the
  // pointer and overflow under test go only into the model.
  explicit TraceBench(int kind, uint32_t pointer, uint8_t overflow = 0) {
    useEmulator(kind);
    g_pTraceBuffer = buffer.get();
    g_pTracePcMatch = new CTmpBrkPointCollection;
    g_pTraceRamMatch = new CRamDataMatchBrkCollection;
    g_pTraceModeStatusList = new CTraceModeStatusCollection;
    FakeTraceModel& m = trace();
    for (uint32_t i = 0; i < kFakeTraceRecords; ++i) m.records[i] = record(i);
    m.pointer = pointer;
    m.overflow = overflow;
    g_dwTracePointer = 0;
    g_bTraceOverflow = 0;
  }
  ~TraceBench() {
    // The global only borrows the array that buffer owns. It is cleared here because the members
    // are destroyed after this body, and the pointer would otherwise dangle.
    g_pTraceBuffer = nullptr;
    // delete binds tighter than the comma, so the list is freed first and its global nulled
    // afterwards.
    delete g_pTracePcMatch, g_pTracePcMatch = nullptr;
    delete g_pTraceRamMatch, g_pTraceRamMatch = nullptr;
    delete g_pTraceModeStatusList, g_pTraceModeStatusList = nullptr;
  }
  static FakeTraceRecord record(uint32_t slot) {
    // Some values are wider than what the reader hands out: 0x1C3 comes back as 0xC3, and the 3
    // before 0xBEEF as 1. The RAM address is twice the slot, so a search for an address has one
    // known answer.
    return FakeTraceRecord{0x10000 + slot, 0x1C3, slot * 2, static_cast<uint8_t>(slot), 0x5A, 1, 3, 0xBEEF, 0x40};
  }
  FakeTraceModel& trace() { return ice.model<FakeTraceModel>(); }
  std::unique_ptr<CTraceCacheRecord[]> buffer{new CTraceCacheRecord[kTraceBufferRecords]()};
};

}  // namespace

// Each row gets its own bench and command, so request counts and message texts start afresh per
// case.
TEST(TraceMemory, ReadsAndSearchesOnTheEmulator) {
  struct Case {
    const char* name;
    int kind;
    uint32_t pointer;
    uint8_t overflow;
    std::function<void(TraceBench&, CTraceMemoryCommand&)> check;
  };
  const Case cases[] = {
      {"an empty trace", 7, 0, 0,
       [](TraceBench& b, CTraceMemoryCommand& t) {
         CTraceRecord r;
         EXPECT_FALSE(t.IsTracePresent());
         EXPECT_EQ(t.ReadNext(&r).m_wStatus, TARGET_ERROR);
         EXPECT_EQ(b.ice.count(kFakeTrmemRd), 0);
       }},
      {"a wrap on kind 7 starts at the raw pointer", 7, 0x100, 1,
       [](TraceBench& b, CTraceMemoryCommand& t) {
         CTraceRecord r;
         EXPECT_EQ(t.GetLastRecord(), 0x3FFFFu);
         EXPECT_TRUE(t.ReadNext(&r).IsOk());
         EXPECT_EQ(r.m_dwPc, 0x10100u) << "record 0 is the slot after the newest";
         ASSERT_EQ(b.trace().reads.size(), 1u);
         // One request, starting at slot 0x100 for 48 records, serves the read.
         EXPECT_EQ(b.trace().reads[0], std::make_pair(0x100u, 48u)) << "the window of 895 / 15 records";
         DWORD pointer = 0;
         BOOL overflow = 0;
         t.GetPointer(&pointer, &overflow);
         // After a wrap the caller gets the number of records held, 0x40000, and not the raw
         // pointer 0x100.
         EXPECT_EQ(pointer, 0x40000u);
         EXPECT_EQ(overflow, 1);
       }},
      {"the last record ends the read; the unwritten slot is never delivered", 7, 5, 0,
       [](TraceBench&, CTraceMemoryCommand& t) {
         CTraceRecord r;
         // With the pointer at 5, records 0 to 4 exist and 5 is refused. The following
         // SetRecord(4) recovers from that error.
         EXPECT_EQ(t.SetRecord(5).m_wStatus, TARGET_ERROR);
         t.SetRecord(4).ReadNext(&r);
         // TARGET_END comes together with a valid record, so a caller must use the record before
         // it looks at the status.
         EXPECT_EQ(t.m_wStatus, TARGET_END);
         EXPECT_EQ(r.m_dwPc, 0x10004u);
         DWORD index = 0;
         t.GetRecord(&index);
         EXPECT_EQ(index, 4u);
       }},
      {"a backward host search reaching record 0", 2, 10, 0,
       [](TraceBench&, CTraceMemoryCommand& t) {
         // PC 0x10007 lies in record 7, ahead of the start at 5, so going backward the search runs
         // out at record 0. From record 9 the same search meets it at 7.
         t.SetRecord(5).SearchTrace(TRACE_ITEM_PC, 0x10007, TRACE_BACKWARD, 1, 0xFFFFF);
         EXPECT_EQ(t.m_wStatus, TARGET_END);
         DWORD index = 9;
         t.GetRecord(&index);
         EXPECT_EQ(index, 0u);
         EXPECT_TRUE(t.SetRecord(9).SearchTrace(TRACE_ITEM_PC, 0x10007, TRACE_BACKWARD, 1, 0xFFFFF).IsOk());
         t.GetRecord(&index);
         EXPECT_EQ(index, 7u);
       }},
      {"the emulator's search: found, and not found without a message", 2, 10, 0,
       [](TraceBench& b, CTraceMemoryCommand& t) {
         DWORD index = 0;
         // Address 12 belongs to slot 6, since a slot's address is twice its number.
         EXPECT_TRUE(t.SearchTrace(TRACE_ITEM_RAM_ADDRESS, 12, TRACE_FROM_FIRST, 1, 0xFFFFFF).IsOk());
         t.GetRecord(&index);
         EXPECT_EQ(index, 6u);
         EXPECT_EQ(t.SearchTrace(TRACE_ITEM_PC, 0x30000, TRACE_FROM_LAST, 1, 0xFFFFF).m_wStatus, TARGET_END);
         EXPECT_EQ(b.boxTexts(), std::vector<std::string>{});
         EXPECT_EQ(b.ice.count(kFakeTrmemSrch), 2);
       }},
      {"an occurrence of 0 or beyond the records", 2, 10, 0,
       [](TraceBench& b, CTraceMemoryCommand& t) {
         // Ten records are held, so 0 and 11 are both refused, each with a message and before any
         // request goes out.
         EXPECT_EQ(t.SearchTrace(TRACE_ITEM_PC, 0, TRACE_FROM_FIRST, 0, 0).m_wStatus, TARGET_ERROR);
         EXPECT_EQ(t.SearchTrace(TRACE_ITEM_PC, 0, TRACE_FROM_FIRST, 11, 0).m_wStatus, TARGET_ERROR);
         EXPECT_EQ(b.boxTexts(), std::vector<std::string>(2, b.text(IDS_VALUE_OUT_OF_RANGE)));
         EXPECT_EQ(b.ice.count(kFakeTrmemSrch), 0);
       }},
      {"kind 8 searches the data word by its access form", 8, 300, 0,
       [](TraceBench& b, CTraceMemoryCommand& t) {
         // Only record 200 can match: under mask 0xFF its word 0x12AB gives 0xAB, while the other
         // records hold 0xBEEF.
         b.trace().records[200].form = 0x80;
         b.trace().records[200].word = 0x12AB;
         b.app().m_nCoreFamily = 5;
         DWORD index = 0;
         EXPECT_TRUE(t.SearchTrace(TRACE_ITEM_DATA_WORD, 0xAB, TRACE_FROM_FIRST, 1, 0xFF).IsOk());
         t.GetRecord(&index);
         EXPECT_EQ(index, 200u);
         EXPECT_EQ(t.SearchTrace(TRACE_ITEM_DATA, 0, TRACE_FROM_FIRST, 1, 0).m_wStatus, TARGET_ERROR);
         // The windows start at 0, 48, 96, 144 and 192; the fifth covers 192 to 239 and so holds
         // record 200. The refused TRACE_ITEM_DATA search adds no read.
         EXPECT_EQ(b.ice.count(kFakeTrmemRdW27), 5) << "forward windows of 48 up to record 200";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The bench is declared before the command, so the globals are in place when the command is
    // made and outlive it.
    TraceBench b(c.kind, c.pointer, c.overflow);
    CTraceMemoryCommand trace(FALSE);
    c.check(b, trace);
  }
}

// The older form (kind 7) carries data, access and cycle; the newer one (kind 8) the data
// word and its access form; the core decides which fields a caller sees.
TEST(TraceMemory, RecordFormsOfBothCores) {
  struct Case {
    int kind;
    BYTE core;
    CTraceRecord expected;
  };
  const Case cases[] = {
      {7, 4, CTraceRecord{0x10003, 0xC3, 6, 3, 0x5A, 1, 1, 0, 0}},
      {8, 5, CTraceRecord{0x10003, 0xC3, 6, 0, 0x5A, 0, 0, 0xBEEF, 0x40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TraceBench b(c.kind, 10);
    b.app().m_nCoreFamily = c.core;
    CTraceMemoryCommand trace(FALSE);
    CTraceRecord r;
    trace.SetRecord(3).ReadNext(&r);
    ASSERT_TRUE(trace.IsOk());
    const CTraceRecord& e = c.expected;
    EXPECT_EQ(std::tie(r.m_dwPc, r.m_nPsw, r.m_dwRamAddress, r.m_nData, r.m_nProbe, r.m_nAccess, r.m_nCycle,
                       r.m_wDataWord, r.m_nAccessForm),
              std::tie(e.m_dwPc, e.m_nPsw, e.m_dwRamAddress, e.m_nData, e.m_nProbe, e.m_nAccess, e.m_nCycle,
                       e.m_wDataWord, e.m_nAccessForm));
  }
}

// Every record of a wrapped trace, each from the cache window that holds it: one read a
// window, oldest first.
TEST(TraceMemory, ReadsTheWholeWrappedTrace) {
  TraceBench b(7, 0x2345, 1);
  CTraceMemoryCommand trace(FALSE);
  trace.SetWindowMode(TRACE_WINDOW_AT_START);
  DWORD n = 0, wrong = 0;
  CTraceRecord r;
  // The body runs before the status test because the last record arrives with TARGET_END; testing
  // first would leave it uncounted.
  do {
    trace.ReadNext(&r);
    // Record n sits n slots after 0x2345, modulo the buffer: record 0x3DCBB is the first to come
    // from slot 0. Mismatches are summed, so a failure reports one number.
    wrong += r.m_dwPc != 0x10000 + (0x2345 + n) % kTraceBufferRecords;
    ++n;
  } while (trace.IsOk());
  EXPECT_EQ(trace.m_wStatus, TARGET_END);
  EXPECT_EQ(n, kTraceBufferRecords);
  EXPECT_EQ(wrong, 0u);
  // Rounded up, because the last window is only partly filled: 262144 records at 48 a window make
  // 5462 reads.
  EXPECT_EQ(b.ice.count(kFakeTrmemRd), static_cast<int>((kTraceBufferRecords + 47) / 48));
}

// A break marks the cache: the next read asks for the pointer and the records again.
TEST(TraceMemory, StaleMarkRereadsPointerAndRecords) {
  TraceBench b(7, 10);
  CTraceMemoryCommand trace(FALSE);
  CTraceRecord r;
  // Both records lie in the same window, hence a single read.
  trace.ReadNext(&r).ReadNext(&r);
  EXPECT_EQ(b.ice.count(kFakeTrmemRd), 1);
  b.trace().pointer = 20;
  g_bTraceCacheStale = 1;
  b.app().m_bRunning = 1;
  trace.ReadNext(&r);
  EXPECT_EQ(b.ice.count(kFakeTpRd), 1) << "nothing is read while the target runs";
  b.app().m_bRunning = 0;
  // Record 15 is beyond the old pointer of 10, so it can be reached only once the new pointer of
  // 20 has been fetched.
  trace.SetRecord(15).ReadNext(&r);
  EXPECT_EQ(g_bTraceCacheStale, 0);
  EXPECT_EQ(trace.GetLastRecord(), 19u);
  EXPECT_EQ(b.ice.count(kFakeTrmemRd), 2);
  EXPECT_EQ(r.m_dwPc, 0x1000Fu);

  trace.ClearTrace();
  EXPECT_EQ(b.trace().pointer, 0u);
  EXPECT_FALSE(trace.IsTracePresent());
  // The mark is still set after IsTracePresent has answered.
  EXPECT_EQ(g_bTraceCacheStale, 1);
}

TEST(TraceMemory, WithoutABufferNothingIsRead) {
  TraceBench b(7, 10);
  // This replaces the pointer the bench installed; the array itself is still freed by its owner.
  g_pTraceBuffer = nullptr;
  CTraceMemoryCommand trace(FALSE);
  CTraceRecord r;
  EXPECT_EQ(trace.ReadNext(&r).m_wStatus, TARGET_ERROR);
  EXPECT_EQ(b.ice.count(kFakeTrmemRd), 0);
}

// The trace start trigger from the last node of each list; empty lists send flags 1.
TEST(TraceMemory, TraceModeFromTheLastNodes) {
  TraceBench b(7, 0);
  CTraceMemoryCommand trace(TRUE);
  EXPECT_TRUE(trace.SetTraceMode().IsOk());
  // The request has a fixed length of 25 bytes, whether or not the lists hold nodes.
  FakeBytes empty(25, 0);
  empty[23] = 1;
  EXPECT_EQ(b.ice.lastRequest(kFakeTrmodeSet), empty);

  g_pTracePcMatch->AddTail(CTmpBrkPointNode(CCodeAddress(1, 0x0234), 0x10005, 1, 1));
  g_pTraceRamMatch->AddTail(CRamDataMatchBrkNode(CDataAddress(0, 0x8000), 0xFFFF, 5, 1, 0x12, 0xFF, 0, 1));
  CTraceModeStatusNode mode;
  mode.m_bFreeRun = mode.m_bRamMatch = mode.m_bStopOnOverflow = 1;
  mode.m_dwCountValue = 0x1234;
  g_pTraceModeStatusList->AddTail(mode);
  trace.SetTraceMode();
  // Words travel high byte first: code address 0x0234 as 02 34, and the count 0x1234 as 12 34 in
  // bytes 21 and 22.
  EXPECT_EQ(b.ice.lastRequest(kFakeTrmodeSet),
            (FakeBytes{0, 1, 0x02, 0x34, 0, 5, 0, 0, 0x80, 0, 0, 0, 0xFF, 0xFF, 0, 0x12, 0, 0xFF, 1, 0, 1, 0x12, 0x34,
                       5, 1}))
      << "an access method of 5 is sent as 0";
  b.useEmulator(2);
  trace.SetTraceMode();
  // The two requests are those sent on kind 7; the third call adds none.
  EXPECT_EQ(b.ice.count(kFakeTrmodeSet), 2) << "kind 2 has no trace start trigger";
}

TEST(IceInfo, WritesPiecesAndHandsOutTheStoredValues) {
  TargetBench b(7);
  b.useEmulator(7);
  CIceInfoCommand info;
  // Starting at 9 shows that the manipulator really writes the 0.
  WORD second = 9;
  CString name;
  info >> IceInfoSecondValueManipulator(&second) >> IceTcdFileNameManipulator(&name);
  EXPECT_EQ(second, 0) << "before any connection";
  EXPECT_EQ(name.str(), "J5");
  const BYTE bytes[] = {1, 2, 3};
  EXPECT_TRUE(info.WriteIceInfo(0x0102, 0, bytes).IsOk());
  EXPECT_EQ(b.ice.count(kFakeIceinfWr), 0) << "a count of 0 sends nothing";
  info.WriteIceInfo(0x0102, 3, bytes).EndIceInfoWrite();
  const FakeTraceModel& m = b.ice.model<FakeTraceModel>();
  // An assertion that stops the test, since the next line indexes the first piece.
  ASSERT_EQ(m.infoPieces.size(), 1u);
  EXPECT_EQ(m.infoPieces[0].second, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(m.infoEnds, 1);
  // A failing status word from the emulator reaches the caller as TARGET_ERROR.
  b.ice.fail(kFakeIceinfWr, FakeFault::statusWord(0x6001));
  EXPECT_EQ(info.WriteIceInfo(1, 3, bytes).m_wStatus, TARGET_ERROR);

  b.app().m_nIceType = 4;
  EXPECT_TRUE(info.WriteIceInfo(1, 3, bytes).EndIceInfoWrite().IsOk());
  // The one end request dates from the write on kind 7. Success here also shows that the earlier
  // error does not stick to the command.
  EXPECT_EQ(b.ice.count(kFakeIceinfWrStp), 1) << "the simulator sends nothing";
}
