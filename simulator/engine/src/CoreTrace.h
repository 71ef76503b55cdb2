// The trace as the core writes it: one cell per machine cycle, written once into a ring of
// the debug plug-in's size while the core runs, and handed to the plug-in's ring (the
// trace the debugger reads) only when a run stops or the trace is looked at, so that a
// long run costs one small store a cycle and the plug-in gets only the newest records.
//
// An instruction runs whole in its first cycle; the data accesses it made (kept in order)
// are laid on its cycles afterwards: on a J5 core one byte a cycle, on a W27 core a word
// or a byte a cycle, in the last cycles of the instruction (the first ones fetch its
// operand words), the rest on its last cycle.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "simulator/DbgApi.h"

// One data access of the current instruction: the physical data address (DSR segment
// included), the byte and its direction.
struct CoreAccess {
  uint32_t address;
  uint8_t byte;
  bool write;
};

struct TraceCell {
  uint32_t instruction;  // 20-bit address of the instruction
  uint32_t dataAddress;  // 0 in a cycle without a data access
  uint16_t data;         // J5: the byte; W27: the word (or the byte in its half)
  uint8_t psw;
  uint8_t flags;         // kCell*
};

enum : uint8_t {
  kCellFirst = 0x01,      // the instruction's first cycle
  kCellInterrupt = 0x02,  // a cycle of an interrupt entry
  // W27: which part of the data word was accessed
  kCellWord = 0x00, kCellHighByte = 0x40, kCellLowByte = 0x80, kCellNoData = 0xC0,
};

struct CoreTrace {
  static constexpr uint32_t kSize = sim::kTraceRecords;
  static_assert((kSize & (kSize - 1)) == 0, "the ring is indexed by masking");

  struct FreeCells {
    void operator()(TraceCell* ring) const { std::free(ring); }
  };
  // Zeroed pages from the system, touched only as far as the ring has been written.
  std::unique_ptr<TraceCell[], FreeCells> cells{static_cast<TraceCell*>(std::calloc(kSize, sizeof(TraceCell)))};
  CoreTrace() {
    if (!cells) throw std::bad_alloc();
  }

  uint64_t written = 0;         // cells written since the trace was cleared
  uint64_t synced = 0;          // of them, the ones the plug-in's ring has
  uint32_t sinceCountBreak = 0;  // records since the last trace count break
  uint8_t noData = 0;            // a cycle's flags without data: kCellNoData on a W27 core, set each burst

  // The next `n` cells, counted at once: the cells are then filled through the returned
  // pointer and index, so that no store to a cell makes the count be read again.
  uint64_t take(uint32_t n) {
    const uint64_t first = written;
    written += n;
    sinceCountBreak += n;
    return first;
  }
  TraceCell& at(uint64_t cell) { return cells[cell & (kSize - 1)]; }
  void clear() { written = synced = sinceCountBreak = 0; }
};

// The accesses of the current instruction; more than fit are not kept.
struct CoreAccesses {
  std::array<CoreAccess, 16> list{};
  uint8_t count = 0;
  void add(uint32_t address, uint8_t byte, bool write) {
    if (count < list.size()) list[count++] = {address, byte, write};
  }
};
