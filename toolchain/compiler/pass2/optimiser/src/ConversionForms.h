// The reader's conversion nodes as the width rewrites see them. A conversion is one
// operator whose own class is the result's; the class it reads its operand as is the
// source class of its line ("cbw" an unsigned byte), which may differ from the class the
// shared operand leaf carries. A widening zero- or sign-extends by that source class; a
// narrowing keeps the low bytes. Bits count as narrower than bytes.
#pragma once

#include <cstdint>

#include "Pass2.h"

namespace yorva {

bool is_integer_class(std::uint32_t cls);  // the bytes, words, longs and the bit
bool is_byte_operand_class(std::uint32_t cls);
// The bytes a value of the class keeps: 1, 2 or 4; a bit 0; anything else 0.
std::uint16_t integer_width(std::uint32_t cls);
// Operators whose result's low bits depend only on their operands' low bits.
bool is_low_bits_operation(std::uint8_t op);

// A conversion between integer classes (the bit among them), each at its class's own width.
bool is_integer_conversion(const OperandTreeNode* n);
// The class the conversion reads its operand as.
std::uint32_t source_class_of(const OperandTreeNode* n);
bool is_widening(const OperandTreeNode* n);
bool is_narrowing(const OperandTreeNode* n);
// A widening whose source is a byte read with that sign, to any wider class.
bool is_unsigned_byte_widening(const OperandTreeNode* n);
bool is_signed_byte_widening(const OperandTreeNode* n);

// An operation (a quotient, a shift right, a relation) that its line made unsigned.
bool is_unsigned_operation(const OperandTreeNode* n);
bool has_own_destinations(const OperandTreeNode* n);
// The node can leave its tree without changing what else happens.
bool is_removable(const OperandTreeNode* n);
// A shared node that an earlier statement than `stmt` computed: it holds the value it had
// there, while a copy, or its operands taken up, would read its leaves again, after stores
// that may have changed them.
bool computed_earlier(const OperandTreeNode* n, std::uint16_t stmt);
// Reading the tree has no effect of its own: nothing volatile, no call, no destination.
bool reads_only(const OperandTreeNode* n);
// Address arithmetic: a far access or far pointer, an address, or an operator over one.
bool has_address_marks(const OperandTreeNode* n);
// The node takes the class with its width and unsigned flag.
void retype(OperandTreeNode* n, std::uint32_t cls);
// New nodes of statement `stmt`, used once.
OperandTreeNode* new_constant(Pass2& p, std::uint64_t value, std::uint32_t cls, std::uint16_t stmt);
OperandTreeNode* new_conversion(Pass2& p, OperandTreeNode* operand, std::uint32_t cls, std::uint16_t stmt);
// The constant's value by its class: in [low, high] for a signed class, at most high for
// an unsigned one; false for anything else.
bool constant_in_range(const OperandTreeNode* n, std::int32_t low, std::int32_t high);
// The value of c read at the class's width, with the class's sign.
std::uint64_t constant_at(std::uint64_t c, std::uint32_t cls);

}  // namespace yorva
