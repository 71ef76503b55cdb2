// The cycle loop. Each machine cycle is either held (a stall requested by the coprocessor
// or a peripheral, or a wait cycle still owed by a data access) or one ID cycle of the
// current instruction. An instruction runs whole in its first ID cycle, from its
// predecoded word; its remaining ID cycles only count, so the EX stage of the datapath
// has no state of its own and a taken branch costs nothing beyond its ID cycles.
//
// Nothing in the loop locks, logs, sleeps or calls the system: the debug plug-in's cycle
// counter is brought up to date once per m_ExecuteCycles, and the standby registers are
// looked at only after a write that reaches them through the engine (the core's or the
// debugger's).
#include <algorithm>

#include "CoreOps.h"
#include "CoreTrace.h"
#include "engine/Sivromain.h"

namespace {

constexpr uint32_t kStopAcceptor = 0xF008;
constexpr uint32_t kStandbyControl = 0xF009;

// Run states in which the loop keeps going. An undefined word (3) ends the burst, so that
// the caller hears of it, but it is no stop: the next burst goes on from there.
constexpr uint32_t kRunningStates = 1u << kRunning | 1u << kReset | 1u << kStartAtBreak | 1u << kStopRequest;
bool keepsRunning(uint8_t status) { return status < 32 && (kRunningStates >> status) & 1; }
bool isStopped(uint8_t status) { return !keepsRunning(status) && status != kUndefined; }

}  // namespace

// The predecoded word at a fetch address; the first fetch of an address decodes it.
inline const PredecodedWord& CSivromain::fetchOp(uint32_t segment, uint16_t offset) {
  PredecodedSegment* words = m_predecoded[segment & 15].get();
  const PredecodedWord* entry = words ? &words->words[offset >> 1] : nullptr;
  if (!entry || !entry->run) entry = &decodeAt(segment, offset);
  return *entry;
}

// Runs the instruction at PC and returns its ID cycle count; 0 when a break came before it.
// The hooks of kHooks are the ones armed: the others cost nothing.
template <unsigned kHooks>
inline uint32_t CSivromain::startInstruction(CoreRegisters& reg, uint32_t csrMask) {
  const uint32_t segment = reg.csr & csrMask;
  const uint16_t offset = static_cast<uint16_t>(reg.pc & ~1u);
  const uint32_t address = segment << 16 | offset;  // kept at hand for the trace, past the handler
  m_nInstAddress = address;
  const PredecodedWord& fetched = fetchOp(segment, offset);
  if constexpr ((kHooks & kHookBefore) != 0) {  // an interrupt entry or a break takes the word's place
    uint32_t cycles = 0;
    switch (beforeInstruction(reg, fetched, cycles)) {
      case BeforeResult::kInterrupt:
        if constexpr ((kHooks & kHookTrace) != 0) traceCycles(address, reg.psw, cycles, kCellInterrupt);
        return cycles;
      case BeforeResult::kBreak:
        return 0;
      case BeforeResult::kRun:
        break;
    }
  }
  if (fetched.watch) {  // rare: the address break's word, an unmapped word
    if ((fetched.watch & kWatchAddressBreak) && addressBreakHere()) return 0;
    if ((fetched.watch & kWatchUnmapped) && fetchUnmapped()) return 1;  // the run stops before the word runs
  }
  if constexpr ((kHooks & kHookMarks) != 0)
    if (fetched.markEpoch != m_nMarkEpoch) markExecuted(fetched);
  if constexpr ((kHooks & kHookTrace) != 0) m_access->count = 0;
  reg.pc = static_cast<uint16_t>(offset + 2 * fetched.words);
  fetched.run(*this, reg, *fetched.op, fetched.second);
  if constexpr ((kHooks & kHookTrace) != 0) {
    if (m_access->count == 0)
      traceCycles(address, reg.psw, fetched.cycles, 0);
    else if (m_access->count == 1 && m_description.family == 0)
      traceOneByte(address, reg.psw, fetched.cycles);
    else
      traceAccesses(fetched.cycles);
  }
  return fetched.cycles;
}

// The common case of a J5 instruction with one data access: on its last cycle.
inline void CSivromain::traceOneByte(uint32_t instruction, uint8_t psw, uint32_t cycles) {
  CoreTrace& t = *m_trace;
  const CoreAccess& a = m_access->list[0];
  TraceCell* const cells = t.cells.get();
  const uint64_t first = t.take(cycles);
  for (uint32_t i = 1; i < cycles; ++i)
    cells[(first + i - 1) & (CoreTrace::kSize - 1)] = {instruction, 0, 0, psw, static_cast<uint8_t>(i == 1 ? kCellFirst : 0)};
  cells[(first + cycles - 1) & (CoreTrace::kSize - 1)] = {instruction, a.address, a.byte, psw,
                                                          static_cast<uint8_t>(cycles == 1 ? kCellFirst : 0)};
}

// The instruction's cycles without a data access, the first one marked.
inline void CSivromain::traceCycles(uint32_t instruction, uint8_t psw, uint32_t cycles, uint8_t flags) {
  CoreTrace& t = *m_trace;
  const uint8_t noData = t.noData;
  TraceCell* const cells = t.cells.get();
  const uint64_t first = t.take(cycles);
  if (cycles == 0) return;
  // Most instructions take one cycle: its cell is written without a loop.
  cells[first & (CoreTrace::kSize - 1)] = {instruction, 0, 0, psw, static_cast<uint8_t>(kCellFirst | flags | noData)};
  for (uint32_t i = 1; i < cycles; ++i)
    cells[(first + i) & (CoreTrace::kSize - 1)] = {instruction, 0, 0, psw, static_cast<uint8_t>(flags | noData)};
}

// The DSR prefix and the instruction it applies to end as one: the prefix ends nothing.
template <unsigned kHooks>
inline void CSivromain::endInstruction() {
  if (m_bPrefixJustSet) {
    m_bPrefixJustSet = false;
    return;
  }
  if (m_nDsrPrefix) m_nDsrPrefix = 0;
  ++m_nInstCount;
  if (m_nEndStatus) {
    // A stop request outlives an undefined word; a break code ends the run whatever.
    if (m_nEndStatus != kUndefined || m_nSimRun != kStopRequest) m_nSimRun = m_nEndStatus;
    m_nEndStatus = 0;
  }
  if constexpr ((kHooks & kHookEnd) != 0) afterInstruction();
  if (m_nSimRun == kStopRequest) m_nSimRun = kStopHonoured;
}

// One held cycle, or as many ID cycles of the current instruction as `budget` allows:
// the cycles after an instruction's first only count, so they are taken at once, except
// after a write to the standby registers, which act at the end of the writing cycle.
template <unsigned kHooks>
inline uint64_t CSivromain::cycle(uint64_t budget) {
  if (m_nStall || m_nWaitCycles > 0) {
    if (m_nStall)
      m_nStall = 0;
    else if (--m_nWaitCycles == 0)
      m_bWaitFlag = false;
    ++m_nCoreCycles;
    if constexpr ((kHooks & kHookTrace) != 0) traceHeldCycle();
    return 1;
  }
  if (m_nIdLeft == 0 && (m_nIdLeft = startInstruction<kHooks>(*m_reg, fetchCsrMask())) == 0) return 0;  // a break before the word
  return idCycles<kHooks>(budget);
}

template <unsigned kHooks>
inline uint64_t CSivromain::idCycles(uint64_t budget) {
  uint64_t take = m_bStandbyDirty ? 1 : std::min<uint64_t>(m_nIdLeft, budget);
  m_nIdLeft -= static_cast<uint32_t>(take);
  m_nCoreCycles += static_cast<int64_t>(take);
  if (m_nIdLeft == 0) endInstruction<kHooks>();
  if (m_bStandbyDirty) checkStandby();
  return take;
}

// Whether anything needs the cycle by cycle path: an instruction under way, a hold, a
// prefix, a standby write, a status the instruction's end sets, a stop request or a stop.
bool CSivromain::pendingEvents() const {
  return m_nIdLeft || m_nStall || m_nWaitCycles > 0 || m_bStandbyDirty || m_bPrefixJustSet || m_nDsrPrefix ||
         m_nEndStatus || m_nSimRun == kStopRequest || !keepsRunning(m_nSimRun) || (m_nHooks & kHookEnd);
}

// The common case runs an instruction per pass: nothing pending before it, nothing
// raised by it (m_bEvents), and its cycles within the budget. Anything else goes through
// cycle(), which keeps the exact cycle order.
template <unsigned kHooks>
uint64_t CSivromain::runCycles(uint64_t cycles) {
  CoreRegisters& reg = *m_reg;  // never replaced: kept out of the instruction's load chain
  const uint32_t csrMask = fetchCsrMask();
  uint64_t done = 0, quickCycles = 0;
  uint32_t quickInstructions = 0;
  m_bEvents = pendingEvents();
  while (done < cycles) {
    if (!m_bEvents) {  // at an instruction boundary, running: a stop raises m_bEvents
      const uint32_t n = startInstruction<kHooks>(reg, csrMask);
      if (n == 0) continue;  // a break before the word (it raised m_bEvents)
      if (!m_bEvents && n <= cycles - done) {
        done += n;
        quickCycles += n;
        ++quickInstructions;
        continue;
      }
      m_nIdLeft = n;
      done += idCycles<kHooks>(cycles - done);
    } else if (keepsRunning(m_nSimRun)) {
      done += cycle<kHooks>(cycles - done);
    } else {
      break;
    }
    m_bEvents = pendingEvents();
  }
  m_nCoreCycles += static_cast<int64_t>(quickCycles);
  m_nInstCount += quickInstructions;
  return done;
}

uint64_t CSivromain::m_ExecuteCycles(uint64_t cycles) {
  ensureSettings();
  if (m_nSimRun == kUndefined) m_nSimRun = kRunning;  // reported by the burst that ran it
  chooseDataAccess();
  if (m_trace) m_trace->noData = m_description.family ? kCellNoData : 0;
  const bool wasRunning = keepsRunning(m_nSimRun);
  static constexpr uint64_t (CSivromain::*kLoops[])(uint64_t) = {
      &CSivromain::runCycles<0>,  &CSivromain::runCycles<1>,  &CSivromain::runCycles<2>,  &CSivromain::runCycles<3>,
      &CSivromain::runCycles<4>,  &CSivromain::runCycles<5>,  &CSivromain::runCycles<6>,  &CSivromain::runCycles<7>,
      &CSivromain::runCycles<8>,  &CSivromain::runCycles<9>,  &CSivromain::runCycles<10>, &CSivromain::runCycles<11>,
      &CSivromain::runCycles<12>, &CSivromain::runCycles<13>, &CSivromain::runCycles<14>, &CSivromain::runCycles<15>,
  };
  const uint64_t done = (this->*kLoops[m_nHooks & 15])(cycles);
  if (isStopped(m_nSimRun)) {
    flushPipeline();
    if (wasRunning) onRunStopped();  // the break's bit and addresses
  }
  syncCycleCounter();
  return done;
}

int32_t CSivromain::m_Execute() {
  m_ExecuteCycles(1);
  return 0;
}

// A stopped core (halt and stop included) restarts from PC: the instruction under way has
// run whole, so only the owed wait cycles remain to be counted.
void CSivromain::flushPipeline() {
  m_nCoreCycles += std::max(m_nWaitCycles, 0);
  m_nWaitCycles = 0;
  m_bWaitFlag = false;
  m_nIdLeft = 0;
}

void CSivromain::syncCycleCounter() {
  const int64_t delta = m_nCoreCycles - m_nCyclesSynced;
  if (delta == 0 || !m_api.dbg.GetCycleCounter || !m_api.dbg.SetCycleCounter) return;
  // The debugger may have set the counter since: add to what it holds now.
  int64_t counter = 0;
  uint8_t overflow = 0;
  m_api.dbg.GetCycleCounter(&counter, &overflow);
  const uint64_t bits = static_cast<uint64_t>(counter) + static_cast<uint64_t>(delta);
  m_api.dbg.SetCycleCounter(static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32));
  m_nCyclesSynced = m_nCoreCycles;
}

// The stop acceptor takes 0x5n then 0xAn to unlock stop mode; the program's byte is
// consumed. HLT and an unlocked STP end the run at the end of this cycle.
void CSivromain::checkStandby() {
  m_bStandbyDirty = false;
  if (!m_api.mem.GetVal || !m_api.mem.SetVal) return;
  uint8_t acceptor = 0;
  m_api.mem.GetVal(sim::kSpaceData, kStopAcceptor, &acceptor);
  if (acceptor) {
    if ((acceptor & 0x50) == 0x50 && m_nStopAcceptor == 0)
      m_nStopAcceptor = 1;
    else if ((acceptor & 0xA0) == 0xA0 && m_nStopAcceptor == 1)
      m_nStopAcceptor = 2;
    else
      m_nStopAcceptor = 0;
    m_api.mem.SetVal(sim::kSpaceData, kStopAcceptor, 0);
  }
  if (m_nSimRun == kStopRequest) return;
  uint8_t control = 0;
  m_api.mem.GetVal(sim::kSpaceData, kStandbyControl, &control);
  if (control & 2) {
    if (m_nStopAcceptor == 2) {
      m_nSimRun = kStop;
    } else {
      m_api.mem.SetVal(sim::kSpaceData, kStandbyControl, control & ~2u);
    }
    m_nStopAcceptor = 0;
  }
  if ((control & 1) && m_nSimRun != kStop) m_nSimRun = kHalt;
}

void CSivromain::clearStandbyRequests() {
  uint8_t control = 0;
  if (!m_api.mem.GetVal || !m_api.mem.SetVal || m_api.mem.GetVal(sim::kSpaceData, kStandbyControl, &control)) return;
  m_api.mem.SetVal(sim::kSpaceData, kStandbyControl, control & ~3u);
}

int32_t CSivromain::m_SimReset() {
  ensureSettings();
  *m_reg = CoreRegisters{};
  if (!m_api.mem.GetWordVal) return sim::kSimNoEntryPoint;
  m_reg->sp = codeWord(0);
  m_reg->pc = codeWord(2);
  m_nIdLeft = 0;
  m_nInstCount = 0;
  m_nDsrPrefix = 0;
  m_bPrefixJustSet = false;
  m_nEndStatus = 0;
  m_nStopAcceptor = 0;
  m_bStandbyDirty = false;
  m_nSimRun = kReset;
  m_nCoreCycles = m_nCyclesSynced = 0;
  if (m_api.dbg.SetCycleCounter) m_api.dbg.SetCycleCounter(0, 0);
  if (m_api.dbg.SetBreakStatus) m_api.dbg.SetBreakStatus(0);
  m_SetDSR(0);
  clearStandbyRequests();
  InitSfr();  // interrupt enables and requests of the table are 0 after a reset
  m_InitAutoInterruptCounter();
  m_ExternalReset();
  m_nStall = 0;
  m_bWaitFlag = false;
  m_nWaitCycles = 0;
  return sim::kSimOk;
}

void CSivromain::m_ExternalRun() {
  for (const sim::PerApi& peripheral : m_api.peripherals)
    if (peripheral.Run) peripheral.Run();
}

void CSivromain::m_InternalRun() {
  if (!m_description.coproPath.empty() && m_api.cp.Run) m_api.cp.Run();
}

// A hold bit of a request stalls the next cycle; the wait-cycle bit asks for a wait cycle,
// which the coprocessor also owes.
void CSivromain::m_GetExternalWait() {
  m_nStall = 0;
  auto take = [this](uint8_t request, bool coprocessor) {
    m_nStall |= request & (sim::kWaitHoldA | sim::kWaitHoldB);
    if (request & sim::kWaitCycle) {
      m_bWaitFlag = true;
      if (coprocessor) ++m_nWaitCycles;
    }
    if (request & (sim::kWaitHoldA | sim::kWaitHoldB | sim::kWaitCycle)) m_bEvents = true;
  };
  uint8_t request = 0;
  if (!m_description.coproPath.empty() && m_api.cp.GetWaitReq && m_api.cp.GetWaitReq(&request) == 0)
    take(request, true);
  for (const sim::PerApi& peripheral : m_api.peripherals) {
    request = 0;
    if (peripheral.GetWaitReq && peripheral.GetWaitReq(&request) == 0) take(request, false);
  }
}

void CSivromain::m_ExternalReset() {
  if (!m_description.coproPath.empty() && m_api.cp.Reset) m_api.cp.Reset();
  for (const sim::PerApi& peripheral : m_api.peripherals)
    if (peripheral.Reset) peripheral.Reset();
}

int32_t CSivromain::m_GetCount(uint32_t* count) const {
  if (count) *count = m_nInstCount;
  return sim::kSimOk;
}
