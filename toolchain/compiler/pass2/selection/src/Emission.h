// The one way code selection appends an instruction to the function's target list: the
// operands are prepared (memory kinds by model, far pointers through DSR), copied field by
// field into the record's operand slots, and the record is linked at the end of the list.
// "st" holds its memory operand first and the stored register second, as every pass after
// selection reads it (the operand written comes first); the writer prints the register first.
#pragma once

#include <cstdint>

#include "OperandDescriptors.h"

namespace yorva {

struct Pass2;

struct EmissionState {
  std::uint16_t dsr_cache = 0;  // the register last stored to DSR, 0 none
};

// A function starts with nothing known of DSR.
void start_emission(Pass2& p);
void emit_instruction(Pass2& p, unsigned opcode, const OperandDescriptor& a, const OperandDescriptor& b);
// Creates, fills and links one record without preparing its operands; returns its number.
std::uint16_t append_target_instruction(Pass2& p, unsigned opcode, const OperandDescriptor& a, const OperandDescriptor& b);
void fill_target_operand(Pass2& p, TargetOperand& slot, const OperandDescriptor& d);
// A 16-bit operation with an immediate, split into two byte operations (the second with the
// carry for "add") where one instruction cannot carry it.
void add_immediate(Pass2& p, unsigned opcode, OperandDescriptor& d, OperandDescriptor& imm);

}  // namespace yorva
