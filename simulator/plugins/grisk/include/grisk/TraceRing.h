// The trace ring of the debug plug-in: 0x40000 trace records, a write position and a flag
// that says the ring has wrapped. Record numbers count from the oldest record: slot k
// before a wrap, slot (position + k) modulo the ring's size after it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "simulator/SimRecords.h"

namespace grisk {

class CTraceRing {
 public:
  CTraceRing();

  // Writes `count` records from slot `position` on, wrapping at the end; the position then
  // follows the last one. -1 (0 written) for a position beyond the ring, no records, or null.
  int32_t Write(uint32_t position, uint16_t count, uint16_t* written, const TRMEM* records);
  // Copies up to `count` records from record `first` on. Before a wrap the slot at the write
  // position comes last, after a wrap the oldest record once more; callers rely on both.
  int32_t Read(uint32_t first, uint16_t count, uint16_t* read, TRMEM* records) const;
  // Finds the `occurrence`-th record whose field (a sim::TraceField) AND mask equals value,
  // walking from the newest back (kSearchOlder) or from the oldest on (kSearchNewer).
  int32_t Search(uint8_t direction, uint16_t field, uint32_t value, uint32_t mask, uint32_t occurrence,
                 uint32_t* found) const;

  uint32_t position() const { return m_position; }
  uint8_t wrapped() const { return m_wrapped; }
  void Clear();

 private:
  uint32_t recordOfSlot(uint32_t slot) const;

  struct FreeSlots {
    void operator()(TRMEM* slots) const { std::free(slots); }
  };
  // Zeroed pages from the system, touched only as records are written: a simulator that
  // never traces does not pay for the ring at its start.
  std::unique_ptr<TRMEM[], FreeSlots> m_slots;
  uint32_t m_position = 0;
  uint8_t m_wrapped = 0;
};

}  // namespace grisk
