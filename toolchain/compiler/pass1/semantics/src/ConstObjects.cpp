/*
 * Remembers the values of const objects as a 256-byte image per symbol record, held in
 * p.semantics.const_objects. The capture functions fill an image at scope level 0; the fold
 * functions refuse to run at that level, and elsewhere read the image and push a constant entry in
 * place of the operand. A constant node together with a known symbol is how unfold_for_address
 * later recognises such an entry and rebuilds the operand. Array values have to arrive from index
 * 0 upwards, because the first one decides whether the rest are recorded.
 */
#include "ConstObjects.h"

#include <cmath>
#include <cstring>

#include "Diag.h"
#include "Functions.h"
#include "Identifiers.h"
#include "Initializers.h"
#include "Options.h"
#include "ObjectOperators.h"
#include "Pass1.h"
#include "SemanticStack.h"
#include "Semantics.h"
#include "SymbolRecord.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

bool captureOff(const Pass1& p) { return p.diag.errors != 0 || option_given(p, O_Od); }

// The base type code of s's objects (its elements for an array).
std::uint8_t baseOf(Pass1& p, const SymbolRecord& s) {
  SemanticEntry e;
  load_symbol_operand(p, const_cast<SymbolRecord&>(s), e);
  return entry_base(e);
}

bool arithmeticBelowDouble(std::uint8_t b) { return b != BT_Void && b < BT_Double && b != BT_Bit; }

// Bytes per slot in the image, chosen by the order of the type codes. It holds 256 char, 128 int
// or 64 long elements; a far address gets capacity 0, which keeps arrays of that base out.
std::uint16_t slotSize(std::uint8_t b) { return b <= BT_UnsignedChar ? 1 : b <= BT_UnsignedInt ? 2 : 4; }
std::uint16_t capacity(std::uint8_t b) { return b == BT_FarAddress ? 0 : static_cast<std::uint16_t>(256 / slotSize(b)); }

bool plainConst(const SymbolRecord& s) { return (s.flags & SF_Const) && !(s.flags & SF_Volatile); }

double constantAsDouble(const ValueRecord& v) {
  const std::uint8_t b = value_base(v);
  if (b == BT_Float) {
    float f;
    std::memcpy(&f, &v.word[0], 4);
    return f;
  }
  if (b == BT_Double) {
    const std::uint64_t bits = static_cast<std::uint64_t>(v.word[1]) << 32 | v.word[0];
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
  }
  if (v.flags & VF_Unsigned) return static_cast<double>(v.word[0]);
  return static_cast<double>(static_cast<std::int32_t>(v.word[0]));
}

// The 32-bit slot of a value for an object of base b: integers truncated toward zero, a
// float object's value converted to float.
std::uint32_t slotValue(std::uint8_t b, const ValueRecord& v) {
  const std::uint8_t vb = value_base(v);
  if (b == BT_Float) {
    const auto f = static_cast<float>(constantAsDouble(v));
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
  }
  if (vb == BT_Float || vb == BT_Double) {
    const double d = std::trunc(constantAsDouble(v));
    // The bounds take in both the signed and the unsigned 32-bit range, and the negated test sends
    // NaN to 0x80000000 too. -1.5 becomes 0xFFFFFFFF and 3000000000.0 becomes 0xB2D05E00; a
    // negative value goes through int32 because converting it straight to unsigned is undefined in
    // C++.
    if (!(d > -2147483649.0 && d < 4294967296.0)) return 0x80000000u;
    return d < 0 ? static_cast<std::uint32_t>(static_cast<std::int32_t>(d)) : static_cast<std::uint32_t>(d);
  }
  return v.word[0];
}

// Writes the low byte first, whatever the host's byte order, and drops bytes past the end of the
// image. getSlot has no such limit, so its callers must check the index.
void putSlot(ConstValue& c, std::uint16_t index, std::uint16_t size, std::uint32_t value) {
  const std::size_t at = static_cast<std::size_t>(index) * size;
  for (std::uint16_t i = 0; i < size && at + i < c.bytes.size(); ++i) c.bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t getSlot(const ConstValue& c, std::uint16_t index, std::uint16_t size) {
  std::uint32_t v = 0;
  const std::size_t at = static_cast<std::size_t>(index) * size;
  for (std::uint16_t i = 0; i < size; ++i) v |= static_cast<std::uint32_t>(c.bytes[at + i]) << (8 * i);
  return v;
}

bool oneDimensionalArray(const SymbolRecord& s) { return s.descriptor_length == 3 && s.descriptor[0] == DV_Array; }

// Null both for an object never captured and for one whose capture was given up.
ConstValue* known(Pass1& p, const SymbolRecord& s) {
  auto it = p.semantics.const_objects.values.find(&s);
  return it != p.semantics.const_objects.values.end() && it->second.known ? &it->second : nullptr;
}

// The constant entry that replaces a read: the object's flags, const, lvalue 1.
void pushConstantFor(Pass1& p, const SymbolRecord& s, std::uint8_t base, std::uint32_t value, bool pointer) {
  SemanticEntry e;
  load_symbol_operand(p, const_cast<SymbolRecord&>(s), e);
  const std::uint32_t kept = e.flags & (OPF_Near | OPF_Far | OPF_Huge | (3u << EF_AreaShift) | EF_Unsigned);
  e.flags = base | kept | EF_Const;
  if (!pointer) {
    e.descriptor = nullptr;
    e.descriptor_length = 0;
  }
  find_constant_node(p, value, 0, base, e);
  e.node = p.semantics.current_node;
  e.value = p.semantics.current_value;
  // A nonzero op tells this constant from a plain one: isPlainConstant in the constant checks
  // rejects it, and folding passes the mark on to results computed from it.
  e.node->op = 1;
  e.lvalue = 1;
  push_operand(p, e);
}

}  // namespace

// Scalars and const pointers take one value in a 4-byte slot; arrays are filled call by call. A
// pointer passes the first test without SF_Const because its own constness is read from
// descriptor[1].
void capture_initializer_value(Pass1& p, const SymbolRecord& s, const SemanticEntry& value, std::uint16_t index) {
  if (captureOff(p) || scope_level_of(s) != 0 || (!plainConst(s) && !(s.descriptor_length && s.descriptor[0] == DV_Pointer)))
    return;
  const bool constant = value.node && value.node->node_class == NC_Constant && !value.descriptor_length;
  ConstValue& c = p.semantics.const_objects.values[&s];
  const std::uint8_t b = baseOf(p, s);
  if (!s.descriptor_length) {
    if (!arithmeticBelowDouble(b) || !constant) return;
    putSlot(c, 0, 4, slotValue(b, *value.node->value));
    c.known = true;
    return;
  }
  if (s.descriptor[0] == DV_Pointer) {
    if (!(s.descriptor[1] & Q_Const) || (s.descriptor[1] & Q_Volatile) || !constant) return;
    putSlot(c, 0, 4, value.node->value->word[0] & 0xFFFFFF);
    c.known = true;
    return;
  }
  if (!oneDimensionalArray(s) || !plainConst(s) || !arithmeticBelowDouble(b)) return;
  const std::uint16_t bound = get_le16(s.descriptor + 1);
  if (bound > capacity(b) || index >= capacity(b)) {
    c.known = false;
    return;
  }
  // A later value counts only while the array is still known. After a non-constant element 2,
  // known is false and elements 3 onwards are ignored.
  if (index > 0 && !c.known) return;
  if (!constant) {
    c.known = false;
    putSlot(c, 0, slotSize(b), 0);
    return;
  }
  // Slots without an initialiser keep the zero the image was created with, so const int a[5] = {1,
  // 2} reads 0 for a[4].
  putSlot(c, index, slotSize(b), slotValue(b, *value.node->value));
  c.known = true;
}

void capture_string_value(Pass1& p, const SymbolRecord& s, const std::string& text, std::uint16_t room) {
  if (captureOff(p) || scope_level_of(s) != 0 || !plainConst(s) || !oneDimensionalArray(s)) return;
  const std::size_t size = room ? room : text.size() + 1;
  if (size > 256 || baseOf(p, s) > BT_UnsignedChar) return;
  ConstValue& c = p.semantics.const_objects.values[&s];
  c.bytes.fill(0);
  // If room is shorter than the text, the copy stops there and no zero follows: 3 bytes for "abcd"
  // keep "abc". If it is longer, the cleared image supplies the zeros.
  std::memcpy(c.bytes.data(), text.data(), std::min(text.size(), size));
  c.known = true;
}

bool fold_const_variable(Pass1& p, SymbolRecord& s) {
  if (scope_level(p) == 0 || in_static_initializer(p) || captureOff(p)) return false;
  const ConstValue* c = known(p, s);
  if (!c || (s.descriptor_length && s.descriptor[0] != DV_Pointer)) return false;
  const bool pointer = s.descriptor_length != 0;
  const std::uint32_t value = getSlot(*c, 0, 4);
  // A pointer is pushed with a base chosen by its size and keeps its descriptor, which a scalar
  // loses in pushConstantFor.
  pushConstantFor(p, s, pointer ? static_cast<std::uint8_t>(symbol_size(p, s) == 3 ? BT_FarAddress : BT_UnsignedInt)
                                : baseOf(p, s),
                  value, pointer);
  if (!p.semantics.unevaluated_depth) s.referenced = 1;
  return true;
}

bool fold_const_element(Pass1& p) {
  if (operand_count(p) < 2 || scope_level(p) == 0 || in_static_initializer(p) || captureOff(p)) return false;
  const SemanticEntry& index = operand_at(p, 0);
  const SemanticEntry& array = operand_at(p, 1);
  if (!index.node || !array.node || !array.symbol) return false;
  const SymbolRecord& s = *array.symbol;
  const ConstValue* c = known(p, s);
  if (!c || !plainConst(s) || !oneDimensionalArray(s)) return false;
  const std::uint8_t b = baseOf(p, s);
  const std::uint16_t size = symbol_size(p, s);
  std::int32_t i = 0;
  if (size > 256 || !arithmeticBelowDouble(b) || index.node->node_class != NC_Constant ||
      entry_base(index) >= BT_Float || !entry_integral_constant(index, i))
    return false;
  const auto at = static_cast<std::uint16_t>(i);
  // size / slotSize - 1 is the last index: 6 bytes of 2-byte slots allow 0 to 2. As size is at
  // most 256 here, getSlot stays inside the image.
  if (at > capacity(b) || at > size / slotSize(b) - 1) return false;
  // Copied before the cut, since index and array refer to the very stack entries that cut_operands
  // removes.
  p.semantics.const_objects.saved_array = array;
  p.semantics.const_objects.saved_index = index;
  const std::uint32_t value = getSlot(*c, at, slotSize(b));
  cut_operands(p, operand_count(p) - 2);
  pushConstantFor(p, s, b, value, false);
  return true;
}

void unfold_for_address(Pass1& p) {
  if (!operand_count(p)) return;
  SemanticEntry& t = top_operand(p);
  if (!t.symbol || !t.node || t.node->node_class != NC_Constant || !known(p, *t.symbol)) return;
  if (t.symbol->descriptor_length && t.symbol->descriptor[0] == DV_Array) {
    // &t[i] of a folded element: the element itself again, from the saved operands.
    const ConstObjectState& saved = p.semantics.const_objects;
    // There is one saved pair, overwritten by each fold of an element, so it has to match the
    // symbol on top.
    if (saved.saved_array.symbol != t.symbol) return;
    pop_operand(p);
    push_operand(p, saved.saved_array);
    push_operand(p, saved.saved_index);
    build_subscript(p);
    return;
  }
  // A scalar or pointer needs no saved state: a variable node is built from the symbol and
  // replaces the top entry in place.
  SemanticEntry e;
  load_symbol_operand(p, *t.symbol, e);
  cache_find_variable(p, e);
  find_variable_node(p, e);
  e.node = p.semantics.current_node;
  e.value = p.semantics.current_value;
  e.lvalue = 1;
  t = e;
  number_variable(p);
}

}  // namespace yelta
