// Breaks, steps, trace and counters. A break sets the run status to a break value and ORs
// that break's bit into the debug plug-in's break status; the run thread of the exported
// interface then ends the run.
//
// Breakpoints are break codes (0xFEFF) planted in code memory, so checking them costs
// nothing; the counted address break is one compare. Everything that must look at each
// instruction (address break, steps, trace, executed marks, interrupts, the cycle log)
// runs in beforeInstruction and afterInstruction, which the cycle loop calls only while
// updateDebugHooks has found one of them on; otherwise the core keeps its quick path.
#include <algorithm>

#include "CoreOps.h"
#include "CoreTrace.h"
#include "EngineDebug.h"
#include "engine/Sivromain.h"

namespace {

constexpr uint16_t kBreakCode = 0xFEFF;
constexpr uint16_t kBreakOnStandby = 0x01, kBreakOnTraceCount = 0x02;
constexpr uint8_t kAddressBreakOn = 0x01, kDataBreakOn = 0x02;
constexpr uint8_t kStepIn = 1, kStepOver = 2, kStepOverReturn = 3;

// Break status bit of each run status that ends a run at a break.
uint32_t breakBit(uint8_t status) {
  static constexpr uint32_t bits[] = {0, 0, 0, 0, 0, 0x004, 0x040, 0, 0x002, 0x008, 0x080, 0x100, 0x001, 0x400, 0x800};
  return status < std::size(bits) ? bits[status] : 0;
}

bool isBreak(uint8_t status) { return status >= kBreakInstruction && status <= kUnmappedDataBreak; }
// Running, or running on after an undefined word: the breaks of an instruction's end apply.
bool runsOn(uint8_t status) { return status == kRunning || status == kUndefined; }

BRKPARAM stepParameters() {
  BRKPARAM param{};
  param.passCount = 1;
  param.dataPassCount = 1;
  param.mode = 6;
  return param;
}

}  // namespace

EngineDebug& CSivromain::debug() {
  if (!m_debug) m_debug = std::make_shared<EngineDebug>();
  return *m_debug;
}

// The hooks armed for the next burst: those that something needs.
void CSivromain::updateDebugHooks() {
  const EngineDebug& d = debug();
  const bool dataBreaks = (d.param.enables & kDataBreakOn) != 0;
  const bool end = d.stepMode || (d.condition & kBreakOnTraceCount) || d.cycleLog || dataBreaks;
  const bool before = d.stepMode == kStepOver || d.sourceCount || d.restart || d.generating || d.cycleLog;
  m_nHooks = static_cast<uint8_t>((m_bRecordRuns && m_api.dbg.GetIEVal && m_api.dbg.SetIEVal ? kHookMarks : 0) |
                                  (m_bRecordRuns && m_api.dbg.WriteTraceMemory ? kHookTrace : 0) |
                                  (before ? kHookBefore : 0) | (end ? kHookEnd : 0));
  m_bRecordAccess = dataBreaks || (m_nHooks & kHookTrace);
  m_bEvents = m_bEvents || end;
}

// Each run or step reports the causes of its own break: the status starts empty.
void CSivromain::prepareRun() {
  EngineDebug& d = debug();
  if (m_api.dbg.SetBreakStatus) m_api.dbg.SetBreakStatus(0);
  d.condition = 0;
  if (m_api.dbg.GetBreakCondition) m_api.dbg.GetBreakCondition(&d.condition);
  ++m_nMarkEpoch;  // the marks may have been cleared since the last run
  d.latchA = d.latchB = false;
  m_access->count = 0;
  updateDebugHooks();
}

int32_t CSivromain::m_SetBreakPoint(uint16_t count, const uint32_t* addresses, uint16_t* setCount,
                                    uint16_t* savedCodes) {
  if (setCount) *setCount = 0;
  if (count == 0) return sim::kSimFailed;
  if (!addresses || !savedCodes) return sim::kSimFailed;
  for (uint16_t i = 0; i < count; ++i) {
    uint8_t bytes[2] = {0, 0};
    const int32_t read = m_ReadCodeMemory(addresses[i], 2, bytes);
    if (read != sim::kSimOk) return read;
    savedCodes[i] = static_cast<uint16_t>(bytes[1] << 8 | bytes[0]);
    static constexpr uint8_t code[2] = {kBreakCode & 0xFF, kBreakCode >> 8};
    if (m_WriteCodeMemory(addresses[i], 2, code) == sim::kSimNoEntryPoint) return sim::kSimNoEntryPoint;
    if (setCount) *setCount = static_cast<uint16_t>(i + 1);
  }
  return sim::kSimOk;
}

int32_t CSivromain::m_ClearBreakPoint(uint16_t count, const uint32_t* addresses, const uint16_t* savedCodes) {
  if (count && (!addresses || !savedCodes)) return sim::kSimFailed;
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t code[2] = {static_cast<uint8_t>(savedCodes[i]), static_cast<uint8_t>(savedCodes[i] >> 8)};
    const int32_t result = m_WriteCodeMemory(addresses[i], 2, code);
    if (result != sim::kSimOk) return result;
  }
  return sim::kSimOk;
}

// The address the core fetches next, 20-bit.
static uint32_t currentAddress(const CoreRegisters& reg, uint8_t model) {
  return (model == 1 ? uint32_t{reg.csr} << 16 : 0) | reg.pc;
}

int32_t CSivromain::m_SimStart_Break(BRKPARAM param) {
  ensureSettings();
  if (!m_api.dbg.SetBreakParam || !m_api.dbg.GetBreakParam) return sim::kSimNoEntryPoint;
  EngineDebug& d = debug();
  m_api.dbg.SetBreakParam(param);
  m_api.dbg.GetBreakParam(&d.param);
  m_nSimRun = kRunning;
  const uint32_t here = currentAddress(*m_reg, m_nMemoryModel);
  d.skipAddressBreak = (d.param.enables & kAddressBreakOn) && d.param.address == here;
  if (d.skipAddressBreak) m_nSimRun = kStartAtBreak;
  armAddressBreak((d.param.enables & kAddressBreakOn) != 0, d.param.address);
  d.stepMode = 0;
  d.stepReturn = 0;
  m_bWaitFlag = false;
  prepareRun();
  return sim::kSimOk;
}

int32_t CSivromain::m_SimStart_Restart(uint16_t savedCode, BRKPARAM param) {
  const uint32_t here = currentAddress(*m_reg, m_nMemoryModel);
  const uint8_t code[2] = {static_cast<uint8_t>(savedCode), static_cast<uint8_t>(savedCode >> 8)};
  if (m_WriteCodeMemory(here, 2, code) == sim::kSimNoEntryPoint) return sim::kSimNoEntryPoint;
  const int32_t result = m_SimStart_Break(param);
  EngineDebug& d = debug();
  d.restart = true;
  d.restartAddress = here;
  updateDebugHooks();
  return result;
}

static int32_t startStep(CSivromain& engine, uint8_t mode, EngineDebug& d) {
  const int32_t result = engine.m_SimStart_Break(stepParameters());
  d.stepMode = mode;
  return result;
}

int32_t CSivromain::m_StepIn() {
  const int32_t result = startStep(*this, kStepIn, debug());
  updateDebugHooks();
  return result;
}

int32_t CSivromain::m_StepOver() {
  const int32_t result = startStep(*this, kStepOver, debug());
  updateDebugHooks();
  return result;
}

int32_t CSivromain::m_SimStartPlain() {
  ensureSettings();
  if (m_nSimRun != kHalt && m_nSimRun != kStop) m_nSimRun = kRunning;
  debug().stepMode = 0;
  prepareRun();
  return sim::kSimOk;
}

int32_t CSivromain::m_SimStop() {
  if (!m_api.dbg.GetBreakStatus || !m_api.dbg.SetBreakStatus) return sim::kSimNoEntryPoint;
  m_nSimRun = kStopRequest;
  uint32_t status = 0;
  m_api.dbg.GetBreakStatus(&status);
  m_api.dbg.SetBreakStatus(status | breakBit(kStopHonoured));
  m_bEvents = true;
  return sim::kSimOk;
}

int32_t CSivromain::m_CheckBreakStep(uint8_t* hit, uint32_t* first, uint32_t* second, uint32_t* status) {
  if (!m_api.dbg.GetBreakStatus) return sim::kSimNoEntryPoint;
  if (!hit || !first || !second || !status) return sim::kSimFailed;
  *hit = isBreak(m_nSimRun) ? 1 : 0;
  if (*hit) {
    const EngineDebug& d = debug();
    *first = d.breakFirst;
    *second = d.breakSecond;
    m_api.dbg.GetBreakStatus(status);
  }
  return sim::kSimOk;
}

int32_t CSivromain::m_CheckBreakGo(uint8_t* hit, uint32_t* first, uint32_t* second, uint32_t* status,
                                   uint16_t* addressCount, uint16_t* dataCount) {
  const int32_t result = m_CheckBreakStep(hit, first, second, status);
  if (result != sim::kSimOk || !*hit) return result;
  if (!addressCount || !dataCount) return sim::kSimFailed;
  *addressCount = debug().param.passCount;
  *dataCount = debug().param.dataPassCount;
  return sim::kSimOk;
}

int32_t CSivromain::m_GetBreakStatus(uint32_t* status) {
  if (!m_api.dbg.GetBreakStatus) return sim::kSimNoEntryPoint;
  return m_api.dbg.GetBreakStatus(status) == 0 ? sim::kSimOk : sim::kSimFailed;
}

int32_t CSivromain::m_SetBreakCondition(uint16_t condition) {
  if (!m_api.dbg.SetBreakCondition) return sim::kSimNoEntryPoint;
  m_api.dbg.SetBreakCondition(condition & 0x3F);
  debug().condition = condition & 0x3F;
  updateDebugHooks();
  dropAllPredecoded();  // the unmapped-fetch mark of predecoded words follows the condition
  return sim::kSimOk;
}

int32_t CSivromain::m_GetBreakCondition(uint16_t* condition) {
  ensureSettings();
  if (!m_api.dbg.GetBreakCondition) return sim::kSimNoEntryPoint;
  return m_api.dbg.GetBreakCondition(condition) == 0 ? sim::kSimOk : sim::kSimFailed;
}

int32_t CSivromain::m_ReadTraceMemory(uint32_t first, uint16_t count, uint16_t* read, TRMEM* records) {
  if (!m_api.dbg.ReadTraceMemory) return sim::kSimNoEntryPoint;
  flushTrace();
  return m_api.dbg.ReadTraceMemory(first, count, read, records);
}

int32_t CSivromain::m_GetTracePointer(uint32_t* pointer, uint8_t* wrapped) {
  if (!m_api.dbg.GetTracePointer) return sim::kSimNoEntryPoint;
  flushTrace();
  uint32_t position = 0;
  uint8_t hasWrapped = 0;
  m_api.dbg.GetTracePointer(&position, &hasWrapped);
  if (pointer) *pointer = hasWrapped ? sim::kTraceRecords - 1 : position;
  if (wrapped) *wrapped = hasWrapped;
  return sim::kSimOk;
}

int32_t CSivromain::m_SetTraceCountBP(uint32_t count) {
  if (!m_api.dbg.SetTraceCountBP) return sim::kSimNoEntryPoint;
  return m_api.dbg.SetTraceCountBP(count);
}

int32_t CSivromain::m_GetTraceCountBP(uint32_t* count) {
  if (!m_api.dbg.GetTraceCountBP) return sim::kSimNoEntryPoint;
  return m_api.dbg.GetTraceCountBP(count);
}

int32_t CSivromain::m_SearchTraceMemory(uint8_t direction, uint16_t field, uint32_t value, uint32_t mask,
                                        uint32_t occurrence, uint32_t* found) {
  if (!m_api.dbg.SearchTraceMemory) return sim::kSimNoEntryPoint;
  flushTrace();
  return m_api.dbg.SearchTraceMemory(direction, field, value, mask, occurrence, found);
}

int32_t CSivromain::m_ClearTracePointer() {
  if (!m_api.dbg.ClearTracePointer) return sim::kSimNoEntryPoint;
  m_api.dbg.ClearTracePointer();
  if (m_trace) m_trace->clear();
  return sim::kSimOk;
}

int32_t CSivromain::m_GetCycleCounter(int64_t* cycles, uint8_t* overflow) {
  if (!m_api.dbg.GetCycleCounter) return sim::kSimNoEntryPoint;
  syncCycleCounter();
  m_api.dbg.GetCycleCounter(cycles, overflow);
  return sim::kSimOk;
}

int32_t CSivromain::m_SetCycleCounter(int64_t cycles) {
  if (!m_api.dbg.SetCycleCounter) return sim::kSimNoEntryPoint;
  syncCycleCounter();
  const auto bits = static_cast<uint64_t>(cycles);
  m_api.dbg.SetCycleCounter(static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32));
  return sim::kSimOk;
}

int32_t CSivromain::m_GetIEIncCount(uint32_t* count) {
  if (!m_api.dbg.GetIEIncCount) return sim::kSimNoEntryPoint;
  return m_api.dbg.GetIEIncCount(count) == 0 ? sim::kSimOk : sim::kSimFailed;
}

void CSivromain::PrepareTables() {
  prepareCoreOps();
  handlerOfSyntax("BL expr");
}

void CSivromain::SetRecordRuns(bool on) {
  m_bRecordRuns = on;
  if (on && !m_trace) m_trace = std::make_unique<CoreTrace>();
  updateDebugHooks();
}

// Marks the instruction executed; a new mark inside the counting range counts.
void CSivromain::markExecuted(const PredecodedWord& fetched) {
  fetched.markEpoch = m_nMarkEpoch;
  const sim::DbgApi& dbg = m_api.dbg;
  const uint32_t address = m_nInstAddress;
  uint8_t mark = 1;
  if (dbg.GetIEVal(address, &mark) != 0 || mark) return;
  dbg.SetIEVal(address, 1);
  dbg.SetIEVal(address + 1, 1);
  uint32_t marks = 0;
  if (address >= m_nIECountFirst && address + 1 <= m_nIECountLast && dbg.GetIECount && dbg.SetIECount &&
      dbg.GetIECount(&marks) == 0)
    dbg.SetIECount(marks + 2);
}

CSivromain::BeforeResult CSivromain::beforeInstruction(CoreRegisters& reg, const PredecodedWord& fetched,
                                                       uint32_t& cycles) {
  EngineDebug& d = *m_debug;
  const uint32_t address = m_nInstAddress;
  if (d.generating) generateInterrupts(fetched.cycles);
  if (d.sourceCount && m_nDsrPrefix == 0 && takeInterrupt(reg, cycles)) return BeforeResult::kInterrupt;
  if (d.restart && address != d.restartAddress) {
    // The first instruction has run from its own word: the break code goes back.
    static constexpr uint8_t code[2] = {kBreakCode & 0xFF, kBreakCode >> 8};
    d.restart = false;
    m_WriteCodeMemory(d.restartAddress, 2, code);
    updateDebugHooks();
  }
  if (d.cycleLog) writeCycleLog(reg, address, fetched.op ? fetched.op->word : 0);
  if (d.stepMode == kStepOver) {
    d.nextAddress = (address & 0xF0000) | static_cast<uint16_t>(address + 2 * fetched.words);
    static const OpHandler callFar = handlerOfSyntax("BL expr"), callRegister = handlerOfSyntax("BL ERn");
    d.lastWasCall = fetched.run == callFar || fetched.run == callRegister;
  }
  return BeforeResult::kRun;
}

void CSivromain::armAddressBreak(bool armed, uint32_t address) {
  if (armed == m_bAddressBreakArmed && address == m_nAddressBreak) return;
  if (m_bAddressBreakArmed) dropPredecoded(m_nAddressBreak);
  m_bAddressBreakArmed = armed;
  m_nAddressBreak = address;
  if (armed) dropPredecoded(address);
}

// The counted address break: a run started on its own address lets that first
// instruction pass; a DSR prefix and its instruction are one, the break comes before both.
bool CSivromain::addressBreakHere() {
  EngineDebug& d = *m_debug;
  if (m_nSimRun == kStartAtBreak) m_nSimRun = kRunning;
  if (d.skipAddressBreak || m_nDsrPrefix) {
    d.skipAddressBreak = false;
    return false;
  }
  if (--d.param.passCount == 0) {
    m_nSimRun = kAddressBreak;
    m_bEvents = true;
  }
  if (m_api.dbg.SetBreakParam) m_api.dbg.SetBreakParam(d.param);
  return m_nSimRun == kAddressBreak;
}

// At the end of each instruction (a DSR prefix ends with its instruction).
void CSivromain::afterInstruction() {
  EngineDebug& d = *m_debug;
  if (m_nSimRun == kStopRequest) m_nSimRun = kStopHonoured;
  uint32_t traceCount = 0;
  if ((d.condition & kBreakOnTraceCount) && m_trace && m_api.dbg.GetTraceCountBP &&
      m_api.dbg.GetTraceCountBP(&traceCount) == 0 && m_trace->sinceCountBreak >= traceCount && runsOn(m_nSimRun)) {
    m_nSimRun = kTraceCount;
    m_trace->sinceCountBreak = 0;
  }
  if ((d.param.enables & kDataBreakOn) && checkDataBreak() && runsOn(m_nSimRun)) m_nSimRun = kDataBreak;
  const uint32_t here = currentAddress(*m_reg, m_nMemoryModel);
  if (d.stepMode == kStepOver && d.lastWasCall) {
    // The call and its subroutine are one step: it ends at the return, reported as the call.
    d.stepMode = kStepOverReturn;
    d.stepReturn = d.nextAddress;
    d.stepCall = m_nInstAddress;
  } else if ((d.stepMode == kStepIn || d.stepMode == kStepOver || (d.stepMode == kStepOverReturn && here == d.stepReturn)) &&
             runsOn(m_nSimRun)) {
    m_nSimRun = kStepDone;
  }
}

// Once, when a run stops: the break's bit and addresses; the step is over.
void CSivromain::onRunStopped() {
  EngineDebug& d = debug();
  flushTrace();
  if (m_nSimRun == kHalt || m_nSimRun == kStop) {
    writeCycleLogMark(m_nSimRun == kHalt ? "----- Halt Mode -----\n" : "----- Stop Mode -----\n");
    uint16_t condition = 0;
    if (m_api.dbg.GetBreakCondition) m_api.dbg.GetBreakCondition(&condition);
    if (!(condition & kBreakOnStandby)) return;
    m_nSimRun = kStandbyBreak;
  }
  if (!isBreak(m_nSimRun)) return;
  // The instruction that ended (or, before its word, the one that was to run).
  d.breakFirst = m_nSimRun == kStepDone && d.stepMode == kStepOverReturn ? d.stepCall : m_nInstAddress;
  d.breakSecond = currentAddress(*m_reg, m_nMemoryModel);
  d.stepMode = 0;
  uint32_t status = 0;
  if (m_api.dbg.GetBreakStatus && m_api.dbg.SetBreakStatus) {
    m_api.dbg.GetBreakStatus(&status);
    m_api.dbg.SetBreakStatus(status | breakBit(m_nSimRun));
  }
  updateDebugHooks();
}
