// The paged tables of the second pass: 46 kinds of fixed-size items that never move once
// allocated, named by (kind, 16-bit number), on the compiler's shared object pools. A kind
// lives for one function (emptied at every ENDFN) or for one file (emptied before the next
// file). The module also keeps the two string arenas (the file's and the function's, each a
// chain of 5120-byte chunks that are kinds of their own), the name hash and the heads of the
// symbol, local name and label tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "FlowGraph.h"
#include "SortedItems.h"
#include "compiler/ObjectPool.h"

namespace yorva {

struct Pass2;

// Named by their role; the numbers are the tables' order.
enum TableKind : int {
  TK_GlobalSymbols,       // 0
  TK_LocalSymbols,        // 1
  TK_Blocks,              // 2 basic blocks
  TK_FlowEdges,           // 3
  TK_TreeNodes,           // 4 operand tree nodes
  TK_CacheLinks,          // 5 links of the node cache and the local name table
  TK_LabelRecords,        // 6 labels and records of the function pipeline
  TK_FileArena,           // 7 chunks of the file arena
  TK_FunctionArena,       // 8 chunks of the function arena
  TK_ValueRecords,        // 9 value records of operands
  TK_StatementItems,      // 10
  TK_OptimiserRecords,    // 11
  TK_VariableWords,       // 12
  TK_TreeCopies,          // 13 copies of trees; the marking walks' stack
  TK_OptimiserRecords2,   // 14
  TK_CallBlocks,          // 15 the blocks that a call ends
  TK_TargetInstructions,  // 16
  TK_TreeLists,           // 17
  TK_StringRecords,       // 18 strings of string symbols
  TK_Unused19,            // 19
  TK_OptimiserWords,      // 20
  TK_BlockRecords,        // 21
  TK_WalkStack,           // 22 walk stack of tree nodes
  TK_SwitchWords,         // 23
  TK_Variables,           // 24 the variable table
  TK_WriterRecords,       // 25
  TK_ExpressionRecords,   // 26
  TK_RegisterRecords,     // 27
  TK_RegisterRecords2,    // 28
  TK_RegisterRanges,      // 29
  TK_Registers,           // 30
  TK_PipelineRecords,     // 31
  TK_FunctionRegisters,   // 32 kept for the file
  TK_TargetRecords,       // 33
  TK_Unused34,            // 34
  TK_PeepholeRecords,     // 35
  TK_Unused36,            // 36
  TK_TokenTexts,          // 37 kept for the file
  TK_RegisterNames,       // 38 the "@R" registers of the intermediate code
  TK_PeepholeRecords2,    // 39
  TK_BlockPassRecords,    // 40
  TK_PeepholeRecords3,    // 41
  TK_PeepholeRecords4,    // 42
  TK_SelectionRecords,    // 43
  TK_SwitchTables,        // 44
  TK_WriterRecords2,      // 45
  kTableKinds
};

constexpr std::size_t kArenaChunk = 5120;
constexpr std::size_t kSymbolBuckets = 2048;
constexpr std::size_t kLabelBuckets = 256;

struct LabelEntry;

struct StringArena {
  int kind;
  std::uint16_t fill = 0;
  char* chunk = nullptr;  // the current chunk
};

struct TableState {
  explicit TableState(Pass2& p);
  ~TableState();
  TableState(const TableState&) = delete;
  TableState& operator=(const TableState&) = delete;
  compiler::Memory memory;
  compiler::ObjectPools pools;
  StringArena file_arena{TK_FileArena};
  StringArena function_arena{TK_FunctionArena};
  std::array<void*, kSymbolBuckets> symbol_heads{};      // emptied at every FUNCTION line and file
  std::array<void*, kSymbolBuckets> local_name_heads{};  // emptied at every ENDFN
  std::array<LabelEntry*, kLabelBuckets> label_heads{};  // emptied at every ENDFN
  std::uint16_t current_hash = 0;
  BlockOrder block_order;
  SortedIteration sorted;
  // The first TK_FunctionRegisters item of each name (the name lives in the file arena),
  // so that a call finds its callee without walking every function of the file.
  std::unordered_map<std::string_view, std::uint16_t> function_registers_by_name;
};

// Whether a kind is emptied at the end of every function.
bool table_is_per_function(int kind);

// A new zeroed item; its number is the kind's count minus one after the call. The
// 65535th item of a kind stops the pass with F1003.
void* table_new(Pass2& p, int kind);
// Item n (below the count) of the kind.
void* table_item(Pass2& p, int kind, std::uint16_t n);
std::uint16_t table_count(const Pass2& p, int kind);
// Lowering the count pops a stack kept in the kind.
void set_table_count(Pass2& p, int kind, std::uint16_t count);

template <class T>
T* table_new_as(Pass2& p, int kind) {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
  return static_cast<T*>(table_new(p, kind));
}
template <class T>
T* table_item_as(Pass2& p, int kind, std::uint16_t n) {
  return static_cast<T*>(table_item(p, kind, n));
}

// n zeroed bytes; F1003 when memory runs out. xrealloc grows a block (F1003 likewise) and
// leaves a block that is already large enough as it is.
void* xcalloc(Pass2& p, std::size_t n);
void* xrealloc(Pass2& p, void* block, std::size_t new_size, std::size_t old_size);

// The hash of a name into the current hash: the bucket 0-2047. Each byte counts as a
// signed 8-bit value; bits 10-15 fold back whenever they are set.
std::uint16_t table_name_hash(Pass2& p, const char* text);
// The same before the final reduction to 11 bits.
std::uint16_t table_name_hash16(const char* text);

// n bytes in the file arena or in the function arena. A request never spans two chunks.
char* file_arena_alloc(Pass2& p, std::size_t n);
char* function_arena_alloc(Pass2& p, std::size_t n);
// Room for a name being built in the current chunk of arena a (0 the file's, 1 the
// function's): `length` bytes and 16 more; returns the chunk, written at its fill position.
char* arena_reserve(Pass2& p, int a, std::size_t length);
// The first chunk of each arena, as a file starts to be read.
void start_arenas(Pass2& p);

// At ENDFN: every per-function kind and the function arena start again; the local name
// and label tables are emptied.
void reset_function_tables(Pass2& p);
// After every file: when more arguments follow, every kind is emptied; in every case the
// symbol table is.
void tables_reset_for_next_file(Pass2& p);

}  // namespace yorva
