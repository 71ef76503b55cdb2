#include "compiler/ObjectPool.h"

#include <cstdlib>
#include <cstring>

namespace compiler {

void Memory::exhausted() const {
  if (on_exhausted_) on_exhausted_();
  std::abort();  // the handler must end the run
}

void* Memory::xcalloc(std::size_t n) const {
  void* p = std::calloc(n == 0 ? 1 : n, 1);
  if (!p) exhausted();
  return p;
}

void* Memory::xrealloc(void* block, std::size_t new_size, std::size_t old_size) const {
  if (new_size <= old_size) return block;
  void* p = std::realloc(block, new_size);
  if (!p) exhausted();
  return p;
}

namespace {

// Items are rounded up so that every item of a block is aligned for any record.
std::uint32_t alignedSize(std::uint32_t size) {
  constexpr std::uint32_t a = alignof(std::max_align_t);
  return (size + a - 1) / a * a;
}

}  // namespace

ObjectPools::ObjectPools(std::span<const PoolKind> kinds, const Memory& memory)
    : kinds_(kinds.begin(), kinds.end()), state_(kinds.size()), memory_(memory) {
  for (PoolKind& k : kinds_) k.item_size = alignedSize(k.item_size);
}

ObjectPools::~ObjectPools() {
  for (KindState& s : state_)
    for (unsigned char* b : s.blocks) std::free(b);
}

void* ObjectPools::pool_new(int kind) {
  const PoolKind& k = kinds_[kind];
  KindState& s = state_[kind];
  const std::uint32_t n = s.count;
  if (n >= kMaxItems) memory_.exhausted();
  // The block follows from the count alone, so a lowered count finds its block again.
  const std::size_t b = n / k.per_block;
  if (b >= s.blocks.size()) {
    // The table grows by the growth step, as the block about to open first needs it.
    std::size_t capacity = s.blocks.size();
    while (capacity <= b) capacity += k.growth;
    s.blocks.resize(capacity, nullptr);
  }
  if (!s.blocks[b]) s.blocks[b] = static_cast<unsigned char*>(memory_.xcalloc(std::size_t{k.item_size} * k.per_block));
  unsigned char* item = s.blocks[b] + static_cast<std::size_t>(n % k.per_block) * k.item_size;
  std::memset(item, 0, k.item_size);
  s.count = static_cast<std::uint16_t>(n + 1);
  return item;
}

void* ObjectPools::pool_item(int kind, std::uint16_t index) const {
  const PoolKind& k = kinds_[kind];
  const KindState& s = state_[kind];
  assert(index / k.per_block < s.blocks.size() && s.blocks[index / k.per_block]);
  return s.blocks[index / k.per_block] + static_cast<std::size_t>(index % k.per_block) * k.item_size;
}

void ObjectPools::set_pool_count(int kind, std::uint16_t count) { state_[kind].count = count; }

void ObjectPools::reset_pools() {
  for (KindState& s : state_) s.count = 0;
}

std::size_t ObjectPools::blocks_allocated(int kind) const {
  std::size_t n = 0;
  for (unsigned char* b : state_[kind].blocks) n += b != nullptr;
  return n;
}

}  // namespace compiler
