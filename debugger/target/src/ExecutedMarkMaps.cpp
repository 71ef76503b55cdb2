#include "target/ExecutedMarkMaps.h"

#include <algorithm>

#include "target/MemoryMaps.h"
#include "target/TargetResources.h"

namespace {

constexpr DWORD kCodeAttributes = MAP_SYSTEM_CODE | MAP_USER_CODE | MAP_SYSTEM_CODE_DATA | MAP_USER_CODE_DATA |
                                  MAP_SYSTEM_CODE_TABLE | MAP_USER_CODE_TABLE | MAP_CROM;
constexpr DWORD kUnreadable = MAP_NA | MAP_CROM | MAP_TEST;

bool codeMapRange(DWORD linear, DWORD* attribute, DWORD* first, DWORD* last) {
  CODERANGE range;
  if (!CTargetCommand::FindCodeMapRange(CCodeAddress(linear), attribute, &range)) return false;
  *first = range.start.GetLinear();
  *last = range.end.GetLinear();
  return true;
}

bool generalMapRange(DWORD linear, DWORD* attribute, DWORD* first, DWORD* last) {
  GENERALRANGE range;
  if (!CTargetCommand::FindGeneralMapRange(CGeneralAddress(linear), attribute, &range)) return false;
  *first = range.start.GetLinear();
  *last = range.end.GetLinear();
  return true;
}

// Appends the part of the range inside the segment when its attribute holds code.
void addClipped(std::vector<ExecutedCodeRange>& out, DWORD first, DWORD last, DWORD attribute, DWORD segment) {
  if (last < segment || first > segment + 0xFFFF || !(attribute & kCodeAttributes)) return;
  const ExecutedCodeRange clipped{std::max(first, segment), std::min(last, segment + 0xFFFF)};
  if (!out.empty() && out.back().last + 1 == clipped.first)
    out.back().last = clipped.last;
  else
    out.push_back(clipped);
}

template <class Map>
std::vector<ExecutedCodeRange> codeRangesOf(const Map* map, DWORD segment) {
  std::vector<ExecutedCodeRange> out;
  if (!map) return out;
  for (POSITION pos = map->GetHeadPosition(); pos;) {
    const auto& range = map->GetNext(pos);
    const DWORD first = range.start.GetLinear(), last = range.end.GetLinear();
    addClipped(out, first, last, range.attribute, segment);
    if (last >= segment + 0xFFFF && first <= segment + 0xFFFF) break;  // the segment's end is reached
  }
  return out;
}

}  // namespace

bool ExecutedMarkRange(DWORD linear, DWORD* first, DWORD* last) {
  DWORD attribute = 0;
  if (!codeMapRange(linear, &attribute, first, last) && !generalMapRange(linear, &attribute, first, last)) return false;
  return (attribute & kUnreadable) == 0;
}

bool ExecutedMarkReadable(DWORD linear) {
  DWORD first = 0, last = 0;
  return ExecutedMarkRange(linear, &first, &last);
}

bool ExecutedMarkHoldsCode(DWORD linear) {
  DWORD attribute = 0, first = 0, last = 0;
  const bool found = linear < 0x10000 ? codeMapRange(linear, &attribute, &first, &last)
                                      : generalMapRange(linear, &attribute, &first, &last);
  return found && (attribute & kCodeAttributes) != 0;
}

std::vector<ExecutedCodeRange> ExecutedCodeRangesOf(DWORD segmentStart) {
  return segmentStart < 0x10000 ? codeRangesOf(g_pCodeMemMap, segmentStart)
                                : codeRangesOf(g_pGeneralMemMap, segmentStart);
}
