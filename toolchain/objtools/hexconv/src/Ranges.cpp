#include "Ranges.h"

#include <algorithm>

namespace pelx {

Msg addRange(std::vector<AddressRange>& ranges, AddressRange range) {
  auto at = std::lower_bound(ranges.begin(), ranges.end(), range.start,
                             [](const AddressRange& r, std::uint32_t start) { return r.start < start; });
  if (at != ranges.end() && at->start <= range.end) return Msg::Overlap;
  if (at != ranges.begin() && std::prev(at)->end >= range.start) return Msg::Overlap;
  ranges.insert(at, range);
  return Msg::None;
}

bool inRanges(const std::vector<AddressRange>& ranges, std::uint32_t address) {
  auto at = std::upper_bound(ranges.begin(), ranges.end(), address,
                             [](std::uint32_t a, const AddressRange& r) { return a < r.start; });
  return at != ranges.begin() && std::prev(at)->end >= address;
}

void extendSegmentZero(std::vector<AddressRange>& ranges) {
  std::size_t best = ranges.size();
  for (std::size_t i = 0; i < ranges.size(); ++i)
    if (ranges[i].end < 0x10000 && (best == ranges.size() || ranges[i].end > ranges[best].end)) best = i;
  if (best == ranges.size()) return;
  std::uint32_t end = ranges[best].end | 0x3FFF;
  if (best + 1 < ranges.size()) end = std::min(end, ranges[best + 1].start - 1);
  ranges[best].end = end;
}

}  // namespace pelx
