// A memory search on the simulator: the simulator has no search of its own, so the
// debugger reads the memory through the target layer in blocks and searches it with the
// same pattern walk as on the emulator. A block never leaves the map range of the byte
// asked for, so no byte outside the simulated memory is ever asked of the simulator.
#pragma once

#include <functional>
#include <memory>

#include "target/EmulatorMemory.h"

// The map range of a linear address: its attribute, first and last address; FALSE when
// no range holds it.
using MapRangeOf = std::function<bool(DWORD linear, DWORD& attribute, DWORD& first, DWORD& last)>;
// Reads count bytes from first on; FALSE when the read failed (its status is set).
using BlockRead = std::function<bool(DWORD first, DWORD count, BYTE* bytes)>;

// A reader for a search: a byte whose attribute readable() refuses gives only its
// attribute; any other comes from the block that holds it, read once.
MemoryPeek BlockedPeek(MapRangeOf rangeOf, bool (*readable)(DWORD), BlockRead read);

// The map range lookup of a memory object's static attributeOf(linear, attribute, range).
template <class Range, class AttributeOf>
MapRangeOf MapRangeLookup(AttributeOf attributeOf) {
  return [attributeOf](DWORD linear, DWORD& attribute, DWORD& first, DWORD& last) {
    Range range;
    if (!attributeOf(linear, attribute, &range)) return false;
    first = range.start.GetLinear();
    last = range.end.GetLinear();
    return true;
  };
}
