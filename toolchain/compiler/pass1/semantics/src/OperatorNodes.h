// Operator nodes: every operator ends in build_operator_node, which folds constants,
// regroups them, and shares an equal node of the block before it makes a new one; the
// usual arithmetic conversions and promotions make their conversion nodes through it too.
// The actions of the unary operators and of "*", "/", "%", "&" and "|".
#pragma once

#include <cstdint>

#include "SemanticStack.h"

namespace yelta {

struct Pass1;

// The result is in the current node and value; right is null for unary operators.
void build_operator_node(Pass1& p, std::uint8_t op, OperandNode* left, OperandNode* right);
// The operand is the top entry, the result replaces it.
void apply_unary_operator(Pass1& p, std::uint8_t op);
// The operands are the two top entries; the result replaces the lower one.
void apply_binary_operator(Pass1& p, std::uint8_t op);
// The integral promotion: chars, bits and unsigned bit fields narrower than int to int.
void promote_operand(Pass1& p, SemanticEntry& e);
// The read of an unsigned int bit field narrower than int, not yet promoted.
bool is_narrow_unsigned_field(const SemanticEntry& e);
// Brings the two top entries to a common arithmetic type.
void usual_conversions(Pass1& p);
// Entry e's node takes the entry's base type and unsigned flag, without a conversion node.
void retype_operand(Pass1& p, SemanticEntry& e);
// Converts entry e to an arithmetic base type (a widening by its conversion node, any
// other change by retyping).
void convert_operand(Pass1& p, SemanticEntry& e, std::uint8_t base);
// Stores an operator node that others share into a new "@T" temporary (a statement of its
// own) and gives the entry a variable node that reads it.
// Entry e converted by the conversion operator op to the base type: its node, name and
// type are the conversion's.
void convert_by(Pass1& p, SemanticEntry& e, std::uint8_t op, std::uint8_t base);
void materialise_operator(Pass1& p, SemanticEntry& e);
void invalidate_shared_operands(Pass1& p, const OperandNode* left, const OperandNode* right);

// The operator actions of the grammar.
void complement_action(Pass1& p);
void unary_plus_action(Pass1& p);
void negate_action(Pass1& p);
void logical_not_action(Pass1& p);
void multiply_action(Pass1& p);
void divide_action(Pass1& p, bool remainder);
void bit_and_action(Pass1& p);
void bit_or_action(Pass1& p);

}  // namespace yelta
