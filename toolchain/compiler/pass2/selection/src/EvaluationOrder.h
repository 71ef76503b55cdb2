// The order in which code selection evaluates the operands of a binary operator: the
// operand that needs more bytes of operand goes first, so that the other one need not be
// held while it is computed. Needs are labelled over the whole function before selection
// starts; the order of a node is fixed when the token producer reaches it.
#pragma once

namespace yorva {

struct Pass2;
struct OperandTreeNode;

// Every statement tree of every block, in layout order.
void label_evaluation_order(Pass2& p);
void set_evaluation_order(OperandTreeNode* n);
// True when n's right operand goes first: never for a bit access or where a double takes part.
bool right_operand_first(const OperandTreeNode* n);

}  // namespace yorva
