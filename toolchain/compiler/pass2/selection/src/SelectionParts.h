// Small helpers the selection actions share: the register classes of their temporaries,
// plain immediates, temporaries loaded with a value, and one instruction on a part of a
// register with a part of its source.
#pragma once

#include <cstdint>

#include "Emission.h"
#include "LoadsStores.h"
#include "OperandDescriptors.h"
#include "Operations.h"

namespace yorva {

struct Pass2;

// Fresh temporaries of loads and moves, and the home registers of results.
constexpr std::uint16_t kLongTemporary = 12, kWordTemporary = 13, kByteTemporary = 14;
constexpr std::uint16_t kLongHome = 9, kWordHome = 10, kByteHome = 11;

inline bool is_plain_immediate(const OperandDescriptor& d) { return kind_of(d) == OK_Immediate && !is_symbolic(d); }

inline OperandDescriptor immediate_operand(Pass2& p, std::int32_t value) {
  OperandDescriptor d = make_operand(p, OK_Immediate);
  d.value = value;
  return d;
}

// A fresh temporary of the class, on the variable of `like`.
inline OperandDescriptor temporary(Pass2& p, std::uint16_t cls, const OperandDescriptor& like) {
  OperandDescriptor t = like;
  new_temp_operand(p, cls, &like, t);
  return t;
}

// A fresh temporary of the class holding src (a long by its two words).
inline OperandDescriptor loaded(Pass2& p, std::uint16_t cls, const OperandDescriptor& src) {
  OperandDescriptor t = temporary(p, cls, src);
  if (cls == kWordTemporary) {
    load_word(p, t, src);
    return t;
  }
  if (cls != kLongTemporary) {
    emit_load(p, t, src);
    return t;
  }
  for (std::uint16_t n : {PI_LowWord, PI_HighWord}) {
    t.part = n;
    load_part(p, t, src, n);
  }
  t.part = 0;
  return t;
}

// The width class of a value by its type: longs of 4 bytes only (a far pointer is other).
// A word or a long narrowed where it lies keeps its variable's record but is read as wide
// as its size: "!(char)i" tests the low byte only.
enum ValueWidth { VW_Byte, VW_Word, VW_Long, VW_Float, VW_Double, VW_Other };
inline ValueWidth value_width_of(const OperandDescriptor& d) {
  switch (d.variable ? d.variable->flags & kClassMask : 0) {
    case OC_SignedByte: case OC_UnsignedByte: return VW_Byte;
    case OC_SignedWord: case OC_UnsignedWord: return d.size == 1 ? VW_Byte : VW_Word;
    case OC_SignedLong: case OC_UnsignedLong:
      return d.size == 4 ? VW_Long : d.size == 2 ? VW_Word : d.size == 1 ? VW_Byte : VW_Other;
    case OC_Float: return VW_Float;
    case OC_Double: return VW_Double;
    default: return VW_Other;
  }
}

// The register part of byte b of a register of 1, 2 or 4 bytes.
inline unsigned byte_part_of(unsigned bytes, unsigned b) {
  if (bytes == 1) return PI_Whole;
  return bytes == 2 ? PI_LowWord + b : PI_Byte0 + b;
}

inline void emit_on_parts(Pass2& p, unsigned insn, OperandDescriptor r, unsigned n, OperandDescriptor s, unsigned sn) {
  r.part = static_cast<std::uint16_t>(n);
  s.part = static_cast<std::uint16_t>(sn);
  emit_instruction(p, insn, r, s);
}

}  // namespace yorva
