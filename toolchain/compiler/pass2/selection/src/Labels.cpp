#include "Labels.h"

#include <cstring>

#include "Diag.h"
#include "Pass2.h"
#include "Tables.h"

namespace yorva {

namespace {

LabelEntry** bucketOf(Pass2& p, const char* name) {
  return &p.tables.label_heads[table_name_hash(p, name) & 0xFF];
}

}  // namespace

LabelEntry* find_label(Pass2& p, const char* name) {
  LabelEntry** slot = bucketOf(p, name);
  while (*slot) {
    int order = std::strcmp((*slot)->name, name);
    if (order == 0) break;
    if (order > 0) {
      p.reader.label_slot = slot;
      return nullptr;
    }
    slot = &(*slot)->next;
  }
  p.reader.label_slot = slot;
  return *slot;
}

LabelEntry* enter_label(Pass2& p, const char* name) {
  if (LabelEntry* found = find_label(p, name)) return found;
  LabelEntry** slot = p.reader.label_slot;
  auto* entry = table_new_as<LabelEntry>(p, TK_LabelRecords);
  std::size_t n = std::strlen(name) + 1;
  char* copy = function_arena_alloc(p, n);
  std::memcpy(copy, name, n);
  entry->name = copy;
  entry->next = *slot;
  *slot = entry;
  return entry;
}

void define_label_entry(Pass2& p, const char* name) {
  LabelEntry* entry = enter_label(p, name);
  if (entry->definitions++) report_error_at_token(p, E6002, {name});
  if (std::strncmp(name, "_$L", 3) == 0 && entry->uses == 0) entry->uses = 1;
}

void use_label_entry(Pass2& p, const char* name) { ++enter_label(p, name)->uses; }

void check_labels(Pass2& p, int report) {
  if (report == 0) {
    p.tables.label_heads.fill(nullptr);
    return;
  }
  for (LabelEntry* head : p.tables.label_heads) {
    for (LabelEntry* e = head; e; e = e->next) {
      if (e->definitions == 0) report_error_at_token(p, E6005, {e->name});
      if (e->uses == 0) report_warning_at_token(p, W6002, {e->name});
    }
  }
}

}  // namespace yorva
