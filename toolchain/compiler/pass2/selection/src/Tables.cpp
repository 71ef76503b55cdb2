/*
 * Hands out numbered records from one pool per kind, and text from two arenas, one kept for the
 * file and one emptied with each function. The arenas take their chunks from the same pools, so
 * resetting a pool also invalidates its arena's current chunk. The reset functions therefore
 * replace the chunk pointers and clear the hash heads together with the records they refer to.
 */
#include "Tables.h"

#include <cstdlib>

#include "Diag.h"
#include "Pass2.h"

namespace yorva {

namespace {

// Item size, items per block, growth of the block table, and whether the kind lives for
// one function. Kinds whose records are not built yet keep the sizes of their roles.
struct KindRow {
  std::uint32_t size;
  std::uint8_t per_block;
  std::uint8_t growth;
  bool per_function;
};

// The position in this list is the kind's number, so a row inserted in the middle would give every
// later kind the wrong sizes.
constexpr KindRow kKinds[kTableKinds] = {
    {48, 64, 32, false}, {48, 64, 32, true},  {40, 64, 32, true},  {16, 64, 32, true},  {80, 64, 32, true},
    {24, 64, 32, true},  {48, 16, 8, true},   {kArenaChunk, 1, 8, false}, {kArenaChunk, 1, 8, true},
    {96, 16, 16, true},  {40, 64, 32, true},  {8, 16, 16, true},   {8, 8, 8, true},     {8, 8, 8, true},
    {8, 8, 8, true},     {2, 8, 8, true},     {280, 64, 4, true},  {8, 4, 4, true},     {24, 8, 4, false},
    {4, 4, 4, true},     {2, 16, 4, true},    {8, 16, 4, true},    {8, 16, 4, true},    {2, 4, 4, true},
    {80, 8, 8, true},    {32, 16, 16, true},  {32, 16, 16, true},  {24, 8, 8, true},    {24, 4, 4, true},
    {48, 16, 8, true},   {8, 16, 8, true},    {24, 16, 4, true},   {16, 16, 16, false}, {120, 64, 32, true},
    {12, 64, 32, true},  {32, 64, 32, true},  {4, 4, 4, false},    {256, 8, 4, false},  {56, 16, 8, true},
    {16, 64, 32, true},  {128, 16, 8, true},  {24, 32, 16, true},  {136, 64, 32, true}, {40, 4, 4, true},
    {56, 32, 4, true},   {24, 32, 4, true},
};

std::array<compiler::PoolKind, kTableKinds> poolKinds() {
  std::array<compiler::PoolKind, kTableKinds> kinds{};
  for (int k = 0; k < kTableKinds; ++k) kinds[k] = {kKinds[k].size, kKinds[k].per_block, kKinds[k].growth};
  return kinds;
}

const std::array<compiler::PoolKind, kTableKinds> kPoolKinds = poolKinds();

char* arenaAlloc(Pass2& p, StringArena& a, std::size_t n) {
  // Every text fits a chunk: names are cut at 255 bytes and strings at 1023.
  if (n > kArenaChunk) internal_error_exit(p);
  // A text is never split: if it does not fit, the rest of the old chunk is abandoned. An exact
  // fit is still accepted. The place returned has no particular alignment, so it suits only
  // characters.
  if (!a.chunk || a.fill + n > kArenaChunk) {
    a.chunk = static_cast<char*>(table_new(p, a.kind));
    a.fill = 0;
  }
  char* at = a.chunk + a.fill;
  a.fill = static_cast<std::uint16_t>(a.fill + n);
  return at;
}

}  // namespace

TableState::TableState(Pass2& p) : memory([&p] { report_fatal(p, F1003); }), pools(kPoolKinds, memory) {}

TableState::~TableState() {
  // These two arrays lie outside the pools and are freed separately; free accepts null if one was
  // never allocated.
  std::free(block_order.blocks);
  std::free(sorted.items);
}

bool table_is_per_function(int kind) { return kKinds[kind].per_function; }

void* table_new(Pass2& p, int kind) { return p.tables.pools.pool_new(kind); }
void* table_item(Pass2& p, int kind, std::uint16_t n) { return p.tables.pools.pool_item(kind, n); }
std::uint16_t table_count(const Pass2& p, int kind) { return p.tables.pools.pool_count(kind); }
void set_table_count(Pass2& p, int kind, std::uint16_t count) { p.tables.pools.set_pool_count(kind, count); }

void* xcalloc(Pass2& p, std::size_t n) { return p.tables.memory.xcalloc(n); }
void* xrealloc(Pass2& p, void* block, std::size_t new_size, std::size_t old_size) {
  return p.tables.memory.xrealloc(block, new_size, old_size);
}

std::uint16_t table_name_hash16(const char* text) {
  std::uint16_t h = 0;
  for (const char* c = text; *c; ++c) {
    // The cast makes characters signed on every host, so bytes above 127 hash alike everywhere.
    // Bits 10 to 15 are folded back without being cleared: "abc" gives 2043, and adding "d" gives
    // 0x2050, folded to 0x2052.
    h = static_cast<std::uint16_t>(h * 4 + static_cast<std::int8_t>(*c));
    if (h & 0xFC00) h = static_cast<std::uint16_t>(h ^ ((h & 0xFC00) >> 12));
  }
  return h;
}

std::uint16_t table_name_hash(Pass2& p, const char* text) {
  // Eleven bits remain, a range of 0 to 2047; 0x2052 becomes 82. The value is also left in
  // current_hash.
  p.tables.current_hash = static_cast<std::uint16_t>(table_name_hash16(text) & 0x7FF);
  return p.tables.current_hash;
}

char* file_arena_alloc(Pass2& p, std::size_t n) { return arenaAlloc(p, p.tables.file_arena, n); }
char* function_arena_alloc(Pass2& p, std::size_t n) { return arenaAlloc(p, p.tables.function_arena, n); }

// Returns the start of the chunk, not the free place in it, and does not advance fill. Sixteen
// bytes beyond the requested length are kept free.
char* arena_reserve(Pass2& p, int a, std::size_t length) {
  StringArena& arena = a == 0 ? p.tables.file_arena : p.tables.function_arena;
  if (!arena.chunk || arena.fill + length + 16 > kArenaChunk) {
    arena.chunk = static_cast<char*>(table_new(p, arena.kind));
    arena.fill = 0;
  }
  return arena.chunk;
}

void start_arenas(Pass2& p) {
  for (StringArena* a : {&p.tables.file_arena, &p.tables.function_arena}) {
    a->chunk = static_cast<char*>(table_new(p, a->kind));
    a->fill = 0;
  }
}

void reset_function_tables(Pass2& p) {
  for (int k = 0; k < kTableKinds; ++k)
    if (kKinds[k].per_function) set_table_count(p, k, 0);
  p.tables.local_name_heads.fill(nullptr);
  p.tables.label_heads.fill(nullptr);
  // The function pools are empty again at this point, so the old chunk pointer must not be used
  // further and a new chunk is taken.
  p.tables.function_arena.chunk = static_cast<char*>(table_new(p, TK_FunctionArena));
  p.tables.function_arena.fill = 0;
}

void tables_reset_for_next_file(Pass2& p) {
  // The pools are emptied only if another argument follows: index 2 of 4 arguments resets them,
  // index 2 of 3 does not. The arenas restart without a chunk, so the next request fetches one.
  if (p.options.arg_index + 1 < p.options.args.size()) {
    p.tables.pools.reset_pools();
    p.tables.file_arena = {TK_FileArena};
    p.tables.function_arena = {TK_FunctionArena};
    p.tables.function_registers_by_name.clear();
  }
  p.tables.symbol_heads.fill(nullptr);
}

}  // namespace yorva
