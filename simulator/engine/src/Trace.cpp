// Trace records: the cells of the instructions that made data accesses and of held
// cycles, and the hand-over of the cells to the debug plug-in's ring, where the debugger
// reads, searches and clears them.
//
// Record fields: J5 cores carry the data byte, the first-cycle mark (cycle flags 1) and
// the interrupt-entry mark (the access byte, 1); W27 cores the data word and one flag
// byte (bit 0 interrupt entry, bit 1 first cycle, bits 7-6 the part of the word accessed:
// 0 the word, 0x40 the high byte, 0x80 the low byte, 0xC0 none). A cycle without a data
// access has data address 0.
#include <algorithm>
#include <vector>

#include "CoreOps.h"
#include "CoreTrace.h"
#include "engine/Sivromain.h"

namespace {

// One transfer of a cycle: a byte, or on a W27 core a word made of two bytes.
struct Transfer {
  uint32_t address;
  uint16_t data;
  uint8_t form;
};

// The accesses as the core's bus moves them: W27 joins the two bytes of a word (even
// address, then the next one, the same direction) into one transfer.
unsigned transfers(const CoreAccesses& accesses, bool w27, std::array<Transfer, 16>& out) {
  unsigned n = 0;
  for (unsigned i = 0; i < accesses.count; ++i) {
    const CoreAccess& a = accesses.list[i];
    if (w27 && i + 1 < accesses.count && !(a.address & 1) && accesses.list[i + 1].address == a.address + 1 &&
        accesses.list[i + 1].write == a.write) {
      out[n++] = {a.address, static_cast<uint16_t>(a.byte | accesses.list[i + 1].byte << 8), kCellWord};
      ++i;
    } else if (w27) {
      const bool high = a.address & 1;
      out[n++] = {a.address, static_cast<uint16_t>(high ? a.byte << 8 : a.byte), high ? kCellHighByte : kCellLowByte};
    } else {
      out[n++] = {a.address, a.byte, 0};
    }
  }
  return n;
}

template <bool kW27>
TRMEM recordOf(const TraceCell& cell) {
  TRMEM record{};
  record.instructionAddress = cell.instruction;
  record.psw = cell.psw;
  record.dataAddress = cell.dataAddress;
  if constexpr (kW27) {
    record.dataWord = cell.data;
    record.cycleFlags = static_cast<uint8_t>((cell.flags & 0xC0) | (cell.flags & kCellInterrupt ? 1 : 0) |
                                             (cell.flags & kCellFirst ? 2 : 0));
  } else {
    record.data = static_cast<uint8_t>(cell.data);
    record.access = cell.flags & kCellInterrupt ? 1 : 0;
    record.cycleFlags = cell.flags & kCellFirst ? 1 : 0;
  }
  return record;
}

// The records of `count` cells from `first` on, in the family's form chosen once a block.
template <bool kW27>
void recordsOf(const CoreTrace& t, uint64_t first, uint32_t count, TRMEM* records) {
  for (uint32_t i = 0; i < count; ++i) records[i] = recordOf<kW27>(t.cells[(first + i) & (CoreTrace::kSize - 1)]);
}

}  // namespace

// The transfers go to the instruction's last cycles; more transfers than cycles share
// the last one, where the last of them stands.
void CSivromain::traceAccesses(uint32_t cycles) {
  const bool w27 = m_description.family != 0;
  std::array<Transfer, 16> moved;
  const unsigned n = transfers(*m_access, w27, moved);
  const uint32_t firstMoving = cycles > n ? cycles - n : 0;
  CoreTrace& t = *m_trace;
  const uint64_t first = t.take(cycles);
  for (uint32_t i = 0; i < cycles; ++i) {
    TraceCell& cell = t.at(first + i);
    cell = {m_nInstAddress, 0, 0, m_reg->psw, static_cast<uint8_t>(i == 0 ? kCellFirst : 0)};
    if (i < firstMoving) {
      if (w27) cell.flags |= kCellNoData;
      continue;
    }
    const Transfer& x = moved[i + 1 == cycles ? n - 1 : i - firstMoving];
    cell.dataAddress = x.address;
    cell.data = x.data;
    cell.flags |= x.form;
  }
}

void CSivromain::traceHeldCycle() {
  CoreTrace& t = *m_trace;
  t.at(t.take(1)) = {m_nInstAddress, 0, 0, m_reg->psw, static_cast<uint8_t>(m_description.family ? kCellNoData : 0)};
}

// The newest records that the plug-in has not seen go to its ring, at its write position,
// so that its position and wrap flag follow every record written; at most a ring's worth
// is copied, however long the run was.
void CSivromain::flushTrace() {
  if (!m_trace || m_trace->written == m_trace->synced || !m_api.dbg.GetTracePointer || !m_api.dbg.WriteTraceMemory)
    return;
  CoreTrace& t = *m_trace;
  const uint64_t pending = t.written - t.synced;
  const uint64_t copied = std::min<uint64_t>(pending, CoreTrace::kSize);
  uint32_t position = 0;
  uint8_t wrapped = 0;
  m_api.dbg.GetTracePointer(&position, &wrapped);
  position = static_cast<uint32_t>((position + pending - copied) % CoreTrace::kSize);
  const bool w27 = m_description.family != 0;
  constexpr uint32_t kBlock = 4096;
  std::vector<TRMEM> block(kBlock);
  for (uint64_t cell = t.written - copied; cell < t.written;) {
    const uint32_t room = CoreTrace::kSize - position;  // the plug-in takes one stretch a call
    const uint32_t count = static_cast<uint32_t>(std::min<uint64_t>({t.written - cell, kBlock, room}));
    if (w27)
      recordsOf<true>(t, cell, count, block.data());
    else
      recordsOf<false>(t, cell, count, block.data());
    cell += count;
    uint16_t written = 0;
    m_api.dbg.WriteTraceMemory(position, static_cast<uint16_t>(count), &written, block.data());
    position = (position + count) % CoreTrace::kSize;
  }
  t.synced = t.written;
}
