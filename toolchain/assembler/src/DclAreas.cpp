// The /B options add memory to the map after the device definition file is read. Each
// area is checked against the bounds and the memory already there, split into its part
// in physical segment 0 and its part above, and inserted in order, joining the ranges it
// touches.
#include "Asm.h"
#include "Messages.h"
#include "platform/Text.h"

namespace kasmo {

namespace {

enum AreaKind { AK_Ram = 0, AK_Rom = 1, AK_Nvram = 2, AK_NvramProgram = 3 };

const char* const kKindWords[] = {"RAM", "ROM", "NVRAM", "NVRAMP"};

struct Point {
  std::uint32_t seg;
  std::uint32_t off;
};

bool before(Point x, Point y) { return x.seg < y.seg || (x.seg == y.seg && x.off < y.off); }

bool overlaps(const MemoryRange& r, Point start, Point end) {
  return !before({r.endSeg, r.end}, start) && !before(end, {r.startSeg, r.start});
}

bool overlapsList(const std::vector<MemoryRange>& list, Point start, Point end) {
  for (const MemoryRange& r : list)
    if (overlaps(r, start, end)) return true;
  return false;
}

struct AreaLists {
  RangeList segmentZero;
  RangeList extended;  // RL_Count: none
};

AreaLists listsOf(int kind) {
  switch (kind) {
    case AK_Ram: return {RL_Data, RL_ExtRam};
    case AK_Rom: return {RL_Code, RL_ExtRom};
    case AK_Nvram: return {RL_NvRam, RL_ExtNv};
    default: return {RL_NvRom, RL_Count};
  }
}

// Two ranges touch when the second starts right after the first ends.
bool touches(const MemoryRange& first, const MemoryRange& second, std::uint32_t high) {
  if (first.endSeg == second.startSeg) return first.end + 1 == second.start;
  return second.startSeg == first.endSeg + 1u && second.start == 0 && first.end >= high;
}

void insertRange(Asm& a, RangeList list, MemoryRange r, std::uint32_t high) {
  DeviceMemoryMap& m = a.dev.map;
  std::vector<MemoryRange>& ranges = m.ranges[list];
  std::uint8_t& count = m.groupCounts[groupOf(list)];
  std::size_t at = 0;
  while (at < ranges.size() && !before({r.startSeg, r.start}, {ranges[at].startSeg, ranges[at].start})) ++at;
  bool joinsPrevious = at > 0 && touches(ranges[at - 1], r, high);
  bool joinsNext = at < ranges.size() && touches(r, ranges[at], high);
  if (joinsPrevious && joinsNext) {
    ranges[at - 1].endSeg = ranges[at].endSeg;
    ranges[at - 1].end = ranges[at].end;
    ranges.erase(ranges.begin() + static_cast<std::ptrdiff_t>(at));
    --count;
  } else if (joinsPrevious) {
    ranges[at - 1].endSeg = r.endSeg;
    ranges[at - 1].end = r.end;
  } else if (joinsNext) {
    ranges[at].startSeg = r.startSeg;
    ranges[at].start = r.start;
  } else {
    if (count == 255) {
      reportError(a, E_EntryOverflow);
      return;
    }
    ranges.insert(ranges.begin() + static_cast<std::ptrdiff_t>(at), r);
    ++count;
  }
}

void applyArea(Asm& a, const ExtMemoryArea& area) {
  const DeviceMemoryMap& m = a.dev.map;
  Point start{area.start >> 16, area.start & 0xFFFF}, end{area.end >> 16, area.end & 0xFFFF};
  std::string text = platform::format("/%s(0%xh:0%xh,0%xh:0%xh)", kKindWords[area.kind], start.seg, start.off,
                                      end.seg, end.off);
  bool ramKind = area.kind == AK_Ram || area.kind == AK_Nvram;
  std::uint32_t low = ramKind ? m.ramLow : m.romLow, high = ramKind ? m.ramHigh : m.romHigh;
  if (area.kind == AK_NvramProgram && (start.seg != 0 || end.seg != 0)) {
    reportErrorText(a, E_PhysSegRange, text);
    return;
  }
  if (before(end, start) || start.off < low || start.off > high || end.off < low || end.off > high) {
    reportErrorText(a, E_IllegalRange, text);
    return;
  }
  AreaLists lists = listsOf(area.kind);
  bool clash = (end.seg > 0 && (overlapsList(m.ranges[RL_ExtRom], start, end) ||
                                overlapsList(m.ranges[RL_ExtRam], start, end) ||
                                overlapsList(m.ranges[RL_ExtNv], start, end))) ||
               (start.seg == 0 && (ramKind ? overlapsList(m.ranges[RL_Data], start, end) ||
                                                 overlapsList(m.ranges[RL_NvRam], start, end)
                                           : overlapsList(m.ranges[RL_Code], start, end) ||
                                                 overlapsList(m.ranges[RL_NvRom], start, end)));
  if (clash) {
    reportErrorText(a, E_IllegalRange, text + " overlap");
    return;
  }
  if (start.seg == 0) {
    std::uint32_t zeroEnd = end.seg == 0 ? end.off : high;
    insertRange(a, lists.segmentZero, {0, start.off, 0, zeroEnd}, high);
  }
  if (end.seg > 0 && lists.extended != RL_Count) {
    std::uint16_t fromSeg = static_cast<std::uint16_t>(start.seg > 1 ? start.seg : 1);
    std::uint32_t fromOff = start.seg == 0 ? 0 : start.off;
    insertRange(a, lists.extended, {fromSeg, fromOff, static_cast<std::uint16_t>(end.seg), end.off}, high);
  }
}

}  // namespace

void applyOptionAreas(Asm& a) {
  a.diag.commandPhase = true;
  for (const ExtMemoryArea& area : a.opt.extMemory) applyArea(a, area);
  a.diag.commandPhase = false;
}

}  // namespace kasmo
