/*
 * Checks the two top stack entries and turns them into one result for addition, subtraction,
 * shifts, exclusive or and comparisons. Each operator first passes the shared operand check, then
 * brings in promotions, pointer scaling or width changes, and last builds a node or puts a
 * constant in place of the pair. Helpers that find or build nodes leave their result in
 * p.semantics, from where it is copied into the entry. An error found here also leaves one entry,
 * the marked left operand, so callers return at once and must not pop again.
 */
#include "ArithmeticOperators.h"

#include "Assignment.h"
#include "Conditions.h"
#include "ConstantChecks.h"
#include "ConstantFolding.h"
#include "Conversions.h"
#include "Diag.h"
#include "OperatorNodes.h"
#include "Options.h"
#include "Pass1.h"
#include "PointerCompatibility.h"
#include "SemanticStack.h"
#include "TypeDescriptor.h"
#include "TypeOperations.h"

namespace yelta {

namespace {

// A pointer to a structure has the same base type but a non-empty descriptor, so the length test
// keeps it out.
bool isStructure(const SemanticEntry& e) {
  return !e.descriptor_length && (entry_base(e) == BT_Struct || entry_base(e) == BT_Union);
}
bool isConstant(const SemanticEntry& e) { return e.node && e.node->node_class == NC_Constant; }
bool isPointer(const SemanticEntry& e) { return e.descriptor_length && e.descriptor[0] == DV_Pointer; }

// The common start of the two-operand actions: both operands checked, void and structure
// operands reported; false stops the action.
bool checkOperands(Pass1& p, const char* text) {
  if (!check_operands(p)) return false;
  logical_operands_as_values(p);
  const SemanticEntry& right = operand_at(p, 0);
  const SemanticEntry& left = operand_at(p, 1);
  // The comma reports first and then yields false. By that time the pair is already down to one
  // entry, so the caller must leave the stack alone.
  if (!left.descriptor_length && entry_base(left) == BT_Void) return report_binary_operand_error(p, E5016, {text}), false;
  if (!right.descriptor_length && entry_base(right) == BT_Void) return report_binary_operand_error(p, E5017, {text}), false;
  if (isStructure(left) || isStructure(right)) return report_binary_operand_error(p, E5004, {text}), false;
  return true;
}

// Both operands integral (no type string, an integer base type).
bool checkIntegral(Pass1& p, const char* text) {
  const SemanticEntry& right = operand_at(p, 0);
  const SemanticEntry& left = operand_at(p, 1);
  // The test rests on the order of the base type numbers: whatever lies below BT_Float counts as
  // integral. Void and structures are turned away by checkOperands, which therefore has to run
  // first.
  if (right.descriptor_length || entry_base(right) >= BT_Float) return report_binary_operand_error(p, E5017, {text}), false;
  if (left.descriptor_length || entry_base(left) >= BT_Float) return report_binary_operand_error(p, E5016, {text}), false;
  return true;
}

void pushConstant(Pass1& p, std::uint32_t value, std::uint8_t base) {
  SemanticEntry e;
  e.flags = base | (base == BT_UnsignedInt || base == BT_UnsignedLong ? EF_Unsigned : 0u);
  e.scalar_size = base_type_size(base);
  // The lookup leaves the node and its value in p.semantics. They are copied at once, before
  // another call can replace them.
  find_constant_node(p, value, 0, base, e);
  e.node = p.semantics.current_node;
  e.value = p.semantics.current_value;
  e.node->op = 0;
  push_operand(p, e);
}

// The pair becomes the constant of the value and type: the stack shrinks by one.
void replaceByConstant(Pass1& p, std::uint32_t value, std::uint8_t base) {
  pop_operand(p);
  pop_operand(p);
  pushConstant(p, value, base);
}

// The integer operand (top) is multiplied by the element size of the pointer below it,
// then the operation of the pair is built; the result is the pointer's type.
void scalePointerOperand(Pass1& p, std::uint8_t code) {
  // Everything needed from the pointer is read before the size is pushed, because operand_at(p, 1)
  // is then the integer. With p, i and a size of 2 the stack goes from p, i to p, i, 2, then p, i
  // * 2, and ends as the single sum.
  const SemanticEntry& pointer = operand_at(p, 1);
  const std::uint16_t size = entry_pointed_size(p, pointer);
  const bool far = isPointer(pointer) && entry_size(p, pointer) == 3;
  promote_operand(p, top_operand(p));
  // A size above 32767, such as 40000, does not fit a signed int and makes the product long. A far
  // pointer asks for a long product with a small size too.
  pushConstant(p, size, size > 32767 || far ? BT_Long : BT_Int);
  multiply_action(p);
  // The offset of a far pointer is brought to long whatever type the multiplication gave it.
  if (far) convert_operand(p, top_operand(p), BT_Long);
  apply_binary_operator(p, code);
}

// The entry must be the top one: for a constant the stack is popped and a new int constant takes
// its place. Otherwise the node stays and only the entry's type changes.
void makeInt(Pass1& p, SemanticEntry& e) {
  e.descriptor = nullptr;
  e.descriptor_length = 0;
  set_entry_base(e, BT_Int);
  e.flags &= ~(EF_Unsigned | EF_Const);
  e.scalar_size = 2;
  if (isConstant(e)) {
    // Read before the pop, since e refers to the stack slot that the pop gives up.
    const std::uint32_t v = read_constant_as(*e.node, BT_Int);
    pop_operand(p);
    return pushConstant(p, v, BT_Int);
  }
  p.semantics.current_node = e.node;
  p.semantics.current_value = e.value;
  describe_operand(p, e);
}

// Gives 3 for 8. For 6 the loop also stops at k = 3, but 8 is not 6, so the result is -1. Zero
// gives -1 as well, and 65535 stops at k = 16 without overflow.
int log2Exact(std::uint16_t n) {
  int k = 0;
  while ((1u << k) < n) ++k;
  return (1u << k) == n ? k : -1;
}

// The difference of two pointers, in elements: the byte difference, then its scaling.
void pointerDifference(Pass1& p) {
  check_pointer_operands(p, "-", false);
  equalize_pointer_widths(p);
  // The size must be read while both pointers are on the stack; the subtraction leaves one entry.
  const std::uint16_t size = entry_pointed_size(p, operand_at(p, 1));
  // A size of zero could serve neither as a divisor nor as a shift count.
  if (!size) return report_binary_operand_error(p, E5031);
  apply_binary_operator(p, OP_Subtract);
  // The byte difference has to be a signed int before it is scaled: -4 bytes with elements of 4
  // bytes must give -1.
  makeInt(p, top_operand(p));
  OperandNode* difference = top_operand(p).node;
  // The mark is 1 when the byte difference is already the result and 2 when a scaling follows. The
  // scaling node itself gets 4 for a shift and 3 for a division. A result folded to a constant has
  // no operator node to mark.
  if (difference->node_class == NC_Operator) difference->difference = size == 1 ? 1 : 2;
  if (size == 1) return;
  const int shift = log2Exact(size);
  // With size 4 the constant is the shift count 2, so 12 bytes become 12 >> 2 = 3 elements. With
  // size 6 it is the divisor, and 12 / 6 gives 2.
  pushConstant(p, shift >= 0 ? static_cast<std::uint32_t>(shift) : size, BT_Int);
  apply_binary_operator(p, shift >= 0 ? OP_ShiftRight : OP_Divide);
  makeInt(p, top_operand(p));
  OperandNode* scaling = top_operand(p).node;
  if (scaling->node_class == NC_Operator) scaling->difference = shift >= 0 ? 4 : 3;
}

void checkShiftCount(Pass1& p, std::uint8_t op) {
  const SemanticEntry& count = operand_at(p, 0);
  const SemanticEntry& shifted = operand_at(p, 1);
  if (!isConstant(count)) return;
  const std::uint32_t c = read_constant_as(*count.node, entry_base(count));
  const bool narrow = entry_base(shifted) < BT_Long;
  const bool signedRight = op == OP_ShiftRight && !(shifted.flags & EF_Unsigned);
  // A signed right shift is reported from the full width on, the other shifts only beyond it: for
  // an int, >> 16 is reported but << 16 is not, while << 17 is. This only warns; the shift is
  // still built.
  const bool outOfRange = signedRight ? c >= 32 || (c >= 16 && narrow) : c >= 33 || (c >= 17 && narrow);
  if (outOfRange) report_warning(p, W5033, {op == OP_ShiftLeft ? "<<" : ">>"});
}

// Compares node identity, not value: equal expressions with separate nodes do not count as the
// same.
bool sameNode(Pass1& p) { return operand_at(p, 0).node == operand_at(p, 1).node; }

// A pointer compared with a non-pointer: the non-pointer must be a scalar, a constant
// must fit the pointer's reach, and the pointer counts as an unsigned int (near) or a
// far address during the conversion.
void comparePointerWithValue(Pass1& p, bool pointerLeft) {
  SemanticEntry& pointer = operand_at(p, pointerLeft ? 1 : 0);
  const SemanticEntry& other = operand_at(p, pointerLeft ? 0 : 1);
  // The width has to be taken before the descriptor is removed below, as the entry is no pointer
  // afterwards.
  const std::uint16_t size = entry_size(p, pointer);
  if (isConstant(other) && constant_out_of_range(p, size == 3 ? BT_FarAddress : BT_UnsignedInt, false, pointerLeft ? 0 : 1))
    report_warning(p, W5021, {"="});
  if (size < base_type_size(entry_base(other))) report_warning(p, size == 3 ? W5011 : W5012);
  pointer.descriptor = nullptr;
  pointer.descriptor_length = 0;
  set_entry_base(pointer, size == 3 ? BT_FarAddress : BT_UnsignedInt);
  pointer.flags |= EF_Unsigned;
  retype_operand(p, pointer);
}

// Under /Za an ordering comparison of a pointer with a constant, of a pointer to void
// with a typed pointer, or of void with a typed operand is an error.
bool incompatibleUnderZa(const SemanticEntry& left, const SemanticEntry& right) {
  const bool lp = isPointer(left), rp = isPointer(right);
  // The constant's value is not looked at, so a comparison with 0 counts too.
  if ((lp && isConstant(right)) || (rp && isConstant(left))) return true;
  if (lp && rp && is_void_pointer(left) != is_void_pointer(right)) return true;
  return false;
}

}  // namespace

void report_binary_operand_error(Pass1& p, ErrorMessage row, MessageArgs args) {
  report_error(p, row, args);
  // Both operands must still be on the stack here. The mark left on the remaining entry is what
  // compound_assign tests to give up its store.
  pop_operand(p);
  mark_error(top_operand(p));
}

void equalize_pointer_widths(Pass1& p) {
  SemanticEntry& right = operand_at(p, 0);
  SemanticEntry& left = operand_at(p, 1);
  const std::uint16_t ls = address_size(p, left), rs = address_size(p, right);
  if (ls == rs) return;
  // The narrower entry also takes the descriptor and memory flags of the wider one and stops being
  // an lvalue. Equal widths build nothing.
  widen_pointer(p, ls < rs ? right : left, ls < rs ? left : right);
}

void add_operands(Pass1& p) {
  if (!checkOperands(p, "+")) return;
  const SemanticEntry& right = operand_at(p, 0);
  const SemanticEntry& left = operand_at(p, 1);
  if (left.descriptor_length) {
    if (is_function_or_pointer(left) || is_void_pointer(left)) return report_binary_operand_error(p, E5016, {"+"});
    if (right.descriptor_length) return report_binary_operand_error(p, E5019);
    if (entry_base(right) >= BT_Float) return report_binary_operand_error(p, E5018);
    return scalePointerOperand(p, OP_Add);
  }
  if (right.descriptor_length) {
    if (is_function_or_pointer(right) || is_void_pointer(right)) return report_binary_operand_error(p, E5017, {"+"});
    if (entry_base(left) >= BT_Float) return report_binary_operand_error(p, E5018);
    // Turns i + p into p + i, because scalePointerOperand expects the integer on top. The
    // references left and right name stack slots, so they change meaning here.
    std::swap(operand_at(p, 0), operand_at(p, 1));
    return scalePointerOperand(p, OP_Add);
  }
  usual_conversions(p);
  apply_binary_operator(p, OP_Add);
}

void subtract_operands(Pass1& p) {
  if (!checkOperands(p, "-")) return;
  const SemanticEntry& right = operand_at(p, 0);
  const SemanticEntry& left = operand_at(p, 1);
  if (left.descriptor_length) {
    if (is_function_or_pointer(left)) return report_binary_operand_error(p, E5016, {"-"});
    if (right.descriptor_length) {
      if (is_function_or_pointer(right)) return report_binary_operand_error(p, E5017, {"-"});
      return pointerDifference(p);
    }
    if (entry_base(right) >= BT_Float) return report_binary_operand_error(p, E5020);
    // Tested only for an integer on the right; two pointers have already gone to
    // pointerDifference, void ones included.
    if (is_void_pointer(left)) return report_binary_operand_error(p, E5016, {"-"});
    return scalePointerOperand(p, OP_Subtract);
  }
  if (right.descriptor_length) return report_binary_operand_error(p, E5017, {"-"});
  usual_conversions(p);
  const SemanticEntry& l = operand_at(p, 1);
  // 0 - x becomes -x. This comes after the conversions, so x already has the common type: 0L - i
  // negates a long. Two constants are left to folding.
  if (isConstant(l) && !isConstant(operand_at(p, 0)) && read_constant_as_double(*l.node) == 0) {
    std::swap(operand_at(p, 0), operand_at(p, 1));
    pop_operand(p);
    return apply_unary_operator(p, OP_Negate);
  }
  apply_binary_operator(p, OP_Subtract);
}

void hoist_constant_term(Pass1& p) {
  SemanticEntry e = top_operand(p);
  OperandNode* n = e.node;
  // A record after the node's value is a destination the result was stored into, so such a node is
  // not taken apart. The constant must be the right operand.
  if (!n || n->node_class != NC_Operator || (n->op != OP_Add && n->op != OP_Subtract) || n->value->next ||
      !n->right || n->right->node_class != NC_Constant || !n->left)
    return;
  pop_operand(p);
  // An index is integral: its constant term is one word.
  pushConstant(p, n->right->value->word[0], value_base(*n->right->value));
  // With elements of 4 bytes, the pair a, i + 1 has become a, 1 and now becomes a + 4; i is pushed
  // back on top afterwards.
  if (n->op == OP_Add) add_operands(p);
  else subtract_operands(p);
  // This entry no longer reads the sum, so its use is given back, but the count never drops below
  // one here.
  if (n->uses > 1) --n->uses;
  e.node = n->left;
  e.value = e.node->value;
  e.lvalue = 0;
  push_operand(p, e);
}

void shift_operands(Pass1& p, std::uint8_t op) {
  const char* text = op == OP_ShiftLeft ? "<<" : ">>";
  if (!checkOperands(p, text) || !checkIntegral(p, text)) return;
  // Each operand is promoted on its own instead of by the usual conversions, so a long count does
  // not make an int shift long.
  promote_operand(p, operand_at(p, 1));
  promote_operand(p, operand_at(p, 0));
  const SemanticEntry& count = operand_at(p, 0);
  // A count that is itself the result of an operator keeps its width; any other is converted to
  // the width of the shifted operand.
  if (!(count.node && count.node->node_class == NC_Operator))
    apply_conversion(p, int_width_conversion(entry_base(operand_at(p, 1)), entry_base(count)));
  checkShiftCount(p, op);
  const SemanticEntry& right = operand_at(p, 0);
  const SemanticEntry& left = operand_at(p, 1);
  const bool constants = isConstant(left) && isConstant(right);
  // x << 0 is x itself. The entry stays but loses its lvalue, so the result cannot be assigned to.
  if (!constants && isConstant(right) && read_constant_as(*right.node, entry_base(right)) == 0) {
    pop_operand(p);
    top_operand(p).lvalue = 0;
    return;
  }
  // A shift has its left operand's type: 0 >> u is an int 0, whatever the count's type.
  if (!constants && isConstant(left) && entry_base(left) <= BT_Bit && read_constant_as(*left.node, entry_base(left)) == 0)
    return replaceByConstant(p, 0, entry_base(left));
  apply_binary_operator(p, op);
}

void xor_operands(Pass1& p) {
  if (!checkOperands(p, "^") || !checkIntegral(p, "^")) return;
  const SemanticEntry& left = operand_at(p, 1);
  // x ^ x is zero without a node, in the left operand's type as it stands before the usual
  // conversions.
  if (sameNode(p) && !isConstant(left)) return replaceByConstant(p, 0, entry_base(left));
  usual_conversions(p);
  apply_binary_operator(p, OP_Xor);
}

void relational_operands(Pass1& p, int comparison) {
  const char* text = comparison_text(comparison);
  if (!checkOperands(p, text)) return;
  check_comparison(p, comparison);
  const SemanticEntry& right = operand_at(p, 0);
  const SemanticEntry& left = operand_at(p, 1);
  // Comparisons 4 and 5, equality and inequality, are exempt.
  if (option_given(p, O_Za) && comparison < 4 && incompatibleUnderZa(left, right))
    return report_binary_operand_error(p, E5026, {text});
  // An array compares as the address of its first element.
  const auto addressLike = [](const SemanticEntry& e) {
    return isPointer(e) || (e.descriptor_length && e.descriptor[0] == DV_Array);
  };
  // Kept as values because comparePointerWithValue strips the pointer's descriptor, while the
  // later steps still need to know which side was an address.
  const bool lp = addressLike(left), rp = addressLike(right);
  const bool constants = isConstant(left) && isConstant(right);
  if (lp && rp) {
    check_pointer_operands(p, text, false);
    equalize_pointer_widths(p);
  } else if (lp || rp) {
    // The index names the non-pointer side. On failure the pair is reduced just as
    // report_binary_operand_error does it, but no message is issued here.
    if (!check_pointer_against_value(p, lp ? 0 : 1, text, false)) {
      pop_operand(p);
      return mark_error(top_operand(p));
    }
    comparePointerWithValue(p, lp);
  }
  // Comparing a node with itself is decided at once: 1 for comparisons 2, 3 and 4, which hold for
  // equal operands, and 0 for the rest, so x < x gives 0.
  if (sameNode(p) && !constants) return replaceByConstant(p, comparison == 2 || comparison == 3 || comparison == 4, BT_Int);
  if (!lp || !rp) usual_conversions(p);
  // Addresses are ordered as unsigned numbers: 0x8000 lies above 0x7FFF, though as a signed int it
  // would be negative.
  if (lp && rp) operand_at(p, 1).flags |= EF_Unsigned;
  apply_binary_operator(p, static_cast<std::uint8_t>(16 + comparison));
  SemanticEntry& result = top_operand(p);
  // True when the comparison came out constant although at least one operand was not. Such a
  // result is an int and can draw a warning; a comparison of two constants gets the bit type like
  // any other.
  const bool decided = isConstant(result) && !constants;
  if (decided && !p.semantics.comparison_reported)
    report_warning(p, W5034, {static_cast<unsigned>(result.node->value->word[0])});
  result.descriptor = nullptr;
  result.descriptor_length = 0;
  set_entry_base(result, decided ? BT_Int : BT_Bit);
  result.flags &= ~EF_Unsigned;
  p.semantics.current_node = result.node;
  p.semantics.current_value = result.value;
  describe_operand(p, result);
}

}  // namespace yelta
