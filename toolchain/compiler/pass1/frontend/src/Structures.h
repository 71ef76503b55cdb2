// Structures, unions and enumerations: tags (symbols named "#" and the tag), the member
// lists being read, one level per struct, union or enum keyword, and the layout of
// members and bit fields.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace yelta {

struct Pass1;
struct SymbolRecord;

constexpr std::size_t kStructLevels = 17;

// What a level saves of the declaration around it, and its own state.
struct StructLevel {
  std::uint8_t base_class;        // BC_Struct, BC_Union or BC_EnumTag
  std::size_t member_start;       // where its members begin in the pending list
  std::uint16_t alignment;        // collected under /Zp
  std::uint32_t saved_offset;
  std::uint16_t saved_bit_offset;
  std::uint8_t saved_unit_class;
  std::uint16_t saved_tag;
  std::string tag_name;           // empty for a body without a tag
  // The enclosing specifiers being read.
  std::uint8_t storage, type_state;
  std::uint16_t qualifiers;
  SymbolRecord* typedef_symbol;
  std::uint8_t typedef_qualifiers;
  bool typedef_names_function;
  std::int32_t enum_value;        // the next enumeration constant
};

struct StructState {
  std::vector<StructLevel> levels;
  std::vector<SymbolRecord*> members;  // the members of the open levels
  std::uint32_t offset = 0;            // the byte offset (a union's size)
  std::uint16_t bit_offset = 0;        // inside the open bit-field unit; 0 none open
  std::uint8_t unit_class = 0;         // the class of the open unit's fields
  std::deque<std::vector<SymbolRecord*>> member_arrays;  // what the tag records point to
};

}  // namespace yelta
