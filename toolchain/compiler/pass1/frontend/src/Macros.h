// The macro table of one source file: 2048 hash buckets of macro entries, a new entry at
// the head of its chain. The pass driver enters the predefined macros and the /D macros
// for every source; the preprocessor defines, removes and expands the rest.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "NameHash.h"

namespace yelta {

struct Pass1;

// Kinds: 0 object-like, n + 1 function-like with n parameters, below 0 predefined.
enum MacroKind : std::int16_t {
  MK_Object = 0,
  MK_Line = -1,
  MK_File = -2,
  MK_Date = -3,
  MK_Time = -4,
  MK_Stdc = -5,
  MK_Defined = -6,
  MK_Fixed = -7,
};

// Bytes of a stored body that stand for more than themselves (source text never holds
// bytes below 5).
enum MacroMarker : char {
  MM_Parameter = 1,  // followed by a 16-bit little-endian parameter index from 1
  MM_Stringize = 2,  // "#" applied to the parameter whose index follows
  MM_Paste = 3,      // "##"
  MM_NoExpand = 4,   // in expansion text: the identifier before it is never expanded again
};

struct MacroEntry {
  std::string name;
  std::string body;
  std::int16_t kind = MK_Object;
  std::vector<std::string> parameters;
  std::unique_ptr<MacroEntry> next;
};

struct MacroState {
  std::array<std::unique_ptr<MacroEntry>, kHashBuckets> buckets;
};

MacroEntry* lookup_macro(Pass1& p, std::string_view name);
MacroEntry& insert_macro(Pass1& p, std::string name, std::string body, std::int16_t kind,
                         std::vector<std::string> parameters = {});
void remove_macro(Pass1& p, std::string_view name);
void clear_macros(Pass1& p);
// A predefined macro that counts as defined: not `defined` itself, and a fixed text only
// when its condition held (else its text is its own name).
bool macro_counts_as_defined(const MacroEntry& m);

void define_predefined_macros(Pass1& p);
void apply_command_line_macros(Pass1& p);

}  // namespace yelta
