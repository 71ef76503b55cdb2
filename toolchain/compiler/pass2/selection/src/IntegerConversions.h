// Conversions between integers and pointers of different widths: widening by zero or sign
// extension into the result's register, narrowing by taking the low part (no code at all
// when the value lies in memory: its low bytes are at the same address), near pointers
// made far with segment 0, far pointers to and from longs.
#pragma once

#include <cstdint>

namespace yorva {

struct Pass2;
struct OperandDescriptor;

// The operand's class; a bit held in a register is the byte of 1 or 0 that a relation
// left there, an unsigned byte; a symbol's address an unsigned word (a far one a long).
std::uint32_t value_class(const OperandDescriptor& d);

// The class the conversion op reads its source src as: its operation's source class ("cbw"
// an unsigned byte) when both are integers, for a register's tree may carry another sign.
std::uint32_t conversion_source_class(const OperandDescriptor& op, const OperandDescriptor& src);

// The conversion of src into the operator entry op; false when neither side is an
// integer or a pointer of another width (floats, doubles and bits are not taken here).
bool select_integer_conversion(Pass2& p, OperandDescriptor& op, const OperandDescriptor& src);
// The 16-bit source of a conversion to a float or double, widened into a 32-bit register
// on op's register (zero- or sign-extended by the source's type).
OperandDescriptor widen_to_long(Pass2& p, OperandDescriptor& op, const OperandDescriptor& src);
// A byte value in a fresh word temporary, zero- or sign-extended by its own class.
OperandDescriptor widen_byte_to_word(Pass2& p, const OperandDescriptor& src);

}  // namespace yorva
