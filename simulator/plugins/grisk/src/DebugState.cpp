/*
 * Stores the values that the debug plug-in's calls set and read back, with little logic beyond
 * copying. The exceptions are a mark count that one getter clears, a cycle counter that remembers
 * a wrap, and break parameters copied field by field.
 */
#include "grisk/DebugState.h"

namespace grisk {

namespace {

constexpr std::size_t kMarksLimit = 0x1000000;

// The empty braces value-initialise the structure, so no field is left indeterminate before the
// defaults go in.
BRKPARAM initialBreakParam() {
  BRKPARAM param{};
  param.passCount = 1;
  for (BRKCONDITION& condition : param.conditions) {
    condition.addressMask = 0xFFFFFFFF;
    condition.dataMask = 0xFF;
    condition.matchSense = 1;
  }
  param.dataPassCount = 1;
  param.mode = 6;
  return param;
}

// Used in both directions, so the reserved bytes of the stored copy and of a caller's structure
// are left alone.
void copyBreakParam(BRKPARAM& to, const BRKPARAM& from) {
  to.address = from.address;
  to.passCount = from.passCount;
  for (int i = 0; i < 4; ++i) to.conditions[i] = from.conditions[i];
  to.dataPassCount = from.dataPassCount;
  to.mode = from.mode;
  to.enables = from.enables;
}

// The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined. Low 5
// and high 1 give 0x100000005.
uint64_t fromHalves(uint32_t low, uint32_t high) { return uint64_t{high} << 32 | low; }

}  // namespace

CDebugState::CDebugState() : m_marks(kMarksLimit), m_breakParam(initialBreakParam()) {}

int32_t CDebugState::GetIEIncCount(uint32_t* count) {
  if (!count) return -1;
  *count = m_markCount;
  // Reading starts the count anew; a null pointer returns earlier and loses nothing.
  m_markCount = 0;
  return 0;
}

int32_t CDebugState::GetIECount(uint32_t* count) const {
  if (!count) return -1;
  *count = m_markCount;
  return 0;
}

void CDebugState::SetTraceCountBP(uint32_t count) {
  // Sets the running count and the setting together, whereas SetTraceCountBPUpdate() moves only
  // the running count.
  m_traceCount = count;
  m_traceCountSetting = count;
}

void CDebugState::GetCycleCounter(int64_t* cycles, uint8_t* overflow) const {
  if (!cycles || !overflow) return;
  *cycles = static_cast<int64_t>(m_cycles);
  *overflow = m_cycleOverflow;
}

void CDebugState::SetCycleCounter(uint32_t low, uint32_t high) {
  m_cycles = fromHalves(low, high);
  m_cycleOverflow = 0;
}

void CDebugState::IncCycleCounter(uint32_t low, uint32_t high) {
  uint64_t before = m_cycles;
  m_cycles += fromHalves(low, high);
  // An unsigned sum is smaller than its start exactly when it wrapped: 0xFFFFFFFFFFFFFFFF plus 2
  // gives 1. Later additions leave the flag set; SetCycleCounter() clears it.
  if (m_cycles < before) m_cycleOverflow = 1;
}

void CDebugState::SetBreakParam(const BRKPARAM& param) { copyBreakParam(m_breakParam, param); }

int32_t CDebugState::GetBreakParam(BRKPARAM* param) const {
  if (!param) return -1;
  copyBreakParam(*param, m_breakParam);
  return 0;
}

}  // namespace grisk
