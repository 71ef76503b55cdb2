/*
 * Decodes a memory definition record and keeps range lists in order. parseMemoryDefinition reads
 * the fields strictly in sequence, with readRanges for the three counted range lists. insertRange
 * first cuts a new range around other kinds with uncoveredParts, then hands each remaining part to
 * mergeRange, which joins it to its own kind and puts it in its sorted place.
 */
#include "Memdesc.h"

#include <algorithm>

#include "objtools/ObjectRecord.h"

namespace trel {

namespace {

bool readRanges(objtools::BodyReader& r, RangeList& list, bool extended) {
  std::size_t count = r.byte();
  // An entry takes 5 bytes (two words and a kind) or 7 with a segment byte before each word, so a
  // count of 3 needs 15 or 21 bytes.
  if (r.remaining() < count * (extended ? 7 : 5)) return false;
  for (std::size_t i = 0; i < count; ++i) {
    MemoryRange range;
    if (extended) {
      // The segment byte forms the bits above the offset: segment 1 with offset 8000H gives
      // 18000H.
      range.start = (std::uint32_t{r.byte()} << 16);
      range.start |= r.word();
      range.end = (std::uint32_t{r.byte()} << 16);
      range.end |= r.word();
    } else {
      range.start = r.word();
      range.end = r.word();
    }
    range.kind = r.byte();
    list.push_back(range);
  }
  return r.ok();
}

// The parts of [start, end] that no range of another kind covers.
RangeList uncoveredParts(const RangeList& list, const MemoryRange& range) {
  RangeList parts{range};
  for (const MemoryRange& other : list) {
    if (other.kind == range.kind) continue;
    RangeList next;
    for (const MemoryRange& p : parts) {
      if (other.end < p.start || other.start > p.end) {
        next.push_back(p);
        continue;
      }
      // What remains on either side is kept: RAM 0-FFFF against ROM 4000-7FFF leaves 0-3FFF and
      // 8000-FFFF. The tests also keep the -1 and +1 from wrapping. A part covered completely
      // leaves nothing.
      if (other.start > p.start) next.push_back({p.start, other.start - 1, p.kind});
      if (other.end < p.end) next.push_back({other.end + 1, p.end, p.kind});
    }
    parts = std::move(next);
  }
  return parts;
}

bool overlapsOtherKind(const RangeList& list, const MemoryRange& range) {
  return std::any_of(list.begin(), list.end(), [&](const MemoryRange& o) {
    return o.kind != range.kind && o.start <= range.end && range.start <= o.end;
  });
}

// Adds a range that overlaps no range of another kind, merging the same kind's neighbours.
void mergeRange(RangeList& list, MemoryRange range) {
  auto touches = [&](const MemoryRange& o) {
    // Adjacent ranges count as touching, so 0-FF and 100-1FF become 0-1FF. The sum is made in 64
    // bits because an end of FFFFFFFFH plus 1 would wrap to 0.
    return o.kind == range.kind && o.start <= std::uint64_t{range.end} + 1 && range.start <= std::uint64_t{o.end} + 1;
  };
  for (auto it = list.begin(); it != list.end();) {
    if (touches(*it)) {
      range.start = std::min(range.start, it->start);
      range.end = std::max(range.end, it->end);
      it = list.erase(it);
    } else {
      ++it;
    }
  }
  auto at = std::find_if(list.begin(), list.end(), [&](const MemoryRange& o) { return o.start > range.start; });
  list.insert(at, range);
}

}  // namespace

// Entries are appended, so the description should arrive empty; after a false result it may be
// partly filled.
bool parseMemoryDefinition(std::span<const std::uint8_t> body, MemoryDescription& d) {
  objtools::BodyReader r(body);
  if (!readRanges(r, d.program, false)) return false;
  d.vectorStart = r.word();
  d.vectorEnd = r.word();
  std::size_t windows = r.byte();
  if (r.remaining() < windows * 5) return false;
  for (std::size_t i = 0; i < windows; ++i) {
    RomWindowEntry w;
    w.start = r.word();
    w.end = r.word();
    w.value = r.byte();
    d.romWindows.push_back(w);
  }
  d.noRomWin = (r.byte() & 1) != 0;
  d.romWinStart = r.word();
  d.romWinEnd = r.word();
  if (!readRanges(r, d.data, false)) return false;
  d.sfrStart = r.word();
  d.sfrEnd = r.word();
  d.iramStart = r.word();
  d.iramEnd = r.word();
  d.programSegments = r.byte();
  d.dataSegments = r.byte();
  if (!readRanges(r, d.above, true)) return false;
  return r.ok();
}

RangeInsert insertRange(RangeList& list, MemoryRange range, bool strict) {
  if (range.end < range.start) return RangeInsert::Done;
  if (strict && overlapsOtherKind(list, range)) return RangeInsert::OverlapsOtherKind;
  // The parts are worked out once, before mergeRange starts to change the list. A fully covered
  // range yields no parts and still returns Done.
  for (const MemoryRange& part : uncoveredParts(list, range)) mergeRange(list, part);
  return RangeInsert::Done;
}

RangeList sortedRanges(RangeList ranges) {
  std::stable_sort(ranges.begin(), ranges.end(),
                   [](const MemoryRange& a, const MemoryRange& b) { return a.start < b.start; });
  return ranges;
}

}  // namespace trel
