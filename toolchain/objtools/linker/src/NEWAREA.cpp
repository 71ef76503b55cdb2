#include "NEWAREA.h"

#include "Alloc.h"

namespace trel {

namespace {

void addFree(FreeList& list, std::uint32_t startByte, std::uint32_t endByte, std::uint8_t kind) {
  list.push_back({startByte * 8, endByte * 8 + 7, kind});
}

}  // namespace

void build_free_lists(Link& link) {
  link.programFree.clear();
  link.dataFree.assign(256, FreeList{});
  for (const MemoryRange& r : link.memory.program) addFree(link.programFree, r.start & 0xFFFF, r.end & 0xFFFF, r.kind);
  for (const MemoryRange& r : link.memory.data) addFree(link.dataFree[0], r.start & 0xFFFF, r.end & 0xFFFF, r.kind);
  for (const MemoryRange& r : link.memory.above) {
    std::uint32_t first = (r.start >> 16) & 0xFF, last = (r.end >> 16) & 0xFF;
    for (std::uint32_t seg = first; seg <= last; ++seg) {
      std::uint32_t from = seg == first ? (r.start & 0xFFFF) : 0;
      std::uint32_t to = seg == last ? (r.end & 0xFFFF) : 0xFFFF;
      addFree(link.dataFree[seg], from, to, r.kind);
    }
  }
}

FreeList& data_free_list(Link& link, std::uint16_t segment) {
  if (link.dataFree.size() < 256) link.dataFree.resize(256);
  return link.dataFree[segment & 0xFF];
}

void cut_free(FreeList& list, std::uint32_t start, std::uint32_t end) {
  if (end < start) return;
  FreeList out;
  out.reserve(list.size() + 1);
  for (const FreeRange& r : list) {
    if (r.end < start || r.start > end) {
      out.push_back(r);
      continue;
    }
    if (r.start < start) out.push_back({r.start, start - 1, r.kind});
    if (r.end > end) out.push_back({end + 1, r.end, r.kind});
  }
  list = std::move(out);
}

std::uint32_t largest_block(const FreeList& list, std::uint8_t kind, std::uint32_t alignment) {
  std::uint32_t best = 0;
  for (const FreeRange& r : list) {
    if (r.kind != kind) continue;
    std::uint64_t at = align_up_bits(r.start, alignment);
    if (at > r.end) continue;
    std::uint32_t size = static_cast<std::uint32_t>(r.end - at + 1);
    if (size > best) best = size;
  }
  return best;
}

}  // namespace trel
