/*
 * Works on an operand's derivation string, a run of entries read from the outermost derivation
 * inwards, with the base type and tag held outside it. An empty string therefore means a plain
 * base type. The two decays build a new string in string space and point the entry at it, while
 * strip_derivation only moves the entry's pointer forward in the string it has.
 */
#include "TypeOperations.h"

#include <cstring>

#include "Pools.h"
#include "SemanticStack.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

// The symbol class of a base type, for sizing an array of it.
std::uint8_t classOfBase(std::uint8_t base) {
  constexpr std::uint8_t kClass[13] = {4, 9, 9, 5, 5, 5, 1, 1, 5, 3, 10, 11, 12};
  return base < 13 ? kClass[base] : std::uint8_t{4};
}

}  // namespace

std::uint16_t pointed_size(Pass1& p, std::uint8_t base, std::uint16_t tag, const std::uint8_t* d, std::size_t length,
                           std::uint8_t memory) {
  if (!length) return 0;
  const std::size_t step = entry_length(d[0]);
  // With a single entry the target is the base type itself; with more, the rest of the string
  // describes it, as the array entry does for a pointer to an array.
  if (length <= step) {
    if (base == BT_Struct || base == BT_Union) return tag_size(p, tag);
    return base_type_size(base);
  }
  if (d[step] == DV_Function) return 0;
  SizedObject o;
  o.base_class = classOfBase(base);
  o.tag = tag;
  o.base_size = base_type_size(base);
  // Where the innermost pointer's target lives, which its width follows.
  o.attributes = memory;
  // The kind test below keeps other three-byte targets at 3: a pointer to char[3] steps 3.
  const std::uint16_t size = type_size(p, d + step, length - step, o);
  // A far pointer is laid out in 4 bytes as an array element: stepping over one steps 4.
  return size == 3 && d[step] == DV_Pointer ? std::uint16_t{4} : size;
}

std::uint8_t memory_qualifiers(const SemanticEntry& e) {
  std::uint8_t memory = 0;
  if (e.flags & OPF_Near) memory |= Q_Near;
  if (e.flags & OPF_Far) memory |= Q_Far;
  if (e.flags & OPF_Huge) memory |= Q_Huge;
  return memory;
}

std::uint16_t entry_pointed_size(Pass1& p, const SemanticEntry& e) {
  return pointed_size(p, entry_base(e), e.tag, e.descriptor, e.descriptor_length, memory_qualifiers(e));
}

void decay_array(Pass1& p, SemanticEntry& e) {
  if (!e.descriptor_length || e.descriptor[0] != DV_Array) return;
  std::uint8_t q = 0;
  if (e.flags & EF_Const) q |= Q_Const;
  if (e.flags & OPF_Near) q |= Q_Near;
  if (e.flags & OPF_Far) q |= Q_Far;
  // An array entry takes 3 bytes and a pointer entry 2, so an array of arrays shrinks from 6 bytes
  // to 5.
  auto* d = reinterpret_cast<std::uint8_t*>(string_space(p, e.descriptor_length - 1u));
  d[0] = DV_Pointer;
  d[1] = q;
  std::memcpy(d + 2, e.descriptor + 3, e.descriptor_length - 3u);
  e.descriptor = d;
  e.descriptor_length = static_cast<std::uint16_t>(e.descriptor_length - 1);
}

void decay_function(Pass1& p, SemanticEntry& e) {
  if (!e.descriptor_length || e.descriptor[0] != DV_Function) return;
  auto* d = reinterpret_cast<std::uint8_t*>(string_space(p, e.descriptor_length + 2u));
  d[0] = DV_Pointer;
  d[1] = (e.flags & OPF_Far) ? Q_Far : Q_Near;
  std::memcpy(d + 2, e.descriptor, e.descriptor_length);
  e.descriptor = d;
  e.descriptor_length = static_cast<std::uint16_t>(e.descriptor_length + 2);
}

void strip_derivation(SemanticEntry& e) {
  if (!e.descriptor_length) return;
  const std::size_t step = entry_length(e.descriptor[0]);
  e.descriptor_length = static_cast<std::uint16_t>(e.descriptor_length - step);
  // Null once the last entry is gone, so the pointer never rests past the string's end.
  e.descriptor = e.descriptor_length ? e.descriptor + step : nullptr;
}

bool is_void_pointer(const SemanticEntry& e) {
  // A length of exactly 2 leaves room for one pointer entry, which rules out void**.
  return e.descriptor_length == 2 && e.descriptor[0] == DV_Pointer && entry_base(e) == BT_Void;
}

bool is_function_or_pointer(const SemanticEntry& e) {
  if (!e.descriptor_length) return false;
  if (e.descriptor[0] == DV_Function) return true;
  return e.descriptor_length >= 3 && e.descriptor[0] == DV_Pointer && e.descriptor[2] == DV_Function;
}

}  // namespace yelta
