// Shifts of bytes, words and longs. The core shifts one byte register by 0-7, by an
// immediate or by a register's count; "sllc" and "srlc" fill the vacated bits from the
// neighbouring byte, so a wider value shifts byte by byte: left shifts from the highest
// byte down, right shifts from the lowest up. A constant count moves whole bytes first;
// a count of the width or more gives 0 (or the sign, for an arithmetic right shift).
#pragma once

namespace yorva {

struct Pass2;

struct OperandDescriptor;

// One step of a shift of the register r (1, 2 or 4 bytes) by count (an immediate 0-7 or a
// byte register), chained over its bytes; insn is IO_Sll, IO_Srl or IO_Sra.
void shift_register(Pass2& p, unsigned insn, const OperandDescriptor& r, const OperandDescriptor& count);
// r := src shifted by the constant n, whole bytes moved first; src may be r itself.
void shift_by_constant(Pass2& p, unsigned insn, const OperandDescriptor& r, const OperandDescriptor& src, unsigned n);
// True for the tree operators of a shift.
bool is_shift_operator(unsigned op);
// Rules 8 and 7 for a shift: the value form, or the in-place form (left <<= count).
void select_shift(Pass2& p, bool in_place);

}  // namespace yorva
