/*
 * Hands out records from numbered pools and text space from two chunk stores, file scope and block
 * scope. The chunks are themselves pool items, so resetting the pools also takes the stores'
 * memory back, and a store must then start a new chunk before it is used. Table limits and running
 * out of memory end in a fatal report, while a text larger than a chunk is an internal error.
 */
#include "Pools.h"

#include "Diag.h"
#include "Pass1.h"
#include "SemanticStack.h"

namespace yelta {

namespace {

// Item size / items per block / growth step of every kind, in kind order. Kinds that hold
// pointers are sized for 64-bit records.
constexpr compiler::PoolKind kKinds[kPoolKinds] = {
    {584, 64, 32}, {584, 64, 32}, {8, 16, 16}, {48, 16, 16}, {16, 64, 32}, {4, 64, 32}, {kOperandNodeSize, 64, 32},
    {kCacheEntrySize, 64, 32}, {20, 16, 8}, {5120, 1, 8}, {5120, 1, 8}, {12, 32, 4}, {44, 8, 8}, {8, 16, 16},
    {24, 16, 16}, {kValueRecordSize, 16, 16}, {16, 64, 32}, {kTreeItemSize, 64, 32}, {28, 4, 4}, {4, 16, 16}, {kVariableNameSize, 8, 8},
    {4, 8, 8}, {4, 8, 8}, {8, 8, 8}, {320, 64, 4}, {4, 4, 4}, {24, 8, 4}, {4, 4, 4},
    {20, 4, 4}, {12, 16, 4}, {20, 10, 2}, {2, 8, 4}, {2, 8, 4}, {2, 16, 4}, {4, 16, 4},
    {4, 16, 4}, {2, 4, 4}, {4, 8, 8}, {2, 4, 4}, {4, 4, 4}, {8, 4, 4}, {16, 16, 16},
    {8, 16, 16}, {4, 16, 16}, {16, 16, 16}, {16, 16, 16}, {12, 16, 4}, {16, 16, 4}, {256, 4, 4},
    {8, 4, 4}, {16, 4, 4}, {584, 64, 32}, {56, 64, 32}, {12, 4, 4}, {32, 16, 4}, {516, 16, 4},
    {1024, 16, 4}, {12, 4, 4}, {4, 4, 4}, {256, 8, 4}, {92, 4, 4}, {28, 64, 32}, {32, 64, 32},
    {56, 16, 16}, {4, 16, 16}, {8, 16, 16}, {4, 16, 16}, {8, 16, 4}, {4, 8, 8}, {324, 64, 32},
    {12, 64, 32}, {8, 16, 8}, {6, 16, 8}, {584, 64, 32},
};

void startChunk(Pass1& p, ChunkStore& store) {
  // The count before pool_new is the index the new chunk will get, so it must be read first.
  store.chunk = p.pools.pools.pool_count(store.kind);
  store.base = static_cast<char*>(pool_new(p, store.kind));
  store.used = 0;
  store.started = true;
}

char* reserve(Pass1& p, ChunkStore& store, std::size_t n) {
  // A text never spans two chunks; the callers never ask for more than one chunk.
  if (n > kChunkSize) internal_error(p);
  // With 5100 bytes used, 20 more fill the chunk exactly, while 30 would make 5130 and start a new
  // one, leaving the rest of the old chunk unused.
  if (!store.started || store.used + n > kChunkSize) startChunk(p, store);
  char* at = store.base + store.used;
  store.used = static_cast<std::uint16_t>(store.used + n);
  return at;
}

}  // namespace

// The pools draw on memory, which is declared before them in PoolState and so is built first. The
// callback keeps a reference to the Pass1, which must outlive this object.
PoolState::PoolState(Pass1& p)
    : memory([&p] { report_fatal(p, F1003); }), pools(std::span<const compiler::PoolKind>(kKinds), memory) {}

void* xcalloc(Pass1& p, std::size_t n) { return p.pools.memory.xcalloc(n); }

void* xrealloc(Pass1& p, void* block, std::size_t new_size, std::size_t old_size) {
  return p.pools.memory.xrealloc(block, new_size, old_size);
}

void* pool_new(Pass1& p, int kind) { return p.pools.pools.pool_new(kind); }

void* pool_item(Pass1& p, int kind, std::uint16_t index) { return p.pools.pools.pool_item(kind, index); }

char* file_store_space(Pass1& p, std::size_t n) { return reserve(p, p.pools.file_store, n); }

char* string_space(Pass1& p, std::size_t n) { return reserve(p, p.pools.block_store, n); }

char* symbol_space(Pass1& p, bool in_block, std::size_t name_length, std::size_t descriptor_length,
                   bool function_declarator) {
  ChunkStore& store = in_block ? p.pools.block_store : p.pools.file_store;
  // For a name of 5 and a descriptor of 3 this is 3 + 6 + 1 = 10 at file scope and 3 + 6 + 18 = 27
  // in a block; a function declarator with /CT adds 7.
  std::size_t need = descriptor_length + name_length + 1 + (in_block ? name_length + 1 + 12 : 1);
  if (function_declarator && option_given(p, O_CT)) need += name_length + 2;
  if (need > kChunkSize) internal_error(p);
  if (!store.started || store.used + need >= kChunkSize) startChunk(p, store);
  // Only room is ensured: used does not move, and the result is the chunk's base, not the first
  // free byte.
  return store.base;
}

void start_chunk_stores(Pass1& p) {
  startChunk(p, p.pools.file_store);
  startChunk(p, p.pools.block_store);
}

void reset_pools(Pass1& p) {
  p.pools.pools.reset_pools();
  // The pool counts are back at 0, so the old base may be handed out again; clearing started keeps
  // the next reservation from writing there.
  p.pools.file_store.started = false;
  p.pools.block_store.started = false;
}

void reset_tree_pools(Pass1& p) {
  // Only counts are reset, so pointers into these four kinds must not be used afterwards.
  for (int kind : {PK_OperandNodes, PK_CacheEntries, PK_ValueRecords, PK_TreeItems}) p.pools.pools.set_pool_count(kind, 0);
}

namespace {

void checkLevel(Pass1& p, std::size_t level, std::size_t limit) {
  // The test comes before the push: with a limit of 251, levels 0 to 250 pass and 251 is fatal.
  if (level >= limit) report_fatal(p, F4001);
}

}  // namespace

void check_name_stack(Pass1& p, std::size_t level) { checkLevel(p, level, 251); }
void check_specifier_stack(Pass1& p, std::size_t level) { checkLevel(p, level, 501); }
void check_declarator_buffer(Pass1& p, std::size_t level) { checkLevel(p, level, 1021); }

}  // namespace yelta
