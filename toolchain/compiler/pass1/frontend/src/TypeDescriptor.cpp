/*
 * Works on type descriptors, byte strings read from the outermost derivation inwards. A pointer
 * entry takes two bytes (kind and qualifiers), an array or function entry three (kind and a 16-bit
 * number). A pointer's byte qualifies the pointer itself, while the qualifiers of the base type
 * travel beside the string as the own bits. Sizes, the near, far and huge tests, the checks and
 * defaults for declarators and the comparison of two declarations are all built on this split.
 */
#include "TypeDescriptor.h"

#include <string>

#include "Diag.h"
#include "Functions.h"
#include "ParameterLists.h"
#include "Pass1.h"
#include "Pragma.h"
#include "SemanticStack.h"
#include "SymbolRecord.h"
#include "SymbolTable.h"

namespace yelta {

// Low byte first whatever the host: 300 (0x012C) is stored as 2C 01. Bytes are used because
// entries fall at odd offsets too.
void put_le16(std::uint8_t* place, std::uint16_t value) {
  place[0] = static_cast<std::uint8_t>(value & 0xFF);
  place[1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t get_le16(const std::uint8_t* place) { return static_cast<std::uint16_t>(place[0] | (place[1] << 8)); }

void or_le16(std::uint8_t* place, std::uint16_t value) { put_le16(place, get_le16(place) | value); }

std::uint32_t get_le32(const std::uint8_t* place) {
  // Each byte is widened before its shift, so a top byte of 0x80 or more does not run into the
  // sign bit of an int.
  return static_cast<std::uint32_t>(place[0]) | (static_cast<std::uint32_t>(place[1]) << 8) |
         (static_cast<std::uint32_t>(place[2]) << 16) | (static_cast<std::uint32_t>(place[3]) << 24);
}

// Walks the entries from the front, since a data byte could look like a kind when read from the
// back. An empty descriptor gives DV_None.
std::uint8_t last_entry(const std::uint8_t* d, std::size_t length) {
  std::uint8_t last = DV_None;
  for (std::size_t i = 0; i < length; i += entry_length(d[i])) last = d[i];
  return last;
}

std::uint8_t default_pointer_qualifier(const Pass1& p) { return option_given(p, O_far) ? Q_Far : Q_Near; }

// Void, structures and unions give 0 here; type_size takes the size of a structure or union from
// its tag record instead.
std::uint16_t base_class_size(std::uint8_t base_class) {
  static const std::uint16_t kSizes[16] = {2, 4, 2, 4, 0, 2, 2, 2, 0, 1, 8, 0, 0, 0, 2, 0};
  return kSizes[base_class & 0xF];
}

// A pointer's size depends on where its target lies, so the pointer's own entry and any array
// entries are skipped and the next level decides. For a pointer to a near pointer that is the
// second entry's byte, giving 2; for a pointer straight to the base type it is the near and far
// arguments.
int type_pointer_size(const Pass1& p, const std::uint8_t* d, std::size_t length, bool near, bool far) {
  std::size_t i = 0;
  if (i < length && d[i] == DV_Pointer) i += 2;
  while (i < length && d[i] == DV_Array) i += 3;
  if (i < length) {
    if (d[i] == DV_Function) return p.options.function_pointer_size;
    if (d[i + 1] & Q_Near) return 2;
    if (d[i + 1] & Q_Far) return 3;
    return p.options.data_pointer_size;
  }
  if (near) return 2;
  if (far) return 3;
  return p.options.data_pointer_size;
}

namespace {

[[noreturn]] void unreachable(Pass1& p) { internal_error(p); }

void reportTooLarge(Pass1& p, std::string_view name) {
  if (name.empty()) report_error(p, E5033);
  else report_error(p, E5034, {name});
}

// A function, or a pointer to one: its address needs no far data.
bool designatesFunction(const std::uint8_t* d, std::size_t length) {
  if (length >= 3 && d[0] == DV_Function) return true;
  return length >= 5 && d[0] == DV_Pointer && d[2] == DV_Function;
}

}  // namespace

// A size of 0 is reported but still returned, so the caller has to put in a usable value itself.
std::uint16_t tag_size(Pass1& p, std::uint16_t tag) {
  std::uint16_t size = tag_record(p, tag).size;
  if (size == 0) {
    report_error(p, E4001);
    report_error(p, E4032);
  }
  return size;
}

std::uint16_t type_size(Pass1& p, const std::uint8_t* d, std::size_t length, const SizedObject& object) {
  std::uint32_t count = 1;
  std::size_t i = 0;
  for (; i < length && d[i] == DV_Array; i += 3) {
    count *= get_le16(d + i + 1);
    // Testing after each dimension keeps the product inside 32 bits, as both factors are at most
    // 65535. Dimensions 10 and 20 give a count of 200, and 400 bytes for 2-byte elements. An array
    // without a size makes the count 0, which symbol_size then handles.
    if (count > 65535) {
      reportTooLarge(p, object.name);
      return 1;
    }
  }
  std::uint32_t element;
  const std::uint8_t own = static_cast<std::uint8_t>(object.attributes & Q_Memory);
  if (i < length) {
    // Huge data is reached by a 3-byte address, as the expressions read it.
    element = static_cast<std::uint32_t>(
        type_pointer_size(p, d + i, length - i, (own & Q_Near) != 0, (own & (Q_Far | Q_Huge)) != 0));
    // Under O_nofar a 3-byte address is an error unless the object itself is far, the base type is
    // huge, the symbol is initialised or the type designates a function. Sizing goes on after the
    // report.
    if (element == 3 && option_given(p, O_nofar) && !qualifier_of_object(d, length, Q_Far, own) && !(own & Q_Huge) &&
        !(object.flags & SF_Initialised) && !designatesFunction(d, length))
      report_error(p, E4059);
    // Inside an array a 3-byte pointer takes 4 bytes: five of them fill 20, while a single one
    // stays at 3.
    if (element == 3 && i > 0) element = 4;
  } else if (object.base_class == BC_Struct || object.base_class == BC_Union) {
    element = tag_size(p, object.tag);
    // The missing size has been reported by tag_size, and 2 lets the sizing continue.
    if (element == 0) element = 2;
  } else {
    element = object.base_size;
  }
  std::uint32_t size = element * count;
  if (size > 65535) {
    reportTooLarge(p, object.name);
    return 1;
  }
  return static_cast<std::uint16_t>(size);
}

SizedObject sized(const SymbolRecord& s) {
  SizedObject o;
  o.base_class = base_class_of(s);
  o.tag = s.tag;
  o.attributes = s.attributes;
  o.flags = s.flags;
  o.base_size = s.base_size;
  o.name = s.name ? std::string_view(s.name) : std::string_view();
  return o;
}

std::uint16_t symbol_size(Pass1& p, const SymbolRecord& s) {
  // A bit field's base_size holds its width in bits, so the unit's size in bytes comes from the
  // class instead.
  if (s.flags & SF_BitField) return base_class_of(s) == BC_Char ? 1 : 2;
  std::uint16_t size = type_size(p, s.descriptor, s.descriptor_length, sized(s));
  // A size of 0 is reported, except for a named function, and replaced by 1, so callers get a
  // nonzero size.
  if (size != 0) return size;
  if (!s.name || !*s.name) report_error(p, E5031);
  else if (!is_function(s)) report_error(p, E5023, {s.name});
  return 1;
}

// Finds the byte that qualifies the object itself: the first pointer entry if there is one,
// otherwise the own bits. For an array of 4 pointers the pointer entry starts at 3 and byte 4 is
// tested. Steps of 3 suffice because what precedes the first pointer is an array or function
// entry.
bool qualifier_of_object(const std::uint8_t* d, std::size_t length, std::uint8_t mask, std::uint8_t own) {
  std::size_t i = 0;
  while (i < length && d[i] != DV_Pointer) i += 3;
  if (i < length) return (d[i + 1] & mask) != 0;
  return (own & mask) != 0;
}

// A record keeps const and volatile in its flags and the memory qualifiers in its attributes; this
// joins them in the form of a pointer entry's qualifier byte.
std::uint8_t own_qualifiers(const SymbolRecord& s) {
  std::uint8_t q = static_cast<std::uint8_t>(s.attributes & Q_Memory);
  if (s.flags & SF_Const) q |= Q_Const;
  if (s.flags & SF_Volatile) q |= Q_Volatile;
  return q;
}

namespace {

bool symbolHas(const SymbolRecord& s, std::uint8_t mask) {
  return qualifier_of_object(s.descriptor, s.descriptor_length, mask, own_qualifiers(s));
}

// Only the memory qualifiers are gathered, so a test for const or volatile through operandHas
// would see them in pointer entries alone.
std::uint8_t operandOwn(const SemanticEntry& o) {
  std::uint8_t q = 0;
  if (o.flags & OPF_Near) q |= Q_Near;
  if (o.flags & OPF_Far) q |= Q_Far;
  if (o.flags & OPF_Huge) q |= Q_Huge;
  if (o.flags & OPF_Noreg) q |= Q_Noreg;
  return q;
}

bool operandHas(const SemanticEntry& o, std::uint8_t mask) {
  return qualifier_of_object(o.descriptor, o.descriptor_length, mask, operandOwn(o));
}

}  // namespace

bool symbol_is_const(const SymbolRecord& s) { return symbolHas(s, Q_Const); }
bool symbol_is_near(const SymbolRecord& s) { return symbolHas(s, Q_Near); }
bool symbol_is_far_qualified(const SymbolRecord& s) { return symbolHas(s, Q_Far); }
bool symbol_is_huge(const SymbolRecord& s) { return symbolHas(s, Q_Huge); }
bool symbol_is_noreg(const SymbolRecord& s) { return symbolHas(s, Q_Noreg); }
bool operand_is_near(const SemanticEntry& o) { return operandHas(o, Q_Near); }
bool operand_is_far_qualified(const SemanticEntry& o) { return operandHas(o, Q_Far); }
bool operand_is_huge(const SemanticEntry& o) { return operandHas(o, Q_Huge); }
bool operand_is_noreg(const SemanticEntry& o) { return operandHas(o, Q_Noreg); }

// An explicit qualifier outranks the options, and near is tested first. Huge counts as not far, so
// callers that care about it must ask symbol_is_huge.
bool symbol_is_far(const Pass1& p, const SymbolRecord& s) {
  if (symbol_is_near(s)) return false;
  if (symbol_is_far_qualified(s)) return true;
  if (symbol_is_huge(s)) return false;
  return is_function(s) ? p.options.far_code : p.options.far_data;
}

bool operand_is_far(const Pass1& p, const SemanticEntry& o) {
  if (operand_is_near(o) || operand_is_huge(o)) return false;
  if (operand_is_far_qualified(o)) return true;
  bool function = o.descriptor_length > 0 && o.descriptor[0] == DV_Function;
  return function ? p.options.far_code : p.options.far_data;
}

bool current_function_is_far(const Pass1& p) {
  const SymbolRecord* f = p.functions.symbol;
  if (f && symbol_is_near(*f)) return false;
  if (f && symbol_is_far_qualified(*f)) return true;
  if (p.pragma.near_far) return p.pragma.near_far == 2;
  return p.options.far_data;
}

// The reported byte is kept by the caller across calls, so a message is not repeated for the same
// declaration. Nothing is merged here; that is left to the caller.
void check_qualifier_combination(Pass1& p, std::uint8_t existing, std::uint8_t added, std::uint8_t& reported) {
  static const struct {
    std::uint8_t bit;
    const char* name;
  } kOwn[] = {{Q_Near, "__near"}, {Q_Far, "__far"}, {Q_Huge, "__huge"}, {Q_Noreg, "__noreg"}};
  // The reported bits: the qualifier's own bit for E4045, then 0x40 and 0x80 and 0x01
  // for the three clashes.
  for (const auto& q : kOwn)
    if ((existing & q.bit) && (added & q.bit) && !(reported & q.bit)) {
      reported |= q.bit;
      report_error(p, E4045, {q.name});
    }
  const std::uint8_t all = existing | added;
  auto clash = [&](std::uint8_t a, std::uint8_t b, std::uint8_t mark, ErrorMessage row) {
    // A clash needs one qualifier from each side. Existing __near with added __far gives E4046 and
    // sets 0x40; a pair that already sits within one argument is not reported.
    bool between = ((existing & a) && (added & b)) || ((existing & b) && (added & a));
    if (between && (all & a) && (all & b) && !(reported & mark)) {
      reported |= mark;
      report_error(p, row);
    }
  };
  clash(Q_Near, Q_Far, 0x40, E4046);
  clash(Q_Near, Q_Huge, 0x80, E4047);
  clash(Q_Far, Q_Huge, 0x01, E4048);
}

namespace {

std::uint8_t settingQualifier(const Pass1& p) {
  return p.pragma.near_far == 1 ? Q_Near : p.pragma.near_far == 2 ? Q_Far : 0;
}

// Clears the named qualifiers from q after reporting them, so later steps do not act on a
// qualifier that was refused.
void dataOnly(Pass1& p, std::uint8_t& q, std::uint8_t bits) {
  static const struct {
    std::uint8_t bit;
    const char* name;
  } kData[] = {{Q_Near, "__near"}, {Q_Far, "__far"}, {Q_Huge, "__huge"}};
  for (const auto& k : kData)
    if ((bits & k.bit) && (q & k.bit)) {
      report_error(p, E4042, {k.name});
      q = static_cast<std::uint8_t>(q & ~k.bit);
    }
}

void checkPointerEntry(Pass1& p, DeclaratorQualifiers& d, std::size_t i, bool afterFunction) {
  // The reference points into the descriptor vector, which must not be resized while this function
  // runs.
  std::uint8_t& q = d.descriptor[i + 1];
  // A pointer right after a function entry is the return type, and qualifier_of_object reads the
  // function's qualifiers from that byte. Hence __noreg is stored here and the data qualifiers are
  // removed.
  if (afterFunction) {
    dataOnly(p, q, Q_Near | Q_Far | Q_Huge);
    if (d.no_register) q |= Q_Noreg;
    return;
  }
  if (q & Q_Huge) {
    dataOnly(p, q, Q_Huge);
  } else if (q & Q_Noreg) {
    report_error(p, E4043, {"__noreg"});
    q = static_cast<std::uint8_t>(q & ~Q_Noreg);
  }
  // The condition comes down to near, or data pointers that are not 3 bytes: a const pointer
  // without __near under 3-byte data pointers gives no warning.
  if ((q & Q_Const) && rom_window_off(p) && !(!(q & Q_Near) && p.options.data_pointer_size == 3))
    report_warning(p, W5038);
  if (!(q & Q_Const) && !(q & (Q_Near | Q_Far))) {
    std::uint8_t setting = settingQualifier(p);
    q |= setting;
    if (setting && i == 0) d.defaulted_first = true;
  }
}

}  // namespace

// Walks the declarator's entries, then judges the own bits by the last entry seen, because that is
// the derivation standing directly on the base type.
void check_memory_qualifiers(Pass1& p, DeclaratorQualifiers& d) {
  std::vector<std::uint8_t>& b = d.descriptor;
  bool hugeArrayReported = false;
  std::uint8_t previous = DV_None;
  for (std::size_t i = 0; i < b.size(); i += entry_length(b[i])) {
    if (b[i] == DV_Array && (d.own & Q_Huge) && !hugeArrayReported) {
      report_error(p, E4051);
      hugeArrayReported = true;
    } else if (b[i] == DV_Pointer) {
      checkPointerEntry(p, d, i, previous == DV_Function);
    }
    previous = b[i];
  }
  // The base type is here a function's return type, so the own bits are treated like a pointer
  // entry after a function, and the checks for data below are skipped.
  if (previous == DV_Function) {
    dataOnly(p, d.own, Q_Near | Q_Far | Q_Huge);
    if (d.no_register) d.own |= Q_Noreg;
    return;
  }
  if (d.own & Q_Huge) {
    if (previous != DV_Pointer) {
      report_error(p, E4050);
    } else {
      // A pointer entry is 2 bytes, so the last one starts at size - 2. For an array of pointers,
      // 5 bytes long, that is 3, with the qualifiers in byte 4.
      std::size_t last = b.size() - 2;
      if (b[last + 1] & Q_Far) {
        report_error(p, E4049);
        d.own = static_cast<std::uint8_t>(d.own & ~Q_Huge);
      }
    }
  }
  // Function types have returned above, so __noreg at this point stands on data and is dropped.
  if (d.own & Q_Noreg) {
    report_error(p, E4043, {"__noreg"});
    d.own = static_cast<std::uint8_t>(d.own & ~Q_Noreg);
  }
  // Unlike the test for pointer entries, an explicit __far also silences the warning, whatever the
  // data pointer size.
  if ((d.own & Q_Const) && rom_window_off(p) &&
      !(!(d.own & Q_Near) && ((d.own & Q_Far) || p.options.data_pointer_size == 3)))
    report_warning(p, W5038);
  if (!(d.own & (Q_Near | Q_Far))) {
    std::uint8_t setting = settingQualifier(p);
    d.own |= setting;
    if (setting) d.defaulted = true;
  }
}

void apply_default_qualifiers(Pass1& p, DeclaratorQualifiers& d) {
  std::vector<std::uint8_t>& b = d.descriptor;
  if (b.empty()) return;
  std::uint8_t fromSetting = settingQualifier(p);
  std::uint8_t fromAccess = p.options.data_access == 2 ? Q_Far : Q_Near;
  std::uint8_t chosen = fromSetting ? fromSetting : fromAccess;
  std::uint8_t previous = DV_None;
  for (std::size_t i = 0; i < b.size(); i += entry_length(b[i])) {
    // The first pointer entry and a function's returned pointer are passed over. For a pointer to
    // a pointer with data_access 2, the second entry and the own bits become far, while the first
    // byte stays as it was.
    if (b[i] == DV_Pointer && i > 0 && previous != DV_Function && !(b[i + 1] & (Q_Near | Q_Far))) b[i + 1] |= chosen;
    previous = b[i];
  }
  if (previous != DV_Function && !(d.own & (Q_Near | Q_Far | Q_Huge))) {
    d.own |= chosen;
    if (!fromSetting) d.defaulted = true;
  }
}

// Besides comparing, this completes the existing type: after a[] a declaration a[10] writes 10
// into the existing entry. Pointer qualifiers must match exactly.
bool compare_descriptors(Pass1& p, std::uint8_t* existing, std::size_t existing_length, const std::uint8_t* added,
                         std::size_t added_length) {
  if (existing_length != added_length) return false;
  for (std::size_t i = 0; i < existing_length; i += entry_length(existing[i])) {
    if (existing[i] != added[i]) return false;
    if (existing[i] == DV_Pointer) {
      if (existing[i + 1] != added[i + 1]) return false;
    } else if (existing[i] == DV_Array) {
      // A dimension of 0 means not given and agrees with any other; only two given, different
      // sizes conflict.
      std::uint16_t old = get_le16(existing + i + 1), now = get_le16(added + i + 1);
      if (old && now && old != now) return false;
      if (!old && now) put_le16(existing + i + 1, now);
    } else if (existing[i] == DV_Function) {
      // The result of the list comparison is not used, so differing parameters do not by
      // themselves make the types differ.
      compare_parameter_lists(p, get_le16(existing + i + 1), get_le16(added + i + 1));
    } else {
      unreachable(p);
    }
  }
  return true;
}

// A qualifier written on one side only is accepted if it states the default: __near with 2-byte
// data pointers, __far with 3-byte ones. Near against far sets both bits and fails under either
// size, and a difference in __huge or __noreg is refused outright.
bool memory_qualifiers_agree(const Pass1& p, std::uint32_t existing, std::uint32_t added) {
  std::uint32_t differ = (existing ^ added) & SA_MemoryBits;
  if ((differ & SA_Near) && p.options.data_pointer_size != 2) return false;
  if ((differ & SA_Far) && p.options.data_pointer_size != 3) return false;
  return (differ & (SA_Huge | SA_Noreg)) == 0;
}

}  // namespace yelta

namespace yelta {

// The operand is popped whether or not it is a constant, so the stack stays in step. On failure
// the error is reported and value becomes 1, which gives the caller a nonzero number to go on
// with.
bool integral_constant_expression(Pass1& p, std::int32_t& value) {
  const SemanticEntry o = pop_operand(p);
  if (!entry_integral_constant(o, value)) {
    report_type_error(p, E4029, {});
    value = 1;
    return false;
  }
  return true;
}

}  // namespace yelta
