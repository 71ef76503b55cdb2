// The execution control on the simulator, with the run program (data/run.asm) loaded:
//   0200 START: MOV R0,#0   0202 LOOP: ADD R0,#1   0204 BL SUBR   0208 AFTER: ST R0,0E000H
//   020C BAL LOOP           020E SUBR: MOV R1,R0   0210 RT
// The polls go on until the run stops; the simulator's own thread runs the program.
#include <gtest/gtest.h>

#include <thread>

#include "ExecBench.h"
#include "SimTarget.h"
#include "resources/VexoStrings.h"
#include "target/CacheMarks.h"
#include "target/CycleCounterCommand.h"

namespace {

constexpr DWORD kStart = 0x200, kLoop = 0x202, kCall = 0x204, kAfter = 0x208, kBack = 0x20C;

struct SimRun : SimTarget {
  SimRun() {
    EXPECT_EQ(sim().LoadHexFile(VEXO_RUN_HEX), 0);
    EXPECT_EQ(sim().SimReset(), 0);
  }
  uint32_t reg(uint8_t number) {
    uint32_t value = 0xDEAD;
    EXPECT_EQ(sim().ReadReg(number, &value), 0);
    return value;
  }
  WORD waitForGo() {
    while (command.CheckBreakAfterGo().m_wStatus == TARGET_RUNNING) std::this_thread::yield();
    return command.m_wStatus;
  }
  WORD step(bool over) {
    EXPECT_EQ((over ? command.StepOver() : command.StepIn()).m_wStatus, TARGET_RUNNING);
    while (command.CheckBreakAfterStep().m_wStatus == TARGET_RUNNING) std::this_thread::yield();
    return command.m_wStatus;
  }
  DWORD cycles() {
    CCycleCount count;
    counter.ReadCycleCounter(&count);
    return count.m_dwCount;
  }
  ExecLists lists;
  CExecutionCommand command;
  CCycleCounterCommand counter;
};

std::vector<DWORD> causes() {
  std::vector<DWORD> out;
  for (POSITION pos = g_pBrkStatList->GetHeadPosition(); pos;) out.push_back(g_pBrkStatList->GetNext(pos).m_dwCause);
  return out;
}

}  // namespace

// A run-to point at AFTER passed three times: the loop has counted to 3 and the call
// copied it; the pending changes stay in their lists, the simulator writes directly.
TEST(SimExecution, RunToAPointThenStepAndReset) {
  SimRun t;
  t.counter.WriteCycleCounter(CCycleCount{0, 0});
  EXPECT_EQ(t.cycles(), 0u);
  g_pRunToBrkPoints->AddTail(CTmpBrkPointNode(CCodeAddress(kAfter), 1, 3, 1));
  g_pChangeDataMem->AddTail(CChangeDataMemoryNode(CDataAddress(0xE010), 0x12));
  EXPECT_EQ(t.command.Go().m_wStatus, TARGET_RUNNING);
  ASSERT_EQ(t.waitForGo(), TARGET_BREAK);
  EXPECT_EQ(t.command.m_BreakAddress.GetLinear(), kAfter);
  EXPECT_EQ(t.command.m_PcAddress.GetLinear(), kAfter);
  EXPECT_EQ(t.command.m_dwBreakStatus & 0x002, 0x002u);
  EXPECT_EQ(causes(), std::vector<DWORD>{2}) << "Address break";
  EXPECT_EQ(t.reg(0), 3u);
  EXPECT_EQ(t.reg(1), 3u);
  EXPECT_EQ(t.reg(16), kAfter);
  const DWORD runCycles = t.cycles();
  EXPECT_GT(runCycles, 0u);
  EXPECT_EQ(CacheMarkValues(), (std::vector<BOOL>{1, 0, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(g_pChangeDataMem->GetCount(), 1);

  // Step in twice (the store, the branch back), then over the call.
  EXPECT_EQ(t.step(false), TARGET_BREAK);
  EXPECT_EQ(t.command.m_PcAddress.GetLinear(), kBack);
  EXPECT_EQ(t.step(false), TARGET_BREAK);
  EXPECT_EQ(t.reg(16), kLoop);
  EXPECT_EQ(t.step(false), TARGET_BREAK);
  EXPECT_EQ(t.reg(16), kCall);
  EXPECT_EQ(t.reg(0), 4u);
  EXPECT_EQ(t.step(true), TARGET_BREAK);
  EXPECT_EQ(t.command.m_PcAddress.GetLinear(), kAfter);
  EXPECT_EQ(t.reg(1), 4u) << "the call ran";
  EXPECT_GT(t.cycles(), runCycles);

  t.command.Reset(0);
  EXPECT_TRUE(t.command.IsOk());
  EXPECT_EQ(t.reg(16), kStart);
  EXPECT_EQ(t.reg(30), 0xE800u);
  EXPECT_TRUE(g_pBrkStatList->IsEmpty());
}

// Without a break the program loops until the user stops it.
TEST(SimExecution, StopEndsAFreeRun) {
  SimRun t;
  t.counter.WriteCycleCounter(CCycleCount{0, 0});
  EXPECT_EQ(t.command.Go().m_wStatus, TARGET_RUNNING);
  EXPECT_EQ(t.command.m_BreakParam.byEnables, 0);
  EXPECT_EQ(t.command.CheckBreakAfterGo().m_wStatus, TARGET_RUNNING);
  t.command.Terminate();
  ASSERT_EQ(t.waitForGo(), TARGET_BREAK);
  EXPECT_EQ(causes(), std::vector<DWORD>{7}) << "Force break";
  const DWORD pc = t.command.m_PcAddress.GetLinear();
  EXPECT_TRUE(pc >= kLoop && pc <= 0x210) << std::hex << pc;
  EXPECT_GT(t.cycles(), 0u);
}

// The simulator's count is 64 bits wide: the low 32 bits are read; a reset writes 0.
TEST(SimExecution, CycleCounterTakesTheLow32Bits) {
  SimRun t;
  ASSERT_EQ(t.sim().SetCycleCounter(0x100000005LL), 0);
  EXPECT_EQ(t.cycles(), 5u);
  t.counter.WriteCycleCounter(CCycleCount{0, 1});
  int64_t count = -1;
  uint8_t overflow = 9;
  ASSERT_EQ(t.sim().GetCycleCounter(&count, &overflow), 0);
  EXPECT_EQ(count, 0);
}

// The simulator reads its data memory for the real-time views.
TEST(SimExecution, RealtimeReadsComeFromDataMemory) {
  SimRun t;
  const uint8_t bytes[] = {0x11, 0x22, 0x33, 0x44};
  ASSERT_EQ(t.sim().WriteDataMemory(0xE010, 4, bytes), 0);
  g_pWatchRamList = new CWatchRamCollection;
  for (DWORD i = 0; i < 5; ++i) g_pWatchRamList->AddTail(CWatchRamNode(i, CDataAddress(0xE010), 2 - i % 3));
  g_pWatchRamList->WriteToTarget();
  delete g_pWatchRamList, g_pWatchRamList = nullptr;
  EXPECT_EQ(t.command.GetWatchAddressRoom(), 27);

  const WORD numbers[] = {2, 1, 0};
  RTRDDATA values[3] = {};
  t.command.ReadWatchData(3, numbers, values);
  EXPECT_EQ(values[0].dwValue, 0x44332211u) << "four bytes, little-endian";
  EXPECT_EQ(values[0].bySize, 0);
  EXPECT_EQ(values[1].dwValue, 0x2211u);
  EXPECT_EQ(values[2].dwValue, 0x11u);

  const ADRSINF_2 watch[] = {{1, 0xE012}};
  BYTE block[3] = {};
  WORD count = 0;
  BYTE valueCount = 77;
  RTWCHRDDATA watched[1] = {};
  t.command.ReadRealtimeRam(0xE011, 3, 1, watch, &count, block, &valueCount, watched);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(block[2], 0x44);
  EXPECT_EQ(watched[0].dwValue, 0x4433u);
  EXPECT_EQ(valueCount, 77) << "not written on the simulator";
  EXPECT_EQ(t.command.ReadRealtimeRamBlock(0xE010, 3, block), 1);
  EXPECT_EQ(block[0], 0x11);

  WORD first = 0, second = 0;
  EXPECT_TRUE(t.command.GetLcdInfo(&first, &second).IsOk());
  EXPECT_EQ(first, 24);
  EXPECT_EQ(second, 64);
}

// The on-chip debug starts on the simulator: a plain run that the address break of the
// break conditions ends, a run to an address, and a count of steps polled as one that
// ends where as many single steps end. A count of none runs nothing and is refused.
TEST(SimExecution, OnChipStartsRunOnTheSimulator) {
  SimRun t;
  t.command.SetBreakMode(1);
  g_pAddressBreaks->AddTail(CTmpBrkPointNode(CCodeAddress(kAfter), 1, 1, 1));
  EXPECT_EQ(t.command.GoQov().m_wStatus, TARGET_RUNNING);
  ASSERT_EQ(t.waitForGo(), TARGET_BREAK);
  EXPECT_EQ(t.command.m_PcAddress.GetLinear(), kAfter);
  EXPECT_EQ(t.reg(0), 1u);

  g_pAddressBreaks->RemoveAll();
  t.command.SetBreakMode(0);
  EXPECT_EQ(t.command.GoQovToAddress(kCall).m_wStatus, TARGET_RUNNING);
  ASSERT_EQ(t.waitForGo(), TARGET_BREAK);
  EXPECT_EQ(t.command.m_PcAddress.GetLinear(), kCall);
  EXPECT_EQ(t.reg(0), 2u) << "once more round the loop";

  // Seven single steps from the start, then seven counted ones: the same place, the
  // same registers, and the call entered and left on the way.
  t.command.Reset(0);
  for (int i = 0; i < 7; ++i) ASSERT_EQ(t.step(false), TARGET_BREAK);
  const DWORD pc = t.reg(16), r0 = t.reg(0), r1 = t.reg(1);
  EXPECT_EQ(pc, kLoop);
  t.command.Reset(0);
  EXPECT_EQ(t.command.StepInCount(7).m_wStatus, TARGET_RUNNING);
  int polls = 0;
  while (t.command.CheckBreakAfterStep().m_wStatus == TARGET_RUNNING) ++polls;
  EXPECT_EQ(t.command.m_wStatus, TARGET_BREAK);
  EXPECT_GE(polls, 6) << "each step is polled";
  EXPECT_EQ(t.command.m_PcAddress.GetLinear(), pc);
  EXPECT_EQ(std::vector<uint32_t>({t.reg(16), t.reg(0), t.reg(1)}), std::vector<uint32_t>({pc, r0, r1}));

  EXPECT_EQ(t.command.StepInCount(0).m_wStatus, TARGET_ERROR);
  EXPECT_EQ(t.boxTexts(), std::vector<std::string>{t.text(IDS_VALUE_OUT_OF_RANGE)});
  EXPECT_EQ(t.command.CheckBreakAfterStep().m_wStatus, TARGET_BREAK) << "nothing started";
  EXPECT_EQ(t.reg(16), pc);
}
