// The interrupt controller. Sources come from the debugger's table (vector, enable and
// request bits in data memory); the index is the priority. At each instruction boundary
// the first requested source is the candidate; it is taken when its enable bit is set
// (when it has one) and the current exception level admits its class:
//
//   emulator-type (vector 6, 7)          level 3, while ELEVEL is at most 3
//   non-maskable (8 to 0x7F, no enable)  level 2, while ELEVEL is at most 2
//   maskable (8 to 0x7F, with enable)    level 1, while MIE is 1 and ELEVEL is 0
//
// A maskable request is refused at ELEVEL 1: an interrupt handler is not interrupted by
// another maskable source. Reset-type and other requests are never admitted here.
// Taking a request saves PC, CSR and PSW in the new level's ELR, ECSR and EPSW, clears the
// request bit and jumps through the vector word.
#include <algorithm>

#include "CoreOps.h"
#include "EngineDebug.h"
#include "engine/Sivromain.h"

namespace {


IntClass classOf(const INTERRUPTTABLE& source) {
  const uint16_t vector = static_cast<uint16_t>(source.vector);
  if (vector >= 2 && vector <= 5) return IntClass::kReset;
  if (vector == 6 || vector == 7) return IntClass::kEmulator;
  if (vector >= 8 && vector <= 0x7F) return source.enableAddress ? IntClass::kMaskable : IntClass::kNonMaskable;
  return IntClass::kOther;
}

// Highest ELEVEL at which a class is admitted, and the level it enters; -1: never here.
struct Admission {
  int highestLevel;
  unsigned newLevel;
  uint32_t cycles;
};
Admission admissionOf(IntClass kind) {
  switch (kind) {
    case IntClass::kEmulator: return {3, 3, 4};
    case IntClass::kNonMaskable: return {2, 2, 3};
    case IntClass::kMaskable: return {0, 1, 3};
    default: return {-1, 0, 0};
  }
}

// One draw of the platform's classic generator from `seed`: 0 to 32767.
uint32_t drawRandom(uint32_t seed) { return ((seed * 214013u + 2531011u) >> 16) & 0x7FFF; }

}  // namespace

int32_t CSivromain::m_SetInterruptInfo(uint8_t count, const INTERRUPTTABLE* table) {
  EngineDebug& d = debug();
  if (count > d.table.size() || (count && !table)) return sim::kSimFailed;
  d.sourceCount = count;
  std::copy(table, table + count, d.table.begin());
  InitSfr();
  updateDebugHooks();
  return sim::kSimOk;
}

int32_t CSivromain::m_SetInterruptSetting(const INTERRUPTSETTING* settings) {
  EngineDebug& d = debug();
  if (d.sourceCount && !settings) return sim::kSimFailed;
  std::copy(settings, settings + d.sourceCount, d.settings.begin());
  return m_InitAutoInterruptCounter();
}

int32_t CSivromain::m_GetInterruptSetting(INTERRUPTSETTING* settings) const {
  if (!m_debug || !m_debug->sourceCount) return sim::kSimOk;
  if (!settings) return sim::kSimFailed;
  std::copy(m_debug->settings.begin(), m_debug->settings.begin() + m_debug->sourceCount, settings);
  return sim::kSimOk;
}

void CSivromain::InitSfr() {
  if (!m_api.mem.GetVal || !m_api.mem.SetVal) return;
  m_SetDSR(0);
  clearStandbyRequests();
  const EngineDebug& d = debug();
  for (unsigned i = 0; i < d.sourceCount; ++i) {
    if (d.table[i].enableAddress) m_api.mem.SetVal(sim::kSpaceData, d.table[i].enableAddress, 0);
    m_api.mem.SetVal(sim::kSpaceData, d.table[i].requestAddress, 0);
  }
}

int32_t CSivromain::m_InitAutoInterruptCounter() {
  EngineDebug& d = debug();
  d.generating = false;
  for (unsigned i = 0; i < d.sourceCount; ++i) {
    const INTERRUPTSETTING& s = d.settings[i];
    d.generators[i].generated = false;
    if (s.enabled && s.oneShotEnabled && s.oneShotMode == 1) d.generators[i].oneShot = s.oneShotCycles;
    if (s.enabled && s.randomEnabled) setAutoIntCount(i);
    d.generating = d.generating || (s.enabled && (s.oneShotEnabled || s.randomEnabled));
  }
  updateDebugHooks();
  return sim::kSimOk;
}

void CSivromain::setAutoIntCount(unsigned source) {
  EngineDebug& d = debug();
  const INTERRUPTSETTING& s = d.settings[source];
  if (s.largestInterval == 0) {
    d.generators[source].interval = s.smallestInterval;
    return;
  }
  const uint32_t r = drawRandom(d.randomSeed);
  d.randomSeed = r;
  const auto smallest = static_cast<uint32_t>(s.smallestInterval), largest = static_cast<uint32_t>(s.largestInterval);
  const float span = static_cast<float>(largest - smallest + 1u);
  d.generators[source].interval = smallest + static_cast<uint64_t>(span * static_cast<float>(r) / 32768.0f);
}

static void setRequest(const sim::MemApi& mem, const INTERRUPTTABLE& source) {
  uint8_t byte = 0;
  mem.GetVal(sim::kSpaceData, source.requestAddress, &byte);
  mem.SetVal(sim::kSpaceData, source.requestAddress, byte | source.requestMask);
}

// The generator, once per instruction start: its counters drop by the instruction's
// cycles, one more under a DSR prefix.
void CSivromain::generateInterrupts(uint32_t cycles) {
  EngineDebug& d = *m_debug;
  if (!m_api.mem.GetVal || !m_api.mem.SetVal || !m_api.dbg.GetCycleCounter) return;
  const uint64_t step = cycles + (m_nDsrPrefix ? 1 : 0);
  for (unsigned i = 0; i < d.sourceCount; ++i) {
    const INTERRUPTSETTING& s = d.settings[i];
    EngineDebug::Generator& g = d.generators[i];
    if (!s.enabled) continue;
    if (s.oneShotEnabled && s.oneShotMode == 0 && m_nInstAddress == s.oneShotAddress) {
      setRequest(m_api.mem, d.table[i]);
      g.generated = true;
    } else if (s.oneShotEnabled && s.oneShotMode != 0) {
      if (g.oneShot <= step) {
        setRequest(m_api.mem, d.table[i]);
        g.generated = true;
      }
      g.oneShot -= std::min(g.oneShot, step);
    }
    if (s.randomEnabled) {
      if (g.interval <= step) {
        setRequest(m_api.mem, d.table[i]);
        setAutoIntCount(i);
      } else {
        g.interval -= step;
      }
    }
  }
}

// The first requested source's class when it is enabled, else none.
int CSivromain::checkInterrupt(const CoreRegisters&) {
  EngineDebug& d = *m_debug;
  for (unsigned i = 0; i < d.sourceCount; ++i) {
    const INTERRUPTTABLE& source = d.table[i];
    uint8_t request = 0;
    m_api.mem.GetVal(sim::kSpaceData, source.requestAddress, &request);
    if (!(request & source.requestMask)) continue;
    if (source.enableAddress) {
      uint8_t enable = 0;
      m_api.mem.GetVal(sim::kSpaceData, source.enableAddress, &enable);
      if (!(enable & source.enableMask)) return 0;
    }
    d.pending = classOf(source);
    d.pendingIndex = static_cast<uint8_t>(i);
    d.pendingVector = static_cast<uint16_t>(source.vector);
    return 1;
  }
  d.pending = IntClass::kNone;
  return 0;
}

// At an instruction boundary: the entry sequence of an admitted request in place of the
// instruction; `cycles` its cycles.
bool CSivromain::takeInterrupt(CoreRegisters& reg, uint32_t& cycles) {
  EngineDebug& d = *m_debug;
  if (!d.sourceCount || !m_api.mem.GetVal || !m_api.mem.SetVal || !checkInterrupt(reg)) return false;
  const Admission admission = admissionOf(d.pending);
  if (admission.highestLevel < 0 || static_cast<int>(reg.level()) > admission.highestLevel ||
      (d.pending == IntClass::kMaskable && !reg.flag(kPswMIE))) {
    if (static_cast<int>(reg.level()) > admission.highestLevel) d.pending = IntClass::kNone;
    return false;
  }
  const unsigned level = admission.newLevel;
  const INTERRUPTTABLE& source = d.table[d.pendingIndex];
  reg.elr[level] = reg.pc;
  reg.ecsr[level] = reg.csr;
  reg.epsw[level] = reg.psw;
  reg.psw = static_cast<uint8_t>((reg.psw & ~kPswELevel) | level);
  uint8_t request = 0;
  m_api.mem.GetVal(sim::kSpaceData, source.requestAddress, &request);
  m_api.mem.SetVal(sim::kSpaceData, source.requestAddress, request & ~source.requestMask);
  reg.pc = codeWord(d.pendingVector);
  reg.csr = 0;
  EngineDebug::Generator& g = d.generators[d.pendingIndex];
  if (g.generated) {
    INTERRUPTSETTING& s = d.settings[d.pendingIndex];
    g.generated = false;
    s.oneShotEnabled = 0;
    if (!s.randomEnabled) s.enabled = 0;
  }
  d.pending = IntClass::kNone;
  cycles = admission.cycles;
  return true;
}

int32_t CSivromain::m_CheckInterruptStopHalt() {
  if (!m_debug || (m_nSimRun != kHalt && m_nSimRun != kStop) || !m_api.mem.GetVal || !m_api.mem.SetVal)
    return sim::kSimOk;
  const EngineDebug& d = *m_debug;
  for (unsigned i = 0; i < d.sourceCount; ++i) {
    const INTERRUPTTABLE& source = d.table[i];
    uint8_t request = 0, enable = 0;
    m_api.mem.GetVal(sim::kSpaceData, source.requestAddress, &request);
    if (!(request & source.requestMask)) continue;
    if (source.enableAddress) m_api.mem.GetVal(sim::kSpaceData, source.enableAddress, &enable);
    if (!source.enableAddress || (enable & source.enableMask)) {
      m_nSimRun = kRunning;
      clearStandbyRequests();
    }
    break;
  }
  return sim::kSimOk;
}
