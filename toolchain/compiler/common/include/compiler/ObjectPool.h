// The compiler passes' memory discipline: records are never freed one by one; they come
// from typed object pools that grow in blocks, are named by (kind, 16-bit index) and are
// reused for the next source. Blocks never move once allocated, so item addresses stay
// valid while a kind grows; only the block table grows. Every allocation that fails, and a
// kind that would pass 65535 items, goes to the owner's exhaustion handler, which ends the
// run; so no caller tests for a null result.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <type_traits>
#include <vector>

namespace compiler {

// Allocation that cannot return null: a failure calls the handler, which must not return.
class Memory {
 public:
  explicit Memory(std::function<void()> on_exhausted) : on_exhausted_(std::move(on_exhausted)) {}
  [[noreturn]] void exhausted() const;
  // n zeroed bytes.
  void* xcalloc(std::size_t n) const;
  // Grows the block to new_size keeping its first old_size bytes; a smaller or equal size
  // returns the block unchanged. The grown part is not zeroed.
  void* xrealloc(void* block, std::size_t new_size, std::size_t old_size) const;

 private:
  std::function<void()> on_exhausted_;
};

// The fixed parameters of one kind: the item size in bytes, the items per block, and the
// entries the block table grows by.
struct PoolKind {
  std::uint32_t item_size;
  std::uint8_t per_block;
  std::uint8_t growth;
};

class ObjectPools {
 public:
  static constexpr std::uint32_t kMaxItems = 65535;  // indexes 0 to 65534

  ObjectPools(std::span<const PoolKind> kinds, const Memory& memory);
  ~ObjectPools();
  ObjectPools(const ObjectPools&) = delete;
  ObjectPools& operator=(const ObjectPools&) = delete;

  // A new zeroed item; its index is the count before the call.
  void* pool_new(int kind);
  void* pool_item(int kind, std::uint16_t index) const;
  // The item count; lowering it pops a stack kept in the kind, and pool_new then hands the
  // same items out again, zeroed.
  std::uint16_t pool_count(int kind) const { return state_[kind].count; }
  void set_pool_count(int kind, std::uint16_t count);
  // Every count back to 0; the blocks stay allocated and are reused.
  void reset_pools();

  std::uint32_t item_size(int kind) const { return kinds_[kind].item_size; }
  std::size_t table_capacity(int kind) const { return state_[kind].blocks.size(); }
  std::size_t blocks_allocated(int kind) const;

 private:
  struct KindState {
    std::uint16_t count = 0;
    std::vector<unsigned char*> blocks;  // null where no block was allocated yet
  };
  std::vector<PoolKind> kinds_;
  std::vector<KindState> state_;
  const Memory& memory_;
};

// Typed access for records whose size the owner gives the kind: a record must be plain
// data, since items are handed out as zeroed bytes.
template <class T>
T* pool_new_as(ObjectPools& pools, int kind) {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
  assert(sizeof(T) <= pools.item_size(kind));
  return static_cast<T*>(pools.pool_new(kind));
}

template <class T>
T* pool_item_as(const ObjectPools& pools, int kind, std::uint16_t index) {
  assert(sizeof(T) <= pools.item_size(kind));
  return static_cast<T*>(pools.pool_item(kind, index));
}

}  // namespace compiler
