// Operations whose values are single bits. A bit lives in memory, where the core's tb, sb
// and rb reach it (directly in near memory and in registers, through a loaded copy of its
// byte elsewhere), or in a byte register, from which it is extracted with a shift and a
// mask. A bit operand (kind 11) names its byte's location, its sub-field the byte's kind
// and its bit number 0 to 7; any other operand of the bit class stands for bit 0 of its
// low byte. A register that holds a result keeps it in bit 0 and says nothing of its
// other bits, so every reader takes the bit alone.
#pragma once

namespace yorva {

struct Pass2;
struct OperandDescriptor;

// The operand's value is one bit: a bit operand, or one of the bit class.
bool is_bit_value(const OperandDescriptor& d);

// Bit n of an operand (n the constant right source of the bit operator).
void select_bit_operand(Pass2& p);

// The operator entry and its two sources on the value stack, as the callers find them.
// Addition, subtraction, and, or, exclusive or, multiplication and shifts; in place the
// left source is the result.
void select_bit_operation(Pass2& p, bool in_place);
void select_bit_division(Pass2& p, bool remainder);
void select_bit_relation(Pass2& p);
void select_bit_logical(Pass2& p, bool in_place);
// A compare of two bits and the jump on `condition` (1-10) to the label.
void select_bit_comparison(Pass2& p, const OperandDescriptor& a, const OperandDescriptor& b, unsigned condition,
                           const char* const* label);
// A chain of `count` complements (index 0), logical nots (1) or negations (2) of x.
void select_bit_unary(Pass2& p, unsigned index, unsigned count, OperandDescriptor& entry, const OperandDescriptor& x);
void select_bit_in_place_unary(Pass2& p, OperandDescriptor& entry, const OperandDescriptor& x);
// A conversion from or to a bit into the operator entry op; false when neither side is one.
bool select_bit_conversion(Pass2& p, OperandDescriptor& op, const OperandDescriptor& src);
// An integer's bit 0 stored into the bit destination; false when dst is no bit operand.
bool store_integer_bit(Pass2& p, const OperandDescriptor& dst, const OperandDescriptor& src);
// dst := src where either is a bit operand.
void select_bit_move(Pass2& p, const OperandDescriptor& dst, const OperandDescriptor& src);

}  // namespace yorva
