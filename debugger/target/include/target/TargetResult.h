// The status word that every object of the target command layer carries: the outcome of
// its last operation. Each operation sets it to 0 first and leaves its outcome in it, so
// callers test it right after the call. A copy starts with status 0; assigning one value
// to another leaves the target's status as it was (an object whose address is reassigned
// keeps the status of its last operation).
#pragma once

#include "platform/afx/AfxTypes.h"

// The status values of the layer.
enum TargetStatus : WORD {
  TARGET_OK = 0,
  TARGET_END = 1,              // the element just delivered was the last of the range
  TARGET_COMM_FAILED = 2,      // the link failed, or the user cancelled
  TARGET_ERROR = 4,            // an emulator error already shown, or no memory
  TARGET_OUTSIDE_MAP = 20,     // the address lies in no usable map range; nothing done
  TARGET_OUTSIDE_MAP_END = 21, // both of the above
  TARGET_RUNNING = 0x100,
  TARGET_BREAK = 0x200,
};

class CTargetResult {
 public:
  CTargetResult() = default;
  CTargetResult(const CTargetResult&) {}
  CTargetResult& operator=(const CTargetResult&) { return *this; }

  // Stores the new status and returns the previous one.
  WORD SetStatus(WORD status) {
    WORD previous = m_wStatus;
    m_wStatus = status;
    return previous;
  }
  bool IsOk() const { return m_wStatus == TARGET_OK; }
  // Bit 0: the end of the range was reached (1 and 21).
  bool TestStatusBit0() const { return (m_wStatus & 0x0001) != 0; }
  // Bit 4: the address lies outside the usable memory map (20 and 21).
  bool TestStatusBit4() const { return (m_wStatus & 0x0010) != 0; }
  // Bit 8: the target was started or still runs (0x100).
  bool TestStatusBit100() const { return (m_wStatus & TARGET_RUNNING) != 0; }

  WORD m_wStatus = TARGET_OK;
};
