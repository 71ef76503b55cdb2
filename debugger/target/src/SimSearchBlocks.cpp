#include "target/SimSearchBlocks.h"

#include <algorithm>
#include <vector>

namespace {

// Large enough that a search over a whole memory takes few simulator calls, each of
// which waits for the simulator's lock.
constexpr DWORD kBlockBytes = 0x1000;

struct HeldBlock {
  DWORD first = 1, last = 0;  // empty
  std::vector<BYTE> bytes;
  bool holds(DWORD linear) const { return first <= linear && linear <= last; }
};

}  // namespace

MemoryPeek BlockedPeek(MapRangeOf rangeOf, bool (*readable)(DWORD), BlockRead read) {
  auto held = std::make_shared<HeldBlock>();
  return [held, rangeOf = std::move(rangeOf), readable, read = std::move(read)](DWORD linear, BYTE& value,
                                                                                DWORD& attribute) {
    DWORD rangeFirst = 0, rangeLast = 0;
    attribute = MAP_NA;
    if (!rangeOf(linear, attribute, rangeFirst, rangeLast) || !readable(attribute)) return true;
    if (!held->holds(linear)) {
      // Aligned blocks serve a backward walk as well as a forward one.
      const DWORD first = std::max(rangeFirst, linear & ~(kBlockBytes - 1));
      const DWORD last = std::min(rangeLast, (linear | (kBlockBytes - 1)));
      held->bytes.assign(last - first + 1, 0);
      held->first = 1, held->last = 0;
      if (!read(first, last - first + 1, held->bytes.data())) return false;
      held->first = first, held->last = last;
    }
    value = held->bytes[linear - held->first];
    return true;
  };
}
