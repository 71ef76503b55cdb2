// The execution control on the scripted emulator: starts and polls by the run script,
// the flush of pending changes, resets, break conditions, the real-time and LCD reads
// and the cycle counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "ExecBench.h"
#include "FakeIceMemory.h"
#include "FakeIceRealtime.h"
#include "FakeIceRun.h"
#include "FakeIceTargetLists.h"
#include "target/CacheMarks.h"
#include "target/CycleCounterCommand.h"
#include "target/LcdTestFrame.h"

namespace {

const FakeBreakReport kStop = {0x1204, 0x1202, 0x0004, 0x77, 3, 4, 5};
// Every mark but the code cache's.
const std::vector<BOOL> kStoppedMarks = {1, 0, 1, 1, 1, 1, 1, 1};

std::vector<DWORD> causes() {
  std::vector<DWORD> out;
  for (POSITION pos = g_pBrkStatList->GetHeadPosition(); pos;) out.push_back(g_pBrkStatList->GetNext(pos).m_dwCause);
  return out;
}

}  // namespace

// Two polls find the target running, the third stopped: the report is kept, the causes
// read and the caches marked. Channel 1's pass count is taken (its switch is on), the
// second's is not.
TEST(Execution, GoPollsByTheScriptUntilTheBreak) {
  ExecBench b(2);
  FakeRunModel& run = b.ice.model<FakeRunModel>();
  run.script.push_back({2, kStop});
  b.ice.model<FakeTargetListModel>().breakStatus = 0x0004;
  g_pDataMatchStatus->AddTail(CDataMatchStatusNode(0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0));
  CExecutionCommand command;
  EXPECT_EQ(command.Go().m_wStatus, TARGET_RUNNING);
  EXPECT_EQ(command.CheckBreakAfterGo().m_wStatus, TARGET_RUNNING);
  EXPECT_EQ(command.CheckBreakAfterGo().m_wStatus, TARGET_RUNNING);
  EXPECT_EQ(CacheMarkValues(), std::vector<BOOL>(8, 0));
  EXPECT_EQ(command.CheckBreakAfterGo().m_wStatus, TARGET_BREAK);
  EXPECT_TRUE(command.IsBreakDetected() && !command.TestStatusBit100());
  CBreakResult result;
  command.ReadBreakResult(&result);
  EXPECT_EQ(result.m_PcAddress.GetLinear(), 0x1204u);
  EXPECT_EQ(result.m_BreakAddress.GetLinear(), 0x1202u);
  EXPECT_EQ(result.m_dwBreakStatus, 0x0004u);
  EXPECT_EQ(result.m_dwBreakDetail, 0x77u);
  EXPECT_EQ(result.m_dwAddressPassLeft, 3u);
  EXPECT_EQ(result.m_dwDataPassLeft1, 4u);
  EXPECT_EQ(result.m_dwDataPassLeft2, 0u);
  EXPECT_EQ(causes(), std::vector<DWORD>{10});
  EXPECT_EQ(CacheMarkValues(), kStoppedMarks);
  EXPECT_EQ(run.starts, std::vector<std::string>{"go"});
  EXPECT_TRUE(b.boxTexts().empty());

  // The keep flag leaves the address break's remaining count as it was.
  run.script.push_back({0, {0x1300, 0x1300, 0, 0, 9, 0, 0}});
  command.Go();
  EXPECT_EQ(command.CheckBreakAfterGo(1).m_wStatus, TARGET_BREAK);
  EXPECT_EQ(command.m_wAddressPassLeft, 3);
  EXPECT_EQ(command.m_PcAddress.GetLinear(), 0x1300u);
  CBreakResult result2;
  command >> BreakResultProperty(&result2);
  EXPECT_EQ(result2.m_PcAddress.GetLinear(), 0x1300u);
}

// Kinds 7 and 8 take the report the emulator pushes while the run flag is set; a read
// that finds none means the target still runs. Not running, kind 7 polls.
TEST(Execution, OnChipPollsReadTheInterruptChannelWhileRunning) {
  ExecBench b(7);
  FakeRunModel& run = b.ice.model<FakeRunModel>();
  run.script.push_back({1, kStop});
  CExecutionCommand command;
  command.Go();
  b.app().m_bRunning = 1;
  EXPECT_EQ(command.CheckBreakAfterGo().m_wStatus, TARGET_RUNNING);
  EXPECT_EQ(command.CheckBreakAfterGo().m_wStatus, TARGET_BREAK);
  EXPECT_EQ(command.m_BreakAddress.GetLinear(), 0x1202u);
  EXPECT_EQ(run.interruptReads, 2);
  EXPECT_EQ(b.ice.count(kFakeGoBrkchk), 0);
  EXPECT_TRUE(b.boxTexts().empty());

  b.app().m_bRunning = 0;
  EXPECT_EQ(command.CheckBreakAfterGo().m_wStatus, TARGET_BREAK);
  EXPECT_EQ(b.ice.count(kFakeGoBrkchk), 1);
  EXPECT_EQ(run.interruptReads, 2);
}

TEST(Execution, PollOutcomes) {
  struct Case {
    const char* name;
    uint8_t pollState;
    std::optional<FakeFault> fault;
    WORD status;
  };
  const Case cases[] = {
      {"a state byte other than 0 and 1", 2, std::nullopt, TARGET_OK},
      {"a failed check", 1, FakeFault::of(FakeFault::NoReply), TARGET_COMM_FAILED},
      {"an emulator error", 1, FakeFault::statusWord(0x6001), TARGET_ERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExecBench b(2);
    b.ice.model<FakeRunModel>().pollState = c.pollState;
    if (c.fault) b.ice.fail(kFakeGoBrkchk, *c.fault);
    CExecutionCommand command;
    command.m_PcAddress = CCodeAddress(0x500);
    EXPECT_EQ(command.CheckBreakAfterGo().m_wStatus, c.status);
    EXPECT_EQ(command.m_PcAddress.GetLinear(), 0x500u) << "the stored results stay";
    EXPECT_EQ(CacheMarkValues(), std::vector<BOOL>(8, 0));
  }
}

TEST(Execution, StepsPollWithTheStepCheck) {
  ExecBench b(2);
  FakeRunModel& run = b.ice.model<FakeRunModel>();
  run.script.push_back({1, kStop});
  run.script.push_back({0, kStop});
  CExecutionCommand command;
  EXPECT_EQ(command.StepIn().m_wStatus, TARGET_RUNNING);
  EXPECT_EQ(command.CheckBreakAfterStep().m_wStatus, TARGET_RUNNING);
  EXPECT_EQ(command.CheckBreakAfterStep().m_wStatus, TARGET_BREAK);
  EXPECT_EQ(command.m_PcAddress.GetLinear(), 0x1204u);
  EXPECT_EQ(command.m_dwBreakDetail, 0x77u);
  EXPECT_EQ(command.m_wAddressPassLeft, 0) << "a step reports no pass counts";
  EXPECT_EQ((command >> ExecStepOverCountWith(3)).m_wStatus, TARGET_RUNNING);
  EXPECT_EQ(b.ice.lastRequest(kFakeStpoverInst), (FakeBytes{0, 3}));
  EXPECT_EQ(run.starts, (std::vector<std::string>{"stpin", "stpover_inst"}));
  EXPECT_EQ(b.ice.count(kFakeGoBrkchk), 0);
}

// Code and general changes go out in debug mode 0 only, then the data changes, each as
// one value in the write unit; the lists are then empty. A failed write starts nothing
// and keeps every list for the next flush.
TEST(Execution, PendingChangesAreWrittenBeforeEachStart) {
  for (int debugMode : {0, 1}) {
    SCOPED_TRACE(debugMode);
    ExecBench b(2);
    b.app().m_nDebugMode = debugMode;
    g_pChangeCodeMem->AddTail(CChangeCodeMemoryNode(CCodeAddress(0x0200), 0x12));
    g_pChangeCodeMem->AddTail(CChangeCodeMemoryNode(CCodeAddress(0x0201), 0x34));
    g_pChangeGeneralMem->AddTail(CChangeGeneralMemoryNode(CGeneralAddress(0x10010), 0x56));
    g_pChangeDataMem->AddTail(CChangeDataMemoryNode(CDataAddress(0xE000), 0x78));
    CExecutionCommand command;
    EXPECT_EQ(command.StepIn().m_wStatus, TARGET_RUNNING);
    std::vector<FakeMemoryWrite> expected;
    if (debugMode == 0)
      expected = {{0x3001, 0x0200, 2, {0x12}}, {0x3001, 0x0201, 2, {0x34}}, {0x3021, 0x10010, 2, {0x56}}};
    expected.push_back({0x3011, 0xE000, 2, {0x78}});
    EXPECT_EQ(b.ice.model<FakeMemoryModel>().writes, expected);
    EXPECT_TRUE(g_pChangeDataMem->IsEmpty());
    EXPECT_EQ(g_pChangeCodeMem->IsEmpty(), debugMode == 0);
  }

  ExecBench b(2);
  g_pChangeCodeMem->AddTail(CChangeCodeMemoryNode(CCodeAddress(0x0200), 0x12));
  g_pChangeDataMem->AddTail(CChangeDataMemoryNode(CDataAddress(0xE000), 0x78));
  b.ice.fail(kFakeMemWr, FakeFault::of(FakeFault::NoReply));
  CExecutionCommand command;
  EXPECT_EQ(command.Go().m_wStatus, TARGET_COMM_FAILED);
  EXPECT_EQ(command.Reset(0).m_wStatus, TARGET_OK) << "the next flush sends what stayed";
  EXPECT_EQ(b.ice.count(kFakeGo), 0);
  EXPECT_EQ(b.ice.count(kFakeMemWr), 3) << "the failed write, then both";
  EXPECT_TRUE(g_pChangeCodeMem->IsEmpty() && g_pChangeDataMem->IsEmpty());
}

TEST(Execution, ResetsMarkTheCachesAndEmptyTheBreakCauses) {
  struct Case {
    const char* name;
    std::function<void(CExecutionCommand&)> reset;
    int resetsSent;
    std::vector<BOOL> marks;  // in CacheMarks.h's order
  };
  const std::vector<BOOL> resetMarks = {1, 0, 1, 1, 1, 1, 0, 1};
  const Case cases[] = {
      {"reset mode 0", [](CExecutionCommand& c) { c.Reset(0); }, 1, resetMarks},
      {"reset mode 1 sends nothing", [](CExecutionCommand& c) { c.Reset(1); }, 0, resetMarks},
      {"reset before a run marks the program counter", [](CExecutionCommand& c) { c.ResetForRun(1); }, 1,
       {1, 0, 0, 0, 0, 0, 0, 0}},
      {"system reset mode 2, its error not looked at", [](CExecutionCommand& c) { c.ResetSystem(2); }, 0, resetMarks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExecBench b(2);
    b.ice.fail(0x0706, FakeFault::statusWord(0x6001));
    g_pBrkStatList->AddTail(CBrkStatNode{10});
    CExecutionCommand command;
    c.reset(command);
    EXPECT_EQ(command.m_wStatus, TARGET_OK);
    EXPECT_EQ(b.ice.model<FakeRunModel>().resets, c.resetsSent);
    EXPECT_EQ(CacheMarkValues(), c.marks);
    EXPECT_EQ(g_pBrkStatList->IsEmpty(), c.marks[2] == 1);
    EXPECT_TRUE(b.boxTexts().empty());
  }
  // A reset the emulator refuses marks nothing.
  ExecBench b(2);
  b.ice.fail(kFakeReset, FakeFault::statusWord(0x6001));
  CExecutionCommand command;
  EXPECT_EQ(command.Reset(0).m_wStatus, TARGET_ERROR);
  EXPECT_EQ(CacheMarkValues(), std::vector<BOOL>(8, 0));
}

TEST(Execution, BreakConditionWord) {
  ExecBench b(7);
  FakeRunModel& run = b.ice.model<FakeRunModel>();
  CExecutionCommand command;
  EXPECT_EQ(command.m_wBreakConditions, BREAK_POINTS_ENABLED);
  command.m_wBreakConditions = 0x7F;
  command.ClearBreakConditions();
  EXPECT_EQ(run.breakConditions, BREAK_EXTERNAL_2) << "bit 6 stays";
  // Kind 7 keeps its own breakpoint switch over a read.
  run.breakConditions = 0x0F;
  command.m_wBreakConditions = 0;
  EXPECT_EQ(command.GetBreakConditionBit(BREAK_POINTS_ENABLED), 0);
  EXPECT_EQ(command.GetBreakConditionBit(BREAK_EXTERNAL_1), 1);
  EXPECT_EQ(command.IsExternalBreakEnabled(2), 0);
  command.SetExternalBreakEnable(0, 1).SetBreakConditionBit(BREAK_ON_TRACE_COUNT, 2);
  EXPECT_EQ(command.m_wBreakConditions, BREAK_EXTERNAL_2 | BREAK_ON_POWER_DOWN);  // read 0x07, then set

  // Edges: a byte other than 0 and 1 reads as -1; the one-edge setter leaves the second.
  run.edges[0] = 1, run.edges[1] = 7;
  EXPECT_EQ(command.GetExternalBreakEdge(1), 1);
  EXPECT_EQ(command.GetExternalBreakEdge(2), -1);
  command.SetExternalBreakEdge(0);
  EXPECT_EQ(b.ice.lastRequest(kFakeXbrkSet), (FakeBytes{0, 0xFF}));

  // The properties move a bit between the word and a caller's variable.
  run.breakConditions = BREAK_ON_ROM_NA_ACCESS;
  int romBreak = 0, traceBreak = 1, edge = 9;
  command >> RomNaAccessBreakProperty(&romBreak) >> ExternalBreakEdgeProperty(&edge);
  EXPECT_EQ(romBreak, 1);
  EXPECT_EQ(edge, 0);
  command << TraceCountBreakProperty(&traceBreak);
  EXPECT_EQ(command.m_wBreakConditions, BREAK_ON_ROM_NA_ACCESS | BREAK_ON_TRACE_COUNT);

  // Debug mode 1 and kind 5 exchange no word.
  b.app().m_nDebugMode = 1;
  b.ice.clearCounts();
  command.SendBreakConditions().ReadBreakConditions();
  EXPECT_EQ(b.ice.count(kFakeBrkcondSet) + b.ice.count(kFakeBrkcondGet), 0);
}

TEST(Execution, RealtimeReadsOnTheEmulator) {
  ExecBench b(2);
  EXPECT_EQ(CExecutionCommand().GetWatchAddressRoom(), 16);
  for (int kind : {7, 8}) {
    b.useEmulator(kind);
    g_nSimWatchRamCount = 5;
    EXPECT_EQ(CExecutionCommand().GetWatchAddressRoom(), 3);
    g_nSimWatchRamCount = 0;
  }

  // Blocks of 1015 bytes and more go out in two halves; the segment replaces the address's.
  b.useEmulator(2);
  FakeMemoryModel& memory = b.ice.model<FakeMemoryModel>();
  memory.set(0x3011, 0x2E000, 0xAB);
  std::vector<BYTE> bytes(1015, 0xEE);
  b.app().m_nRealTimeSegment = 2;
  CExecutionCommand command;
  EXPECT_EQ(command.ReadRealtimeRamBlock(0xE000, 1015, bytes.data()), 1);
  EXPECT_EQ(memory.reads, (std::vector<FakeMemoryReadRequest>{{0x3011, 0x2E000, 507, 2}, {0x3011, 0x2E1FB, 508, 2}}));
  EXPECT_EQ(bytes[0], 0xAB);
  EXPECT_EQ(bytes[1014], 0);
  memory.reads.clear();
  EXPECT_EQ(command.ReadRealtimeRamBlock(0xE000, 1014, bytes.data()), 1);
  EXPECT_EQ(memory.reads.size(), 1u);

  // A failed half leaves the caller's bytes untouched.
  bytes.assign(1015, 0xEE);
  b.ice.fail(kFakeMemRd, FakeFault::statusWord(0), 1);
  b.ice.fail(kFakeMemRd, FakeFault::of(FakeFault::NoReply), 1);
  EXPECT_EQ(command.ReadRealtimeRamBlock(0xE000, 1015, bytes.data()), 0);
  EXPECT_EQ(command.m_wStatus, TARGET_COMM_FAILED);
  EXPECT_EQ(bytes, std::vector<BYTE>(1015, 0xEE));
}

TEST(Execution, LcdReads) {
  ExecBench b(7);
  WORD first = 0, second = 0;
  CExecutionCommand command;
  command.GetLcdInfo(&first, &second);
  EXPECT_EQ(first, 32);
  EXPECT_EQ(second, 128);
  BYTE bytes[16 + 11] = {};
  WORD count = 0;
  command.ReadLcdData(0, 5, &first, &count, bytes);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(bytes[15], 0x55);

  // Without an LCD command: the test frame, its head fixed.
  b.useEmulator(2);
  b.ice.clearCounts();
  command.GetLcdInfo(&first, &second);
  EXPECT_EQ(first, 24);
  EXPECT_EQ(second, 64);
  command.ReadLcdData(0, 5, &first, &count, bytes);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(count, 16);
  const BYTE head[11] = {0x00, 0x01, 0x00, 0xFF, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_TRUE(std::equal(head, head + 11, bytes));
  command.ReadLcdData(3, 5, &first, &count, bytes);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(count, 5);
  EXPECT_TRUE(b.ice.trail().empty());
}

// The generator of the frame's picture bytes, from seed 1.
TEST(Execution, LcdFrameGeneratorSequence) {
  LcdFrameRandom random;
  EXPECT_EQ(random.Next(), 41);
  EXPECT_EQ(random.Next(), 18467);
  EXPECT_EQ(random.Next(), 6334);
  LcdFrameRandom large(0xFFFFFFFF);
  EXPECT_LE(large.Next(), 32767);
}

TEST(Execution, CycleCounterOnTheEmulator) {
  ExecBench b(2);
  FakeRunModel& run = b.ice.model<FakeRunModel>();
  run.cycles = 0x12345678;
  run.overflow = 2;
  CCycleCounterCommand counter;
  CCycleCount count{0, 7};
  counter.ReadCycleCounter(&count);
  EXPECT_EQ(count.m_dwCount, 0x12345678u);
  EXPECT_EQ(count.m_bOverflow, 0u) << "only an overflow byte of 1 is an overflow";
  run.overflow = 1;
  CycleCounterWrite(CycleCounterRead(counter, &count), CCycleCount{0, 1});
  EXPECT_EQ(count.m_bOverflow, 1u);
  EXPECT_EQ(run.cycles, 0u);
  EXPECT_EQ(b.ice.lastRequest(kFakeCcWr), (FakeBytes{0, 0, 0, 0}));
}
