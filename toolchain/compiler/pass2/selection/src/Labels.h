// The label table of a function: 256 chains hashed by the low byte of the name hash, each
// kept in ascending byte order of the names, so that a lookup stops at the first greater
// name. ENDFN checks it (undefined and unused labels) and empties it.
#pragma once

#include <cstdint>

namespace yorva {

struct Pass2;

struct LabelEntry {
  const char* name;  // in the function arena
  LabelEntry* next;
  std::uint16_t definitions;
  std::uint16_t uses;
};

// The entry of a name, or null; either way the current slot is left where the name stands
// or would be inserted.
LabelEntry* find_label(Pass2& p, const char* name);
// The entry of a name, made at the current slot when it is new.
LabelEntry* enter_label(Pass2& p, const char* name);
// A label line: a second definition is E6002. Compiler labels ("_$L") always count as used.
void define_label_entry(Pass2& p, const char* name);
// A jump or another reference to the label.
void use_label_entry(Pass2& p, const char* name);
// With report 1: E6005 for every label never defined, W6002 for every label never used,
// both at the line of the token last shifted. With report 0: the table is emptied.
void check_labels(Pass2& p, int report);

}  // namespace yorva
