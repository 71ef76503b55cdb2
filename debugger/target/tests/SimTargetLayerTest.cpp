// The trace reader, the instruction-executed marks, the coverage count and the
// expression evaluator's access on the simulator, after the run program (data/run.asm)
// ran to AFTER three times:
//   0200 START: MOV R0,#0   0202 LOOP: ADD R0,#1   0204 BL SUBR   0208 AFTER: ST R0,0E000H
//   020C BAL LOOP           020E SUBR: MOV R1,R0   0210 RT
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "CodeMemoryBench.h"
#include "DataMemoryFamily.h"
#include "ExecBench.h"
#include "SimTarget.h"
#include "target/AnlyExpVexo.h"
#include "target/ExecutedMemoryAccess.h"
#include "target/TraceMemoryCommand.h"

namespace {

constexpr DWORD kAfter = 0x208;

// The program run on the simulator, with the debugger's memory objects, register command
// and evaluator over the chip's maps (code to 0x7FFF, data RAM to 0xFFFF).
struct SimAfterRun : SimTarget {
  SimAfterRun()
      : code(app(), CodeMemorySetup{{{0, 0x7FFF, MAP_USER_CODE}}}),
        data(DataMemorySetup{{{0, 0xEFFF, MAP_USER_DATA}, {0xF000, 0xFFFF, MAP_SFR}}}),
        evaluator(&app().m_DbgInfo) {
    g_pCodeMemMap = &code.maps.code;
    app().m_pCodeMem = code.memory.get();
    app().m_pDataMem = data.data.get();
    app().m_pRegisterCmd = &registers;
    g_pTraceBuffer = traceBuffer.get();
    g_pExecutedImage = image.get();
    g_bRegisterImageStale = g_bPcStale = 1;
    EXPECT_EQ(sim().LoadHexFile(VEXO_RUN_HEX), 0);
    EXPECT_EQ(sim().SimReset(), 0);
    EXPECT_EQ(sim().ClearTracePointer(), 0);
    g_pRunToBrkPoints->AddTail(CTmpBrkPointNode(CCodeAddress(kAfter), 1, 3, 1));
    EXPECT_EQ(run.Go().m_wStatus, TARGET_RUNNING);
    while (run.CheckBreakAfterGo().m_wStatus == TARGET_RUNNING) std::this_thread::yield();
    EXPECT_EQ(run.m_wStatus, TARGET_BREAK);
  }
  ~SimAfterRun() {
    app().m_pCodeMem = nullptr;
    app().m_pDataMem = nullptr;
    app().m_pRegisterCmd = nullptr;
    g_pTraceBuffer = nullptr;
    g_pExecutedImage = nullptr;
  }
  CodeMemoryParts code;
  DataMemoryParts data;
  ExecLists lists;  // after the parts: its change lists are the ones in use
  CExecutionCommand run;
  CRegisterCommand registers;
  CAnlyExpVexo evaluator;
  std::unique_ptr<CTraceCacheRecord[]> traceBuffer{new CTraceCacheRecord[kTraceBufferRecords]()};
  std::unique_ptr<CExecutedImageEntry[]> image{new CExecutedImageEntry[kExecutedImageEntries]()};
};

}  // namespace

// The trace holds the run's cycles, oldest first; the slot at the pointer is not read.
TEST(SimTargetLayer, TraceOfTheRun) {
  SimAfterRun t;
  CTraceMemoryCommand trace(FALSE);
  ASSERT_TRUE(trace.IsTracePresent());
  DWORD pointer = 0;
  BOOL overflow = 1;
  TraceMemGetPointer(trace, &pointer, &overflow);
  EXPECT_EQ(overflow, 0);
  EXPECT_EQ(trace.GetLastRecord(), pointer - 1);

  CTraceRecord r;
  DWORD n = 0, outside = 0, firstCycles = 0;
  do {
    trace.ReadNext(&r);
    outside += r.m_dwPc < 0x200 || r.m_dwPc > 0x210;
    firstCycles += r.m_nCycle & 1;
    ++n;
  } while (trace.IsOk());
  EXPECT_EQ(trace.m_wStatus, TARGET_END);
  EXPECT_EQ(n, pointer);
  EXPECT_EQ(outside, 0u);
  EXPECT_GT(firstCycles, 10u) << "first cycles of the instructions run";

  DWORD index = 0;
  EXPECT_TRUE(trace.SearchTrace(TRACE_ITEM_PC, 0x20E, TRACE_FROM_FIRST, 2, 0xFFFFF).IsOk());
  trace.GetRecord(&index);
  const DWORD second = index;
  EXPECT_TRUE(trace.SearchTrace(TRACE_ITEM_PC, 0x20E, TRACE_BACKWARD, 1, 0xFFFFF).IsOk()) << "the record itself";
  trace.GetRecord(&index);
  EXPECT_EQ(index, second);
  EXPECT_EQ(trace.SetRecord(second - 1).SearchTrace(TRACE_ITEM_PC, 0x20E, TRACE_BACKWARD, 3, 0xFFFFF).m_wStatus,
            TARGET_END);
  trace.GetRecord(&index);
  EXPECT_EQ(index, 0u);
  EXPECT_EQ(trace.SearchTrace(TRACE_ITEM_PC, 0x300, TRACE_FROM_LAST, 1, 0xFFFFF).m_wStatus, TARGET_END);

  trace.ClearTrace();
  EXPECT_EQ(trace.ReadNext(&r).m_wStatus, TARGET_ERROR) << "an empty trace";
}

// The simulator marks executed words; the debugger widens BL and ST to their second
// words. The coverage count is the simulator's own.
TEST(SimTargetLayer, ExecutedMarksAndCoverage) {
  SimAfterRun t;
  CExecutedMemoryAccess marks(0x7FFF);
  struct Expect {
    DWORD address;
    BYTE mark;
  };
  for (const Expect& e : {Expect{0x200, 1}, {0x204, 1}, {0x206, 1}, {0x20A, 1}, {0x211, 1}, {0x212, 0}, {0x1FE, 0}}) {
    CCodeByteCell cell(7, 0);
    EXPECT_TRUE(marks.ReadMarkAt(CCodeAddress(e.address), cell).IsOk());
    EXPECT_EQ(cell.m_nValue, e.mark) << std::hex << e.address;
  }
  t.app().m_bHasExecutedMemory = 1;
  t.app().m_nCoverageStart = 0x200;
  t.app().m_nCoverageEnd = 0x211;
  t.app().UpdateCoverageCount(TRUE);
  EXPECT_GT(t.app().m_nCoverageCount, 0u);
  EXPECT_LE(t.app().m_nCoverageCount, 0x12u);

  marks.ClearExecutedMemory();
  CCodeByteCell cell(7, 0);
  EXPECT_TRUE(marks.ReadMarkAt(CCodeAddress(0x200), cell).IsOk());
  EXPECT_EQ(cell.m_nValue, 0);
}

// Watch expressions over the run's registers through the evaluator, and its memory reads.
TEST(SimTargetLayer, EvaluatorOverTheRun) {
  SimAfterRun t;
  struct Case {
    const char* text;
    std::uint64_t value;
  };
  for (const Case& c : {Case{"R0", 3}, {"R1", 3}, {"ER0", 0x0303}, {"R0.1", 1}}) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(t.evaluator.ExpWatch(c.text, kAfter, EXP_MODE_ASM)) << t.evaluator.GetErrNo();
    EXPECT_EQ(t.evaluator.GetWatch()->value, c.value);
  }
  std::uint64_t value = 0;
  EXPECT_EQ(t.evaluator.ReadRegister(1, &value), 1);
  EXPECT_EQ(value, kAfter) << "the PC";
  EXPECT_EQ(t.evaluator.ReadSpaceValue(1, 0xE000, 1, &value), 1);
  EXPECT_EQ(value, 2u) << "the last store of R0: the break came before the third";
  EXPECT_EQ(t.evaluator.ReadMemoryBytes(1, 0xE000, 2, &value), 1);
  EXPECT_EQ(value & 0xFF, 2u);
}
