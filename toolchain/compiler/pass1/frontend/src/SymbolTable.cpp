/*
 * Keeps the names of one source in hash buckets and takes block-scope names out again when their
 * block ends. A declaration first looks its name up, which sets the slot, then makes a record,
 * stores its texts and links it at that slot. The slot, its bucket and the current record are
 * shared state, so another lookup in between would redirect the link. Opening a scope notes the
 * length of the pending list, and closing it undoes the entries beyond that mark.
 */
#include "SymbolTable.h"

#include <cstring>

#include "Diag.h"
#include "IntermediateWriter.h"
#include "Intermediate.h"
#include "Pass1.h"
#include "SymbolRecord.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

// Byte order, as unsigned values.
int compareBytes(const char* a, std::string_view b) {
  for (std::size_t i = 0;; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    // A record name that goes on past the key sorts after it; one that ends early has its zero
    // byte compared and sorts before.
    if (i == b.size()) return x ? 1 : 0;
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
}

compiler::ObjectPools& pools(Pass1& p) { return p.pools.pools; }

}  // namespace

int lookup_symbol(Pass1& p, std::string_view name) {
  SymbolTableState& t = p.symbols;
  t.slot_bucket = hash_name(name);
  SymbolRecord** link = &t.buckets[t.slot_bucket];
  while (*link) {
    int c = compareBytes((*link)->name, name);
    if (c == 0) {
      t.slot = link;
      t.current = *link;
      return 1;
    }
    // The chain is sorted, so a greater name proves absence and marks the insertion point. With ab
    // and ad in the chain, a lookup of ac stops at ad and leaves the slot on ab's next link. The
    // current record is then left as it was.
    if (c > 0) break;
    link = &(*link)->next;
  }
  t.slot = link;
  return 0;
}

SymbolRecord* find_symbol_below_level(Pass1& p, std::string_view name, std::uint8_t level) {
  for (SymbolRecord* s = p.symbols.buckets[hash_name(name)]; s; s = s->next) {
    int c = compareBytes(s->name, name);
    if (c > 0) break;
    // Records of one name stand innermost first, so records at or above the level are passed over
    // and the first hit is the nearest outer declaration.
    if (c == 0 && (level == 0 ? scope_level_of(*s) == 0 : scope_level_of(*s) < level)) return s;
  }
  return nullptr;
}

SymbolRecord* new_symbol(Pass1& p, bool in_block) {
  SymbolRecord* s = compiler::pool_new_as<SymbolRecord>(pools(p), in_block ? PK_BlockSymbols : PK_FileSymbols);
  p.symbols.current = s;
  return s;
}

void place_symbol_texts(Pass1& p, SymbolRecord& s, bool in_file_store, std::string_view name,
                        std::string_view internal, const std::uint8_t* descriptor, std::size_t descriptor_length) {
  // Name x, internal name l3 and a 2-byte descriptor need 1 + 1 + 1 + 3 + 2 = 8 bytes, with the
  // internal name at offset 2.
  std::size_t need = 1 + name.size() + 1 + (internal.empty() ? 0 : internal.size() + 1) + descriptor_length;
  char* at = in_file_store ? file_store_space(p, need) : string_space(p, need);
  at[0] = '_';
  std::memcpy(at + 1, name.data(), name.size());
  at[1 + name.size()] = '\0';
  s.name = at + 1;
  std::size_t used = 1 + name.size() + 1;
  // This overwrites any mark held here, so a special value such as kNoInternalName has to be set
  // after the call.
  s.internal_offset = 0;
  if (!internal.empty()) {
    std::memcpy(at + used, internal.data(), internal.size());
    at[used + internal.size()] = '\0';
    s.internal_offset = static_cast<std::uint16_t>(name.size() + 1);
    used += internal.size() + 1;
  }
  s.descriptor = reinterpret_cast<std::uint8_t*>(at + used);
  if (descriptor_length) std::memcpy(s.descriptor, descriptor, descriptor_length);
  s.descriptor_length = static_cast<std::uint16_t>(descriptor_length);
}

void link_symbol(Pass1& p) {
  SymbolTableState& t = p.symbols;
  SymbolRecord* s = t.current;
  // Inserting before the record found puts an inner declaration in front of the outer one it
  // hides.
  s->next = *t.slot;
  *t.slot = s;
  if (scope_level_of(*s) > 0) {
    PendingSymbol* item = compiler::pool_new_as<PendingSymbol>(pools(p), PK_PendingSymbols);
    item->symbol = s;
    item->bucket = t.slot_bucket;
  }
}

void unlink_symbol(Pass1& p, SymbolRecord* s) {
  // The match is by address, not by name, so a hidden outer record of the same name stays in the
  // chain.
  for (SymbolRecord** link = &p.symbols.buckets[hash_name(s->name)]; *link; link = &(*link)->next)
    if (*link == s) {
      *link = s->next;
      return;
    }
}

void open_scope(Pass1& p) { p.symbols.level_marks.push_back(pools(p).pool_count(PK_PendingSymbols)); }

namespace {

// An extern or a function declared in a block: the writer declares it once.
void keepBlockExtern(Pass1& p, const SymbolRecord& s) {
  for (std::uint16_t i = 0; i < block_extern_count(p); ++i) {
    SymbolRecord& copy = block_extern(p, i);
    if (compareBytes(copy.name, s.name) == 0) {
      if (s.referenced) copy.referenced = 1;
      return;
    }
  }
  // The whole record is copied first, then given level 0 and its own texts in the file store, so
  // it no longer shares the block's text.
  SymbolRecord* copy = compiler::pool_new_as<SymbolRecord>(pools(p), PK_BlockExterns);
  *copy = s;
  set_scope_level(*copy, 0);
  copy->next = nullptr;
  place_symbol_texts(p, *copy, true, s.name, {}, s.descriptor, s.descriptor_length);
  copy->internal_offset = kNoInternalName;
}

void warnUnused(Pass1& p, const SymbolRecord& s) {
  if (s.referenced) return;
  if (is_static_variable(s)) {
    report_warning_at_saved_line(p, W5032, s.line, {s.name});
    return;
  }
  // The first letter of the internal name selects the warning; names that yield the "_" form, such
  // as externs and typedefs, get none here.
  const char* internal = internal_name(s);
  if (internal[0] == 'a') report_warning_at_saved_line(p, W5025, s.line, {s.name});
  else if (internal[0] == 'l') report_warning_at_saved_line(p, W5029, s.line, {s.name});
}

}  // namespace

void close_scope(Pass1& p) {
  SymbolTableState& t = p.symbols;
  if (t.level_marks.empty()) internal_error(p);
  std::uint16_t mark = t.level_marks.back();
  std::uint16_t count = pools(p).pool_count(PK_PendingSymbols);
  // Newest first: with a mark of 3 and 5 pending, items 4 and 3 are handled. The pool is cut back
  // only after the loop, since its items are still read here.
  while (count > mark) {
    --count;
    SymbolRecord* s = compiler::pool_item_as<PendingSymbol>(pools(p), PK_PendingSymbols, count)->symbol;
    // The is_variable test keeps out a typedef of a function type, whose descriptor also begins
    // with a function entry.
    if (is_extern_or_function(*s) && is_variable(*s)) keepBlockExtern(p, *s);
    else if (is_static_variable(*s)) emit_static_local(p, s);
    warnUnused(p, *s);
    writer_keep_block_symbol(p, s);
    unlink_symbol(p, s);
  }
  pools(p).set_pool_count(PK_PendingSymbols, mark);
  t.level_marks.pop_back();
}

TagRecord& tag_record(Pass1& p, std::uint16_t index) {
  return *compiler::pool_item_as<TagRecord>(pools(p), PK_Tags, index);
}

std::uint16_t new_tag_record(Pass1& p) {
  // The count before the allocation is the new record's index.
  std::uint16_t index = pools(p).pool_count(PK_Tags);
  compiler::pool_new_as<TagRecord>(pools(p), PK_Tags);
  return index;
}

std::uint16_t tag_count(const Pass1& p) { return p.pools.pools.pool_count(PK_Tags); }

std::uint16_t block_extern_count(const Pass1& p) { return p.pools.pools.pool_count(PK_BlockExterns); }

SymbolRecord& block_extern(Pass1& p, std::uint16_t index) {
  return *compiler::pool_item_as<SymbolRecord>(pools(p), PK_BlockExterns, index);
}

void clear_symbol_table(Pass1& p) {
  p.symbols.buckets.fill(nullptr);
  p.symbols.slot = nullptr;
  p.symbols.current = nullptr;
  p.symbols.level_marks.clear();
}

}  // namespace yelta
