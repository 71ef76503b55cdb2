// Type descriptors: the derivations of a declared type as a byte string, the outermost
// derivation first, the base type (in the symbol record) not part of it:
//
//   1 q      pointer; q qualifies the pointer object itself
//   2 n n    array of n elements (16 bits, low byte first; 0: the bound is not given)
//   3 i i    function; i is the index of its parameter-list record
//
// So an array of 10 pointers to int is "2 10 0 1 q". The qualifier byte of a level, and
// the symbol's own attributes for the object of the base type, carry const and volatile
// and the memory qualifiers. This module sizes objects on the J5 (near addresses 2 bytes,
// far 3, a far address in an array 4) and answers the questions about qualifiers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace yelta {

struct Pass1;
struct SymbolRecord;
struct SemanticEntry;

enum Derivation : std::uint8_t { DV_None = 0, DV_Pointer = 1, DV_Array = 2, DV_Function = 3 };

// Qualifier bits of a pointer entry (and, for the memory ones, of the attributes).
enum Qualifier : std::uint8_t {
  Q_Volatile = 1, Q_Const = 2, Q_Near = 4, Q_Far = 8, Q_Huge = 16, Q_Noreg = 32,
  Q_Memory = Q_Near | Q_Far | Q_Huge | Q_Noreg,
};

void put_le16(std::uint8_t* place, std::uint16_t value);
std::uint16_t get_le16(const std::uint8_t* place);
void or_le16(std::uint8_t* place, std::uint16_t value);
std::uint32_t get_le32(const std::uint8_t* place);

// The bytes of an entry of that derivation.
inline std::size_t entry_length(std::uint8_t code) { return code == DV_Pointer ? 2 : 3; }
// The code of the innermost derivation, DV_None for none.
std::uint8_t last_entry(const std::uint8_t* d, std::size_t length);

// An unqualified pointer entry's memory qualifier: __far under /far, else __near.
std::uint8_t default_pointer_qualifier(const Pass1& p);

// The base size of a class in bytes.
std::uint16_t base_class_size(std::uint8_t base_class);

// The size of an address of the object the descriptor describes.
int type_pointer_size(const Pass1& p, const std::uint8_t* d, std::size_t length, bool near, bool far);

// What sizing needs to know of an object besides its descriptor.
struct SizedObject {
  std::uint8_t base_class = 0;
  std::uint16_t tag = 0;
  std::uint32_t attributes = 0;
  std::uint32_t flags = 0;
  std::uint16_t base_size = 0;
  std::string_view name;
};
// Size in bytes; an oversize object is E5034 (E5033 without a name) and size 1.
std::uint16_t type_size(Pass1& p, const std::uint8_t* d, std::size_t length, const SizedObject& object);
// A symbol's size; an unknown size is E5023 (E5031 without a name) and 1, nothing for a
// function.
std::uint16_t symbol_size(Pass1& p, const SymbolRecord& s);
SizedObject sized(const SymbolRecord& s);
// A structure's or union's size; 0 is E4001 and E4032.
std::uint16_t tag_size(Pass1& p, std::uint16_t tag);

// Whether the object of the descriptor has the qualifier: the first pointer entry after
// the leading arrays and functions answers, else the object's own bits.
bool qualifier_of_object(const std::uint8_t* d, std::size_t length, std::uint8_t mask, std::uint8_t own);
std::uint8_t own_qualifiers(const SymbolRecord& s);  // const, near, far, huge, noreg as pointer bits
bool symbol_is_const(const SymbolRecord& s);
bool symbol_is_near(const SymbolRecord& s);
bool symbol_is_far_qualified(const SymbolRecord& s);
bool symbol_is_huge(const SymbolRecord& s);
bool symbol_is_noreg(const SymbolRecord& s);
bool operand_is_near(const SemanticEntry& o);
bool operand_is_far_qualified(const SemanticEntry& o);
bool operand_is_huge(const SemanticEntry& o);
bool operand_is_noreg(const SemanticEntry& o);

// Far as the code generator places it: the qualifiers first, then the defaults.
bool symbol_is_far(const Pass1& p, const SymbolRecord& s);
bool operand_is_far(const Pass1& p, const SemanticEntry& o);
bool current_function_is_far(const Pass1& p);

// Repeated and clashing memory qualifiers: E4045 to E4048, each at most once in the
// declaration (`reported` keeps which were given).
void check_qualifier_combination(Pass1& p, std::uint8_t existing, std::uint8_t added, std::uint8_t& reported);

// The checks and defaults of a complete declarator (its descriptor and the memory
// qualifiers of its own level), for every declaration but a typedef.
struct DeclaratorQualifiers {
  std::vector<std::uint8_t>& descriptor;
  std::uint8_t& own;             // the specifiers' memory qualifiers
  bool no_register;              // the last function derivation is variadic
  bool defaulted = false;        // out: the near/far default was taken
  bool defaulted_first = false;  // out: the first level took it
};
void check_memory_qualifiers(Pass1& p, DeclaratorQualifiers& d);
// The near/far defaults of a typedef's pointer levels.
void apply_default_qualifiers(Pass1& p, DeclaratorQualifiers& d);

// The integral constant on top of the semantic stack, popped: false (E4029) when the top
// is not one.
bool integral_constant_expression(Pass1& p, std::int32_t& value);

// Whether two descriptors describe the same derivations; a bound that only `added` gives
// is written into `existing`. Function entries compare their parameter lists.
bool compare_descriptors(Pass1& p, std::uint8_t* existing, std::size_t existing_length, const std::uint8_t* added,
                         std::size_t added_length);
// Whether the memory attributes of two declarations of one object agree.
bool memory_qualifiers_agree(const Pass1& p, std::uint32_t existing, std::uint32_t added);

}  // namespace yelta
