// The first pass's object pools and text stores. Records of every module come from the
// 74 pool kinds (compiler/ObjectPool.h) and are named by (kind, index); texts (names, type
// descriptors, generated labels) go into two stores of 5120-byte chunks, the file-scope
// store (kind 9) and the block-scope store (kind 10). Nothing is freed while a source is
// compiled; between sources the counts go back to 0 and the blocks are reused.
//
// Each kind's item size is the size of its owner's record type; a kind whose owner is not
// built yet keeps a provisional size. pool_new_as checks that a record fits its kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "compiler/ObjectPool.h"

namespace yelta {

struct Pass1;

// The kinds this subsystem names.
enum PoolKindNumber : int {
  PK_FileSymbols = 0,
  PK_BlockSymbols = 1,
  PK_PendingMembers = 2,
  PK_Tags = 3,
  PK_FlowBlocks = 4,
  PK_FlowEdges = 5,
  PK_OperandNodes = 6,
  PK_CacheEntries = 7,
  PK_FileStore = 9,
  PK_BlockStore = 10,
  PK_ParameterLists = 14,
  PK_ValueRecords = 15,
  PK_PendingSymbols = 16,
  PK_TreeItems = 17,
  PK_Variables = 20,
  PK_CallTreeNodes = 41,
  PK_CallTreeEdges = 42,
  PK_CallTreeWalk = 43,
  PK_PendingAsm = 50,
  PK_BlockExterns = 51,
  PK_SourceNames = 58,
  PK_Identifiers = 59,
  PK_InlineEntries = 60,
  PK_Segments = 69,
  kPoolKinds = 74
};

constexpr std::size_t kChunkSize = 5120;

struct ChunkStore {
  int kind;
  std::uint16_t chunk = 0;    // index of the current chunk
  std::uint16_t used = 0;     // bytes used in it
  bool started = false;
  char* base = nullptr;       // the current chunk, as the last reservation left it
};

struct PoolState {
  explicit PoolState(Pass1& p);
  compiler::Memory memory;
  compiler::ObjectPools pools;
  ChunkStore file_store{PK_FileStore};
  ChunkStore block_store{PK_BlockStore};
};

void* xcalloc(Pass1& p, std::size_t n);
void* xrealloc(Pass1& p, void* block, std::size_t new_size, std::size_t old_size);
void* pool_new(Pass1& p, int kind);
void* pool_item(Pass1& p, int kind, std::uint16_t index);

// n bytes in the file-scope store / the block-scope store.
char* file_store_space(Pass1& p, std::size_t n);
char* string_space(Pass1& p, std::size_t n);
// Makes sure the current chunk of the file-scope (in_block false) or block-scope store can
// take a new symbol's texts and gives the chunk's base: the type descriptor, the name with
// its zero, and in a block a further copy of the name with its zero and 12 bytes (1 byte at
// file scope), and with /CT for a function declarator the name length and 2 bytes more.
char* symbol_space(Pass1& p, bool in_block, std::size_t name_length, std::size_t descriptor_length,
                   bool function_declarator);
// Both stores start a fresh chunk: at the start of each compiled source.
void start_chunk_stores(Pass1& p);
// At the end of a compiled source, when arguments follow.
void reset_pools(Pass1& p);
// At the end of a function, and after each value of a file-scope initialiser: the items of
// the finished trees (nodes, value records, tree items, operand cache entries) are handed
// out again, so a long source is not limited by the item count of one pool. The operand
// cache must be empty by then.
void reset_tree_pools(Pass1& p);

// The table limits of the declaration stacks; each raises F4001 when its level has
// reached the limit before a push.
void check_name_stack(Pass1& p, std::size_t level);
void check_specifier_stack(Pass1& p, std::size_t level);
void check_declarator_buffer(Pass1& p, std::size_t level);

}  // namespace yelta
