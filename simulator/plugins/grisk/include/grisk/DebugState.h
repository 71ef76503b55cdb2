// The simulator's debug state that the debug plug-in keeps for the engine: the
// instruction-executed marks and their count, the trace ring and trace count break value,
// the 64-bit cycle counter, and the break status, condition and parameters. The engine
// decides when to mark, trace, count and stop; this only keeps the values.
#pragma once

#include <cstdint>

#include "grisk/TraceRing.h"
#include "simulator/J5Memory.h"
#include "simulator/SimRecords.h"

namespace grisk {

class CDebugState {
 public:
  CDebugState();

  // One mark byte per code address; code addresses are below 0x1000000.
  CJ5Memory& marks() { return m_marks; }
  CTraceRing& trace() { return m_trace; }

  int32_t GetIEIncCount(uint32_t* count);
  void SetIECount(uint32_t count) { m_markCount = count; }
  int32_t GetIECount(uint32_t* count) const;

  void SetTraceCountBP(uint32_t count);
  void SetTraceCountBPUpdate(uint32_t count) { m_traceCount = count; }
  uint32_t traceCount() const { return m_traceCount; }
  uint32_t traceCountSetting() const { return m_traceCountSetting; }

  // Reports only when both pointers are set.
  void GetCycleCounter(int64_t* cycles, uint8_t* overflow) const;
  void SetCycleCounter(uint32_t low, uint32_t high);
  // Adds; the overflow flag is set once the 64-bit sum wraps.
  void IncCycleCounter(uint32_t low, uint32_t high);

  uint32_t breakStatus = 0;
  uint16_t breakCondition = 0x38;

  // Every field but the reserved bytes.
  void SetBreakParam(const BRKPARAM& param);
  int32_t GetBreakParam(BRKPARAM* param) const;

 private:
  CJ5Memory m_marks;
  uint32_t m_markCount = 0;
  CTraceRing m_trace;
  uint32_t m_traceCount = 3;
  uint32_t m_traceCountSetting = 0;
  uint64_t m_cycles = 0;
  uint8_t m_cycleOverflow = 0;
  BRKPARAM m_breakParam;
};

}  // namespace grisk
