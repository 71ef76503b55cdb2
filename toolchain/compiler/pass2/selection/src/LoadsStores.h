// Loads, moves and stores of code selection. The J5 core moves at most 16 bits at a time
// and its word immediates take only -64..63, so wider values go part by part and wider
// immediates byte by byte. Derived operands are built in the context's scratch arrays and
// live until the next primitive that writes the same entry.
#pragma once

#include <cstdint>

#include "OperandDescriptors.h"

namespace yorva {

struct Pass2;

// A register operand for a fresh temporary of the class (with src's variable when given).
void new_temp_operand(Pass2& p, std::uint16_t cls, const OperandDescriptor* src, OperandDescriptor& dst);
OperandDescriptor& new_temp_part(Pass2& p, std::uint16_t cls, const OperandDescriptor* src, unsigned n);
// The register operand of part n of d's own register (that of its tree node), made when
// missing: into result_regs_b (and d.reg for the whole), or result_regs_a for the 0 form.
OperandDescriptor& home_register_operand(Pass2& p, std::uint16_t cls, OperandDescriptor& d, unsigned n);
OperandDescriptor& home_register_scratch0(Pass2& p, std::uint16_t cls, OperandDescriptor& d, unsigned n);
OperandDescriptor& home_register_by_size(Pass2& p, OperandDescriptor& d, unsigned n);
OperandDescriptor& home_register_by_size0(Pass2& p, OperandDescriptor& d, unsigned n);
OperandDescriptor& register_part_slot(Pass2& p, const OperandDescriptor& d, unsigned n);

void emit_load(Pass2& p, OperandDescriptor& dst, const OperandDescriptor& src);
// A word's value into dst: an address formed on a base register (a frame object's, &s.m of
// a local or an argument) is the base plus the displacement, not the memory there.
void load_word(Pass2& p, OperandDescriptor& dst, const OperandDescriptor& src);
// "mov" into a register, "st" into memory; a call result gives its low word.
void store_operand(Pass2& p, const OperandDescriptor& dst, const OperandDescriptor& src);
void load_part(Pass2& p, OperandDescriptor& dst, const OperandDescriptor& src, unsigned n);
void store_part(Pass2& p, const OperandDescriptor& dst, const OperandDescriptor& src, unsigned n);
void copy_through_temp(Pass2& p, const OperandDescriptor& dst, const OperandDescriptor& src);
void copy_through_temp16(Pass2& p, const OperandDescriptor& dst, const OperandDescriptor& src);
void copy_part(Pass2& p, const OperandDescriptor& dst, const OperandDescriptor& src, unsigned n);
void copy_part16(Pass2& p, const OperandDescriptor& dst, const OperandDescriptor& src, unsigned n);
// 2 to 6 bytes, every byte loaded before the first is stored where a temporary holds them.
void copy_by_size(Pass2& p, const OperandDescriptor& dst, const OperandDescriptor& src, unsigned size);
void store_by_size(Pass2& p, const OperandDescriptor* dst, OperandDescriptor& src);
// Part n of the address that a register-based operand describes, computed into registers.
void address_of_frame_operand(Pass2& p, const OperandDescriptor& src, OperandDescriptor& dst, unsigned n);

}  // namespace yorva
