// The record of every declared name (variables, functions, typedefs, parameters,
// members, tags, enumeration constants), the tag record of a structure, union or
// enumeration, and the tests other modules ask of them.
//
// The type of a name is its base type (class, qualifiers and flags here) and a type
// descriptor: a byte string of derivations kept in the text store behind the name
// (TypeDescriptor.h). Records are plain data: they come zeroed from the object pools and
// are copied as whole objects.
#pragma once

#include <cstdint>

namespace yelta {

struct SegmentRecord;

// Storage classes as written (the specifier word's low byte).
enum StorageClass : std::uint8_t {
  SC_None = 0, SC_Auto = 1, SC_Extern = 2, SC_Static = 3, SC_Register = 4, SC_Typedef = 5
};

// Base classes (4 bits of the flags).
enum BaseClass : std::uint8_t {
  BC_Long = 1, BC_Short = 2, BC_Float = 3, BC_Void = 4, BC_Int = 5, BC_Char = 9, BC_Double = 10,
  BC_Struct = 11, BC_Union = 12, BC_EnumTag = 13, BC_EnumConstant = 14
};

// Flag bits.
enum SymbolFlag : std::uint32_t {
  SF_StorageBits = 0x3,     // the storage class minus 1 (none reads as auto)
  SF_Volatile = 0x4,
  SF_Const = 0x8,
  SF_ClassShift = 4,        // bits 4-7: the base class
  SF_LevelShift = 8,        // bits 8-12: the scope level (0 file scope)
  SF_Initialised = 0x2000,
  SF_Unsigned = 0x4000,
  SF_BitField = 0x8000,
  SF_Short = 0x10000,
  SF_LongDouble = 0x20000,
};

// Attribute bits: the memory qualifiers of the object's own level, then the marks the
// declaration code leaves.
enum SymbolAttribute : std::uint32_t {
  SA_Near = 4, SA_Far = 8, SA_Huge = 16, SA_Noreg = 32,
  SA_MemberTag = 64,            // a member list's tag or enumeration constant
  SA_ImplicitNearOwn = 0x80,    // __near on the own level came from the block rule
  SA_ImplicitNearFirst = 0x100, // __near on the first pointer level came from it
  SA_RegisterArgument = 0x200,  // a parameter passed in the register area
  SA_TaggedEnum = 0x400,        // an object of an enumeration type (its tag in `tag`)
  SA_MemoryBits = SA_Near | SA_Far | SA_Huge | SA_Noreg,
};

// Marks of our own.
enum SymbolMark : std::uint16_t {
  SM_HasBody = 1,          // a function definition has been seen
  SM_Redeclared = 2,       // the last declaration of the name was a redeclaration
  SM_IncompleteTag = 4,    // a structure or union tag named before its body
  SM_Member = 8,           // a member of a structure or union
  SM_PragmaCreated = 16,   // made by a pragma before its declaration
};

constexpr std::uint16_t kTypedefMark = 0xFFFE;  // internal-name offset of a typedef name
constexpr std::uint16_t kNoInternalName = 0xFFFF;

struct SymbolRecord {
  const char* name;              // in a text store chunk
  SymbolRecord* next;            // the bucket chain; a parameter list links through it too
  std::uint8_t* descriptor;      // behind the name
  std::uint16_t descriptor_length;
  std::uint16_t internal_offset; // block scope: where the internal name begins in the name
                                 // text; kTypedefMark for a typedef name
  std::uint32_t flags;
  std::uint32_t attributes;
  std::uint16_t tag;             // index of the TagRecord of a structure, union or enum tag
  std::uint16_t base_size;       // by class; a bit field's width in bits
  std::uint16_t block;           // the block that declares the name
  std::uint16_t referenced;      // 0 while the name is unused
  std::uint32_t placement;       // pragma and placement data
  std::uint16_t line;            // the declaration's line (unreferenced names are reported there)
  std::uint16_t marks;
  std::uint16_t member_offset;   // members: the byte offset; parameters: the argument offset
  std::uint16_t bit_position;    // bit fields: the first bit inside the unit
  std::int16_t value;            // enumeration constants
  std::uint16_t register_area;   // functions: the bytes of the register area used (0 to 4)
  std::uint8_t pragma_kind;      // the pragma that placed the name (0 none)
  SegmentRecord* segment;        // the user segment of the object or function, or null
};

// Pool kind 3: one per structure, union or enumeration tag of the source.
struct TagRecord {
  std::uint16_t member_count;    // 0 until the body is complete, and once its record is written
  SymbolRecord** members;
  std::uint16_t size;
  SymbolRecord* symbol;          // the "#" symbol (none for a body without a tag)
  std::uint16_t base_class;      // BC_Struct, BC_Union or BC_EnumTag
  std::uint16_t block;           // the defining block plus 1
  std::uint16_t alignment;       // collected under /Zp: 0, 1, 2 or 4
};

inline std::uint8_t base_class_of(const SymbolRecord& s) { return (s.flags >> SF_ClassShift) & 0xF; }
inline void set_base_class(SymbolRecord& s, std::uint8_t c) {
  s.flags = (s.flags & ~(0xFu << SF_ClassShift)) | (static_cast<std::uint32_t>(c & 0xF) << SF_ClassShift);
}
inline std::uint8_t scope_level_of(const SymbolRecord& s) { return (s.flags >> SF_LevelShift) & 0x1F; }
inline void set_scope_level(SymbolRecord& s, std::uint8_t level) {
  s.flags = (s.flags & ~(0x1Fu << SF_LevelShift)) | (static_cast<std::uint32_t>(level & 0x1F) << SF_LevelShift);
}
// The storage class 1 to 4 (a record without one reads as auto).
inline std::uint8_t storage_of(const SymbolRecord& s) { return static_cast<std::uint8_t>((s.flags & SF_StorageBits) + 1); }
inline void set_storage(SymbolRecord& s, std::uint8_t storage) {
  s.flags = (s.flags & ~SF_StorageBits) | (storage ? static_cast<std::uint32_t>(storage - 1) : 0u);
}

bool is_initialised(const SymbolRecord& s);
bool is_function(const SymbolRecord& s);      // the descriptor begins with a function entry
bool is_extern_or_function(const SymbolRecord& s);
bool is_typedef(const SymbolRecord& s);
bool is_tag(const SymbolRecord& s);            // a "#" name
bool is_enumeration_constant(const SymbolRecord& s);
bool is_variable(const SymbolRecord& s);       // none of the three above
bool is_static_variable(const SymbolRecord& s);  // static, not initialised, a variable
bool is_char_array(const SymbolRecord& s);
bool is_aggregate(const SymbolRecord& s);      // a structure or union object, or an array
// The name as the assembler sees it: "_name" at file scope, the internal name in a block.
const char* internal_name(const SymbolRecord& s);

}  // namespace yelta
