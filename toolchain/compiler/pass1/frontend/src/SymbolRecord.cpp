/*
 * Answers questions about a symbol record from its packed flags, its name and its type descriptor,
 * and finds its assembler name. Typedefs, tags and enumeration constants have tests of their own,
 * and a variable is whatever fails all three.
 */
#include "SymbolRecord.h"

#include "TypeDescriptor.h"

namespace yelta {

bool is_initialised(const SymbolRecord& s) { return (s.flags & SF_Initialised) != 0; }

bool is_function(const SymbolRecord& s) { return s.descriptor_length > 0 && s.descriptor[0] == DV_Function; }

bool is_extern_or_function(const SymbolRecord& s) { return storage_of(s) == SC_Extern || is_function(s); }

bool is_typedef(const SymbolRecord& s) { return s.internal_offset == kTypedefMark; }

bool is_tag(const SymbolRecord& s) { return s.name && s.name[0] == '#'; }

bool is_enumeration_constant(const SymbolRecord& s) { return base_class_of(s) == BC_EnumConstant; }

bool is_variable(const SymbolRecord& s) { return !is_typedef(s) && !is_tag(s) && !is_enumeration_constant(s); }

bool is_static_variable(const SymbolRecord& s) {
  return storage_of(s) == SC_Static && !is_initialised(s) && is_variable(s) && !is_function(s);
}

bool is_char_array(const SymbolRecord& s) {
  if (base_class_of(s) != BC_Char || s.descriptor_length == 0) return false;
  // A step of 3 is enough, because a pointer or function entry returns false before its own length
  // matters.
  for (std::size_t i = 0; i < s.descriptor_length; i += 3)
    if (s.descriptor[i] != DV_Array) return false;
  return true;
}

bool is_aggregate(const SymbolRecord& s) {
  if (s.descriptor_length > 0) return s.descriptor[0] == DV_Array;
  return base_class_of(s) == BC_Struct || base_class_of(s) == BC_Union;
}

const char* internal_name(const SymbolRecord& s) {
  // For x with internal name l3 the text is _x, a zero, then l3: offset 2 from the name reaches
  // l3, while name - 1 reaches _x.
  if (scope_level_of(s) == 0 || s.internal_offset == kTypedefMark || s.internal_offset == kNoInternalName ||
      s.internal_offset == 0)
    return s.name - 1;  // every name is stored behind a "_"
  return s.name + s.internal_offset;
}

}  // namespace yelta
