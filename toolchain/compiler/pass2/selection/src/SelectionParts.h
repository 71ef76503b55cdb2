// Small helpers the selection actions share: plain immediates, and one instruction on a
// part of a register with a part of its source.
#pragma once

#include <cstdint>

#include "Emission.h"
#include "OperandDescriptors.h"

namespace yorva {

struct Pass2;

inline bool is_plain_immediate(const OperandDescriptor& d) { return kind_of(d) == OK_Immediate && !is_symbolic(d); }

inline OperandDescriptor immediate_operand(Pass2& p, std::int32_t value) {
  OperandDescriptor d = make_operand(p, OK_Immediate);
  d.value = value;
  return d;
}

inline void emit_on_parts(Pass2& p, unsigned insn, OperandDescriptor r, unsigned n, OperandDescriptor s, unsigned sn) {
  r.part = static_cast<std::uint16_t>(n);
  s.part = static_cast<std::uint16_t>(sn);
  emit_instruction(p, insn, r, s);
}

}  // namespace yorva
