// Every operation of the target layer that reaches the simulator, with every simulator
// entry point refusing: 15 (another process holds the simulator's lock), 1 (a run is in
// progress), -1 (an exception). The operation ends with the failure status and the user
// is told, never a status of 0 over bytes that were not read or written.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CodeMemoryBench.h"
#include "DataMemoryFamily.h"
#include "ExecBench.h"
#include "GeneralMemoryBench.h"
#include "resources/VexoStrings.h"
#include "shell/SimEntryPoints.h"
#include "target/CycleCounterCommand.h"
#include "target/ExecutedMemoryAccess.h"
#include "target/MemoryMaps.h"
#include "target/TraceMemoryCommand.h"

namespace {

// A global, because the entry points are plain function pointers and cannot carry state. It keeps
// its value from one test to the next, so each test sets it before its operation.
int32_t g_simResult = 0;

// Declared without a body: an entry point that does not return int32_t matches no specialization
// and stops the build.
template <class Fn>
struct Refusing;
// Takes the parameter list from the pointer type, so one template gives a matching stub for every
// signature in the table.
template <class... Args>
struct Refusing<int32_t (*)(Args...)> {
  // The arguments are dropped and output buffers stay as the caller left them, so a value an
  // operation reports cannot have come from here.
  static int32_t call(Args...) { return g_simResult; }
};

// Every entry point answers g_simResult and touches nothing.
void refuseEverything(CNqBaseApp& app) {
// The decltype picks the stub by the entry's own type. An entry added to the list is therefore
// refused here without further work.
#define VEXO_REFUSE_SIM_ENTRY(name) app.m_pfnSim.name = &Refusing<decltype(app.m_pfnSim.name)>::call;
  VEXO_SIM_ENTRY_POINTS(VEXO_REFUSE_SIM_ENTRY)
#undef VEXO_REFUSE_SIM_ENTRY
}

// The simulator library is not bound here; the stubs are put into the table directly, so these
// rows need neither a loaded program nor a reset.
struct RefusingSim : TargetBench {
  RefusingSim() : TargetBench(4) { refuseEverything(app()); }
};

// An operation: the status it ends with.
using Operation = std::function<WORD(RefusingSim&)>;

// Each call makes its own memory object over a default setup and reads the status while the parts
// still own that object. Nothing cached by one row is seen by the next.
WORD onCode(RefusingSim& t, const std::function<void(CCodeMemoryAccess&)>& op) {
  CodeMemoryParts parts(t.app(), CodeMemorySetup{});
  op(*parts.memory);
  return parts.memory->m_wStatus;
}
WORD onData(const std::function<void(CDataMemoryAccess&)>& op) {
  DataMemoryParts parts{DataMemorySetup{}};
  op(*parts.data);
  return parts.data->m_wStatus;
}
// The SFR object comes from the same parts as the data object, but it keeps a status of its own,
// which is the one returned.
WORD onSfr(const std::function<void(CSfrMemoryAccess&)>& op) {
  DataMemoryParts parts{DataMemorySetup{}};
  op(*parts.sfr);
  return parts.sfr->m_wStatus;
}
WORD onGeneral(RefusingSim& t, const std::function<void(CGeneralMemoryAccess&)>& op) {
  GeneralMemoryParts parts(t.app(), GeneralMemorySetup{});
  op(*parts.memory);
  return parts.memory->m_wStatus;
}
// The lists are declared before the command, so they are still there when the command is
// destroyed.
WORD onRun(const std::function<void(CExecutionCommand&)>& op) {
  ExecLists lists;
  CExecutionCommand run;
  op(run);
  return run.m_wStatus;
}
// skipRead FALSE: the command reads the trace pointer when it is made.
WORD onTrace(const std::function<void(CTraceMemoryCommand&)>& op, BOOL skipRead = TRUE) {
  // The trailing parentheses zero the records. The global must point at the buffer before the
  // command is made and is cleared before the buffer is freed at the return, so it never dangles.
  std::unique_ptr<CTraceCacheRecord[]> buffer(new CTraceCacheRecord[kTraceBufferRecords]());
  g_pTraceBuffer = buffer.get();
  CTraceMemoryCommand trace(skipRead);
  op(trace);
  g_pTraceBuffer = nullptr;
  return trace.m_wStatus;
}
// A trace of ten records whose pointer the simulator gives; only the records themselves
// are refused.
WORD onPresentTrace(RefusingSim& t, const std::function<void(CTraceMemoryCommand&)>& op) {
  // Replaces two of the refusing stubs. The lambdas capture nothing, which is what lets them
  // become plain function pointers. Pointer 10 with no wrap means that records 0 to 9 are present.
  t.app().m_pfnSim.GetTracePointer = [](uint32_t* pointer, uint8_t* wrapped) -> int32_t {
    *pointer = 10;
    *wrapped = 0;
    return 0;
  };
  // The comma expression stores a count of 0 and then returns 0 for success.
  t.app().m_pfnSim.GetTraceCountBP = [](uint32_t* count) -> int32_t { return *count = 0, 0; };
  // With FALSE the constructor reads the pointer given above; with TRUE the command would not know
  // of the ten records.
  return onTrace(op, FALSE);
}
WORD onMarks(const std::function<void(CExecutedMemoryAccess&)>& op) {
  std::unique_ptr<CExecutedImageEntry[]> image(new CExecutedImageEntry[kExecutedImageEntries]());
  g_pExecutedImage = image.get();
  // The map covers the same 0 to 0x7FFF as the marks object, and the address 0x200 used by the
  // read row lies inside it.
  ScopedMaps maps({{0, 0x7FFF, MAP_USER_CODE}}, {}, {});
  CExecutedMemoryAccess marks(0x7FFF);
  op(marks);
  g_pExecutedImage = nullptr;
  return marks.m_wStatus;
}

// The patterns stand at namespace scope so that the lambdas in the table can use them without a
// capture.
const CCodeByteCell kCodePattern[1] = {CCodeByteCell(0x55, 4)};
const CByteCell kDataPattern[1] = {CByteCell(0x55, 0)};

// One operation and its exception, if it has one. The default ownResult of 0 equals none of the
// results tried (15, 1, -1), so a row that leaves it out is held to the common outcomes for all
// three.
struct Row {
  const char* name;
  Operation operation;
  // The result that has a meaning of its own for this entry point, and the status it gives.
  int32_t ownResult = 0;
  // Used together with ownResult: a poll that gets 1 ends with TARGET_RUNNING, because a run in
  // progress is its normal answer, while 15 and -1 are still failures for it.
  WORD ownStatus = TARGET_OK;
};

// The inner lambdas take `auto&`, so the helper that runs them decides the object type. The same
// text, such as a Seek and a Fill, thus serves code, data and general memory.
std::vector<Row> rows() {
  return {
      {"code byte read", [](RefusingSim& t) { return onCode(t, [](auto& m) { CCodeByteCell c; m.Seek(CCodeAddress(0x100)).ReadByte(c); }); }},
      {"code word read", [](RefusingSim& t) { return onCode(t, [](auto& m) { CMemWord w; m.Seek(CCodeAddress(0x100)).ReadWord(w); }); }},
      {"code byte write", [](RefusingSim& t) { return onCode(t, [](auto& m) { m.Seek(CCodeAddress(0x100)).WriteByte(CCodeByteCell(1, 4)); }); }},
      {"code block read", [](RefusingSim& t) { return onCode(t, [](auto& m) { CCodeByteCell c[4]; m.ReadBlock(CCodeAddress(0x100), 4, c, 0, TRUE); }); }},
      {"code fill", [](RefusingSim& t) { return onCode(t, [](auto& m) { m.Seek(CCodeAddress(0x100)).Fill(CCodeByteCell(1, 4), 4); }); }},
      {"code clear", [](RefusingSim& t) { return onCode(t, [](auto& m) { m.Clear(); }); }},
      {"code copy", [](RefusingSim& t) { return onCode(t, [](auto& m) { m.Copy(CCodeAddress(0x100), CCodeAddress(0x200), 4); }); }},
      {"code search", [](RefusingSim& t) { return onCode(t, [](auto& m) { m.Seek(CCodeAddress(0)).Search(kCodePattern, 1, 0); }); }},
      {"code download", [](RefusingSim& t) { return onCode(t, [](auto& m) {
         // A download takes two steps. The row ends with the send, so the status covers the
         // transfer and not just the load of the four cells.
         CCodeByteCell c[4] = {CCodeByteCell(1, 4), CCodeByteCell(2, 4), CCodeByteCell(3, 4), CCodeByteCell(4, 4)};
         m.LoadBlock(CCodeAddress(0x100), 4, c);
         m.SendLoadedData(4);
       }); }},
      {"data byte read", [](RefusingSim&) { return onData([](auto& m) { CByteCell c; m.Seek(CDataAddress(0x8000)).ReadByte(c); }); }},
      {"data byte read at", [](RefusingSim&) { return onData([](auto& m) { m.ReadByteAt(CDataAddress(0x8000)); }); }},
      {"data byte write", [](RefusingSim&) { return onData([](auto& m) { m.Seek(CDataAddress(0x8000)).WriteByte(CByteCell(1, 0)); }); }},
      {"data block read", [](RefusingSim&) { return onData([](auto& m) { CByteCell c[4]; m.ReadBlock(CDataAddress(0x8000), 4, c); }); }},
      {"data block load", [](RefusingSim&) { return onData([](auto& m) { CByteCell c[4]; m.LoadBlock(CDataAddress(0x8000), 4, c); }); }},
      {"data fill", [](RefusingSim&) { return onData([](auto& m) { m.Seek(CDataAddress(0x8000)).Fill(CByteCell(1, 0), 4); }); }},
      {"data clear", [](RefusingSim&) { return onData([](auto& m) { m.Clear(); }); }},
      {"data copy", [](RefusingSim&) { return onData([](auto& m) { m.Copy(CDataAddress(0x8000), CDataAddress(0x9000), 4); }); }},
      {"data search", [](RefusingSim&) { return onData([](auto& m) { m.Seek(CDataAddress(0x8000)).Search(kDataPattern, 1, 1); }); }},
      {"SFR byte read", [](RefusingSim&) { return onSfr([](auto& m) { CByteCell c; m.Seek(CDataAddress(0xF800)).ReadByte(c); }); }},
      {"SFR byte write", [](RefusingSim&) { return onSfr([](auto& m) { m.Seek(CDataAddress(0xF800)).WriteByte(CByteCell(1, 0)); }); }},
      {"general byte read", [](RefusingSim& t) { return onGeneral(t, [](auto& m) { CCodeByteCell c; m.Seek(CGeneralAddress(0x10000)).ReadByte(c); }); }},
      {"general word read", [](RefusingSim& t) { return onGeneral(t, [](auto& m) { CMemWord w; m.Seek(CGeneralAddress(0x10000)).ReadWord(w); }); }},
      {"general byte write", [](RefusingSim& t) { return onGeneral(t, [](auto& m) { m.Seek(CGeneralAddress(0x10000)).WriteByte(CCodeByteCell(1, 4)); }); }},
      {"general fill", [](RefusingSim& t) { return onGeneral(t, [](auto& m) { m.Seek(CGeneralAddress(0x10000)).Fill(CCodeByteCell(1, 4), 4); }); }},
      {"general copy", [](RefusingSim& t) { return onGeneral(t, [](auto& m) { m.Copy(CGeneralAddress(0x10000), CGeneralAddress(0x10100), 4); }); }},
      {"general search", [](RefusingSim& t) { return onGeneral(t, [](auto& m) { m.Seek(CGeneralAddress(0x10000)).Search(kCodePattern, 1, 0); }); }},
      {"general data load", [](RefusingSim& t) { return onGeneral(t, [](auto& m) { CCodeByteCell c[4]; m.LoadDataBlock(CGeneralAddress(0x18000), 4, c); }); }},
      {"go", [](RefusingSim&) { return onRun([](auto& r) { r.Go(); }); }},
      {"go from a break", [](RefusingSim&) { return onRun([](auto& r) { r.GoBreak(0); }); }},
      {"step in", [](RefusingSim&) { return onRun([](auto& r) { r.StepIn(); }); }},
      {"step over", [](RefusingSim&) { return onRun([](auto& r) { r.StepOver(); }); }},
      {"reset", [](RefusingSim&) { return onRun([](auto& r) { r.Reset(0); }); }},
      {"reset for a run", [](RefusingSim&) { return onRun([](auto& r) { r.ResetForRun(0); }); }},
      {"stop", [](RefusingSim&) { return onRun([](auto& r) { r.Terminate(); }); }},
      {"break conditions sent", [](RefusingSim&) { return onRun([](auto& r) { r.SendBreakConditions(); }); }},
      {"break conditions read", [](RefusingSim&) { return onRun([](auto& r) { r.ReadBreakConditions(); }); }},
      {"poll of a run", [](RefusingSim&) { return onRun([](auto& r) { r.CheckBreakAfterGo(FALSE); }); }, 1, TARGET_RUNNING},
      {"poll of a step", [](RefusingSim&) { return onRun([](auto& r) { r.CheckBreakAfterStep(); }); }, 1, TARGET_RUNNING},
      {"real-time RAM", [](RefusingSim&) { return onRun([](auto& r) {
         // The outputs are there only to give the call somewhere to write; the row judges the
         // status alone.
         WORD got = 0;
         BYTE bytes[4] = {}, values = 0;
         r.ReadRealtimeRam(0x8000, 4, 0, nullptr, &got, bytes, &values, nullptr);
       }); }},
      {"real-time RAM block", [](RefusingSim&) { return onRun([](auto& r) { BYTE b[4]; r.ReadRealtimeRamBlock(0x8000, 4, b); }); }},
      {"cycle counter read", [](RefusingSim&) { CCycleCounterCommand c; CCycleCount n; return c.ReadCycleCounter(&n).m_wStatus; }},
      {"cycle counter write", [](RefusingSim&) { CCycleCounterCommand c; return c.WriteCycleCounter(CCycleCount()).m_wStatus; }},
      {"registers read", [](RefusingSim&) { CRegisterCommand r; r.ReadAllRegisters(); return r.m_wStatus; }},
      {"trace pointer", [](RefusingSim&) { return onTrace([](auto& t) { DWORD p = 0; BOOL o = 0; TraceMemGetPointer(t, &p, &o); }); }},
      {"trace clear", [](RefusingSim&) { return onTrace([](auto& t) { t.ClearTrace(); }); }},
      {"trace overflow read", [](RefusingSim&) { return onTrace([](auto& t) { DWORD v = 0; t.GetTraceOverflow(&v); }); }},
      {"trace overflow write", [](RefusingSim&) { return onTrace([](auto& t) { t.SetTraceOverflow(1); }); }},
      {"trace record", [](RefusingSim& t) { return onPresentTrace(t, [](auto& c) { CTraceRecord r; c.ReadNext(&r); }); }, -1, TARGET_ERROR},
      {"trace search", [](RefusingSim& t) { return onPresentTrace(t, [](auto& c) { c.SearchTrace(TRACE_ITEM_PC, 0x200, TRACE_FROM_FIRST, 1, 0xFFFFF); }); }, -1, TARGET_END},
      {"executed marks read", [](RefusingSim&) { return onMarks([](auto& m) { CCodeByteCell c; m.ReadMarkAt(CCodeAddress(0x200), c); }); }},
      {"executed marks clear", [](RefusingSim&) { return onMarks([](auto& m) { m.ClearExecutedMemory(); }); }},
      {"break status", [](RefusingSim&) {
         // Stays in scope for the whole row, since the global list is used while it lives.
         ExecLists lists;
         g_pBrkStatList->ReadFromTarget();
         return g_pBrkStatList->m_Command.m_wStatus;
       }},
      {"breakpoints set", [](RefusingSim&) {
         CPermBrkPointCollection breaks;
         // The fourth argument enables the breakpoint. A disabled one is not set on the target,
         // and the row would then have no refusal to report.
         breaks.AddTail(CPermBrkPointNode(CCodeAddress(0x200), nullptr, 2, 1, 0));
         breaks.SetAllToTarget();
         return breaks.m_Command.m_wStatus;
       }},
      {"breakpoints cleared", [](RefusingSim&) {
         // There is no set before the clear, so the failure can only be the clear's own and not
         // one left by an earlier step.
         CPermBrkPointCollection breaks;
         breaks.AddTail(CPermBrkPointNode(CCodeAddress(0x200), nullptr, 2, 1, 0));
         breaks.ClearAllFromTarget();
         return breaks.m_Command.m_wStatus;
       }},
      {"code map read", [](RefusingSim&) { CCodeMemMapCollection map; map.ReadFromTarget(); return map.m_Command.m_wStatus; }},
      {"code map write", [](RefusingSim&) {
         CCodeMemMapCollection map;
         // One range is added so that the write has a map to send.
         map.AddTail(CCodeMemMapNode(CCodeAddress(0), CCodeAddress(0xFFFF), MAP_USER_CODE));
         map.WriteToTarget();
         return map.m_Command.m_wStatus;
       }},
  };
}

}  // namespace

TEST(SimRefusal, EveryOperationReportsTheFailure) {
  struct Outcome {
    int32_t result;
    WORD status;
    UINT text;
  };
  // Result 15 has a status and a text of its own; 1 and -1 share both.
  const Outcome outcomes[] = {
      {15, TARGET_COMM_FAILED, IDS_COMM_TIMEOUT_ERROR},
      {1, TARGET_ERROR, IDS_ICE_ERROR_6FFA},
      {-1, TARGET_ERROR, IDS_ICE_ERROR_6FFA},
  };
  for (const Row& row : rows())
    for (const Outcome& o : outcomes) {
      SCOPED_TRACE(std::string(row.name) + ", result " + std::to_string(o.result));
      // A new bench for each pair of row and result, so the message boxes counted below belong to
      // this operation alone.
      RefusingSim t;
      g_simResult = o.result;
      const WORD status = row.operation(t);
      // The row's own meaning replaces the common outcome here. For "trace record" with -1 the
      // status is TARGET_ERROR either way, and the difference is that no box appears.
      if (o.result == row.ownResult) {
        EXPECT_EQ(status, row.ownStatus);
        EXPECT_TRUE(t.boxTexts().empty());
        continue;
      }
      EXPECT_EQ(status, o.status);
      // An operation may tell the user more than once, as the number of boxes is left open, but
      // there must be at least one and all must carry the text for this result.
      const std::vector<std::string> boxes = t.boxTexts();
      EXPECT_FALSE(boxes.empty()) << "the user is told";
      for (const std::string& box : boxes) EXPECT_EQ(box, t.text(o.text));
    }
}

// The coverage count the simulator did not give leaves the one shown.
TEST(SimRefusal, CoverageCountStaysWhenTheSimulatorRefuses) {
  RefusingSim t;
  g_simResult = 15;
  t.app().m_bHasExecutedMemory = 1;
  // A start other than 0 tells a count that was kept from one that was reset.
  t.app().m_nCoverageCount = 7;
  t.app().UpdateCoverageCount(TRUE);
  EXPECT_EQ(t.app().m_nCoverageCount, 7u);
  // Exactly one box here, unlike the table test, which accepts several.
  EXPECT_EQ(t.boxTexts(), std::vector<std::string>{t.text(IDS_COMM_TIMEOUT_ERROR)});
}
