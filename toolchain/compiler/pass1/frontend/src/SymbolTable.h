// The symbol table of one source: 2048 buckets of records whose chains are sorted by
// name (byte order). Block scopes are levels of the same table: a name declared again in
// a block gets a record in front of the outer one, remembered in the pending list with a
// mark per level, and when the block ends every record of its level is unlinked again.
// Tags are records of the same table whose name is the tag behind a "#".
//
// Names are stored behind a "_" byte, so the file-scope assembler name is the byte before
// the name; a block-scope record keeps its internal name ("l", "a", "_$ST" names) behind
// its name, and the type descriptor follows.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "NameHash.h"

namespace yelta {

struct Pass1;
struct SymbolRecord;
struct TagRecord;

// Pool kind 16: a block-scope record and its bucket, until its block ends.
struct PendingSymbol {
  SymbolRecord* symbol;
  std::uint16_t bucket;
};

struct SymbolTableState {
  std::array<SymbolRecord*, kHashBuckets> buckets{};
  SymbolRecord** slot = nullptr;       // where the last lookup found or would insert its name
  std::uint16_t slot_bucket = 0;
  SymbolRecord* current = nullptr;     // the record the declaration works on
  std::vector<std::uint16_t> level_marks;  // the pending list's length when each level began
};

// 1 when a record of that name is found; either way the current slot is left where it is
// or where it would be inserted.
int lookup_symbol(Pass1& p, std::string_view name);
// The first record of that name whose scope level is below `level` (at level 0: of level
// 0), walking the bucket itself; null when none.
SymbolRecord* find_symbol_below_level(Pass1& p, std::string_view name, std::uint8_t level);

// A new zeroed record from the file-scope pool (kind 0) or the block pool (kind 1); it
// becomes current.
SymbolRecord* new_symbol(Pass1& p, bool in_block);
// Stores the name, an internal name (may be empty) and the descriptor in the file-scope or
// block-scope store and points the record at them.
void place_symbol_texts(Pass1& p, SymbolRecord& s, bool in_file_store, std::string_view name,
                        std::string_view internal, const std::uint8_t* descriptor, std::size_t descriptor_length);
// Puts the current record at the current slot (set by lookup_symbol of its name); in a
// block the pending list remembers it.
void link_symbol(Pass1& p);
// Takes a record out of its bucket chain.
void unlink_symbol(Pass1& p, SymbolRecord* s);

// Starts scope level `level` (the pending list's mark) and ends the innermost one: each of
// its records is unlinked, externs and functions are kept in the list of names declared
// in blocks, static variables handed to the writer, and unused names warned about.
void open_scope(Pass1& p);
void close_scope(Pass1& p);

// Tag records (pool kind 3), numbered from 0 over the source.
TagRecord& tag_record(Pass1& p, std::uint16_t index);
std::uint16_t new_tag_record(Pass1& p);
std::uint16_t tag_count(const Pass1& p);

// The external names declared in blocks (pool kind 51), which the writer declares.
std::uint16_t block_extern_count(const Pass1& p);
SymbolRecord& block_extern(Pass1& p, std::uint16_t index);

// Empties the buckets and the scope bookkeeping (the records stay in their pools).
void clear_symbol_table(Pass1& p);

}  // namespace yelta
