#include "OperatorNodes.h"

#include <cstring>

#include "Conditions.h"
#include "ConstantFolding.h"
#include "Diag.h"
#include "Identifiers.h"
#include "Pass1.h"
#include "SymbolRecord.h"
#include "TypeDescriptor.h"
#include "UseBeforeAssignment.h"

namespace yelta {

namespace {

// The conversion operator from the row's rank to the column's (ranks: base type minus 3).
constexpr std::uint8_t kConversion[8][8] = {
    {0, 0, 76, 42, 42, 0, 43, 44}, {0, 0, 75, 25, 25, 0, 26, 27}, {0, 0, 0, 79, 79, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 45, 46},    {0, 0, 0, 0, 0, 0, 28, 29},    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 30},     {0, 0, 0, 0, 0, 0, 0, 0},
};

// An int that cannot be negative widens as the unsigned word it is (zero-extended): the
// same value, in the code that the unsigned field it was read from had.
std::uint8_t wideningOf(const SemanticEntry& e, std::uint8_t op) {
  if (!e.node || !e.node->never_negative) return op;
  switch (op) {
    case OP_IntToLong: return OP_UnsignedToLong;
    case OP_IntToFloat: return OP_UnsignedToFloat;
    case OP_IntToDouble: return OP_UnsignedToDouble;
    case OP_IntToFar: return OP_UnsignedToFar;
    default: return op;
  }
}

bool commutative(std::uint8_t op) {
  return op == OP_Add || op == OP_Multiply || op == OP_BitAnd || op == OP_BitOr || op == OP_Xor || op == 20 || op == 21 ||
         op == 37 || op == 38;
}

bool associative(std::uint8_t op) {
  return op == OP_Add || op == OP_Multiply || op == OP_BitAnd || op == OP_BitOr || op == OP_Xor || (op >= 35 && op <= 38);
}

bool isConstant(const OperandNode* n) { return n && n->node_class == NC_Constant; }
bool isVariable(const OperandNode* n) { return n && n->node_class == NC_Variable; }
bool isOperator(const OperandNode* n) { return n && n->node_class == NC_Operator; }
bool isIntegral(std::uint8_t b) { return b >= BT_Char && b <= BT_Bit && b != BT_FarAddress; }

// A value cut to its base type's width, sign-extended for the signed types.
std::uint32_t normalised(std::uint32_t v, std::uint8_t base) {
  switch (base) {
    case BT_Char: return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(v)));
    case BT_UnsignedChar: return v & 0xFF;
    case BT_Int: return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(v)));
    case BT_UnsignedInt: return v & 0xFFFF;
    case BT_FarAddress: return v & 0xFFFFFF;
    case BT_Bit: return v != 0;
    default: return v;
  }
}

void swapIfCanonical(OperandNode*& left, OperandNode*& right) {
  const bool swap = isConstant(left) || (isVariable(left) && isOperator(right)) ||
                    (isVariable(left) && isVariable(right) && std::strcmp(left->value->name, right->value->name) > 0);
  if (swap && !isConstant(right)) std::swap(left, right);
}

void reuseCached(Pass1& p, OperandNode* n) {
  ++n->uses;
  p.semantics.current_node = n;
  p.semantics.current_value = n->value;
  p.semantics.last_result_name = n->value->name;
}

bool isPointer(const SemanticEntry& e) { return e.descriptor_length && e.descriptor[0] == DV_Pointer; }
bool isStructure(const SemanticEntry& e) {
  return !e.descriptor_length && (entry_base(e) == BT_Struct || entry_base(e) == BT_Union);
}

// The two entries' common result: the lower one takes the other's node; the stack shrinks.
void keepOperand(Pass1& p, bool keepLower) {
  SemanticEntry right = pop_operand(p);
  SemanticEntry& left = top_operand(p);
  if (!keepLower) {
    const std::uint32_t marks = left.flags & (EF_SideEffect | EF_ValueUsed);
    left = right;
    left.flags |= marks;
  }
  left.lvalue = 0;
}

// "c * 1u" is c converted as for the operation: the operand kept takes the type both share.
void keepConverted(Pass1& p, bool keepLower) {
  usual_conversions(p);
  keepOperand(p, keepLower);
}

// A constant operand of the value c; float and double compare by their difference.
bool constantEquals(const SemanticEntry& e, std::int32_t c) {
  if (!e.node || e.node->node_class != NC_Constant || e.descriptor_length) return false;
  const std::uint8_t b = entry_base(e);
  const ValueRecord& v = *e.node->value;
  if (b == BT_Float) {
    float f;
    std::memcpy(&f, &v.word[0], 4);
    return f - static_cast<float>(c) == 0;
  }
  if (b == BT_Double) {
    double d;
    std::uint64_t bits = v.word[0] | static_cast<std::uint64_t>(v.word[1]) << 32;
    std::memcpy(&d, &bits, 8);
    return d - c == 0;
  }
  return normalised(v.word[0], b) == normalised(static_cast<std::uint32_t>(c), b);
}

bool constantZeroDivisor(const SemanticEntry& e) {
  if (!e.node || e.node->node_class != NC_Constant || e.descriptor_length || entry_base(e) == BT_FarAddress) return false;
  return constantEquals(e, 0);
}

// Operands of the arithmetic operators: no void, no structure; pointers are bad operands.
bool checkArithmetic(Pass1& p, const char* text, bool integral) {
  if (!check_operands(p)) return false;
  logical_operands_as_values(p);
  SemanticEntry& right = operand_at(p, 0);
  SemanticEntry& left = operand_at(p, 1);
  auto fail = [&](ErrorMessage row) {
    report_error(p, row, {text});
    pop_operand(p);
    mark_error(top_operand(p));
    return false;
  };
  if (isStructure(left) || isStructure(right)) return fail(E5004);
  if (isPointer(right) || (right.descriptor_length && !integral)) return fail(E5017);
  if (isPointer(left) || left.descriptor_length) return fail(E5016);
  if (right.descriptor_length) return fail(E5017);
  const std::uint8_t lb = entry_base(left), rb = entry_base(right);
  if (lb == BT_Void) return fail(E5016);
  if (rb == BT_Void) return fail(E5017);
  if (integral && !isIntegral(lb)) return fail(E5016);
  if (integral && !isIntegral(rb)) return fail(E5017);
  return true;
}

void retypeConstantCopy(Pass1& p, SemanticEntry& e, std::uint8_t target) {
  OperandNode* c = copy_node(p, *e.node);
  --e.node->uses;
  if (target < BT_FarAddress) c->value->word[0] &= 0xFFFF;
  e.node = c;
  e.value = c->value;
}

// An integer operand that may change places: no pointer, no volatile read.
bool regroupable(const OperandNode* n) {
  const ValueRecord& v = *n->value;
  return !v.type_length && !(v.flags & VF_Volatile) && isIntegral(static_cast<std::uint8_t>(v.flags & VF_BaseMask));
}

// (x op a) op r becomes (x op r) op a when a is a constant, or when a and r are variables
// and r's name comes first, so that x op r is shared with the same pair met elsewhere.
// Floating values keep their order (regrouping would change their rounding).
bool regroupForSharing(Pass1& p, std::uint8_t op, OperandNode* left, OperandNode* right) {
  if (!right || isConstant(right) || !isOperator(left) || left->op != op || !associative(op) || left->value->next)
    return false;
  OperandNode* x = left->left;
  OperandNode* a = left->right;
  if (!x || !a) return false;
  const bool byName = isVariable(a) && isVariable(right) && std::strcmp(a->value->name, right->value->name) > 0;
  if (!isConstant(a) && !byName) return false;
  if (!regroupable(left) || !regroupable(x) || !regroupable(a) || !regroupable(right)) return false;
  --left->uses;
  OperandNode* pair = cache_find_expression(p, op, x, right);
  if (pair) {
    ++pair->uses;
  } else {
    const bool inOrder = isVariable(x) && isVariable(right) && std::strcmp(x->value->name, right->value->name) < 0;
    pair = inOrder ? new_operator_node(p, op, x, right) : new_operator_node(p, op, right, x);
    // The pair stands for the old left operand: its type and marks, under a name of its own.
    const ValueRecord own = *pair->value;
    *pair->value = *left->value;
    pair->value->name = own.name;
    pair->value->kind = own.kind;
    pair->value->symbol = nullptr;
    pair->value->variable = 0;
    pair->value->statement = own.statement;
  }
  if (OperandNode* hit = cache_find_expression(p, op, pair, a)) reuseCached(p, hit);
  else new_operator_node(p, op, pair, a);
  return true;
}

}  // namespace

void build_operator_node(Pass1& p, std::uint8_t op, OperandNode* left, OperandNode* right) {
  if (fold_constants(p, op, left, right)) return;
  if (op == OP_Subtract && isConstant(right) && fold_constants(p, OP_Negate, right, nullptr)) {
    right = p.semantics.current_node;
    op = OP_Add;
  }
  if (right && commutative(op) && !left->value->type_length) swapIfCanonical(left, right);
  // A stored value is not regrouped: its operands are read again where the new node is
  // computed, after the store, and (g += 2) - 2 would read g + 2 back.
  const bool regroup = isConstant(right) && isOperator(left) && left->op == op && associative(op) && left->uses < 2 &&
                       !(left->value->flags & VF_AddressTaken) && !left->value->next && isConstant(left->right);
  if (regroup && fold_constants(p, op, left->right, right)) {
    --left->uses;
    right = p.semantics.current_node;
    left = left->left;
  }
  if (OperandNode* hit = cache_find_expression(p, op, left, right)) return reuseCached(p, hit);
  if (regroupForSharing(p, op, left, right)) return;
  new_operator_node(p, op, left, right);
}

void invalidate_shared_operands(Pass1& p, const OperandNode* left, const OperandNode* right) {
  if (!p.semantics.side_effect_seen) return;
  if ((isVariable(left) && left->uses >= 2) || (isVariable(right) && right->uses >= 2)) clear_operand_cache(p);
}

void apply_binary_operator(Pass1& p, std::uint8_t op) {
  check_use_before_assignment(p, 2);
  SemanticEntry& right = operand_at(p, 0);
  SemanticEntry& left = operand_at(p, 1);
  left.flags &= ~(EF_BitField | EF_NarrowField);
  left.lvalue = 0;
  const std::uint32_t effects = (left.flags | right.flags) & EF_SideEffect;
  const std::uint32_t volatility = (left.flags | right.flags) & EF_Volatile;
  left.flags |= volatility | effects;
  right.flags |= volatility;
  invalidate_shared_operands(p, left.node, right.node);
  build_operator_node(p, op, left.node, right.node);
  store_operand(p, left);
  pop_operand(p);
}

void apply_unary_operator(Pass1& p, std::uint8_t op) {
  if (op != OP_Address) check_use_before_assignment(p, 1);
  SemanticEntry& e = top_operand(p);
  invalidate_shared_operands(p, e.node, nullptr);
  build_operator_node(p, op, e.node, nullptr);
  store_operand(p, e);
}

bool is_narrow_unsigned_field(const SemanticEntry& e) {
  return (e.flags & EF_NarrowField) && entry_base(e) == BT_UnsignedInt && !e.descriptor_length;
}

void promote_operand(Pass1& p, SemanticEntry& e) {
  const std::uint8_t b = entry_base(e);
  if (e.node && is_narrow_unsigned_field(e)) {
    // An unsigned field narrower than int is an int (-13 % u divides signed), which is
    // never negative.
    set_entry_base(e, BT_Int);
    e.flags &= ~(EF_Unsigned | EF_NarrowField);
    retype_operand(p, e);
    if (e.node->node_class == NC_Operator) e.node->never_negative = true;
    return;
  }
  if (e.descriptor_length || !e.node || (b != BT_Char && b != BT_UnsignedChar && b != BT_Bit)) return;
  const std::uint8_t op = b == BT_Char ? OP_CharToInt : b == BT_UnsignedChar ? OP_UnsignedCharToInt : OP_BitToInt;
  invalidate_shared_operands(p, e.node, nullptr);
  build_operator_node(p, op, e.node, nullptr);
  e.node = p.semantics.current_node;
  e.value = p.semantics.current_value;
  e.name = p.semantics.last_result_name;
  set_entry_base(e, BT_Int);
  e.flags &= ~EF_Unsigned;
  describe_operand(p, e);
}

void materialise_operator(Pass1& p, SemanticEntry& e) {
  OperandNode* n = e.node;
  ValueRecord* t = copy_value_record(p, *n->value);
  t->name = new_temporary_name(p);
  t->kind = VK_Variable;
  t->symbol = nullptr;
  t->next = nullptr;
  t->statement = p.semantics.statement_number;
  // A pointer whose known value is a function or an array: the temporary holds the
  // pointer, not the function or array (which would stand for its address when read, and
  // when stored to: int *p = a; int v = *p++; read an unset temporary).
  const bool decayed = n->value->type_length && (n->value->type[0] == DV_Function || n->value->type[0] == DV_Array);
  if (decayed && e.descriptor_length && e.descriptor[0] == DV_Pointer) {
    t->type = e.descriptor;
    t->type_length = e.descriptor_length;
    t->size = entry_size(p, e);
  }
  ValueRecord** link = &n->value->next;
  while (*link) link = &(*link)->next;
  *link = t;
  append_tree(p, n);
  e.name = t->name;
  e.symbol = nullptr;
  find_variable_node(p, e);
  e.node = p.semantics.current_node;
  e.value = p.semantics.current_value;
  e.value->variable = variable_number(p, e.name, entry_size(p, e), VT_Temporary);
  // The record was copied from the node it stores: it must name the temporary, or the
  // store is taken for one to the node's own variable (a parameter's copy went as dead).
  t->variable = e.value->variable;
  // The compiler's copy is written once and read after: it is no const object, even when
  // the value it holds was read through a pointer to const.
  constexpr std::uint32_t constMarks = VF_Const | VF_ConstObject;
  t->flags &= ~constMarks;
  e.value->flags &= ~constMarks;
}

void retype_operand(Pass1& p, SemanticEntry& e) {
  OperandNode* n = e.node;
  if (!n) return;
  const std::uint8_t op = n->op;
  const bool signDependent = op == 9 || op == 10 || op == 15 || (op >= 16 && op <= 19) || (op >= 33 && op <= 36) ||
                             op == 47 || op == 48 || op == 51 || op == 77 || op == 78;
  if (isOperator(n) && (n->uses >= 2 || signDependent) && op != OP_UnsignedToLong && op != OP_UnsignedCharToInt) {
    materialise_operator(p, e);
  } else if (isVariable(n) || (isOperator(n) && (op == 25 || op == 8 || op == 65 || op == 42 || op == 41 || op == 4 ||
                                                  op == 39))) {
    OperandNode* c = copy_node(p, *n);
    if (n->uses > 1) --n->uses;
    e.node = c;
    e.value = c->value;
  } else if (isConstant(n)) {
    retypeConstantCopy(p, e, entry_base(e));
  }
  ValueRecord& v = *e.node->value;
  v.flags = (v.flags & ~(VF_BaseMask | VF_Unsigned)) | entry_base(e) | (e.flags & EF_Unsigned);
}

void convert_by(Pass1& p, SemanticEntry& e, std::uint8_t op, std::uint8_t base) {
  op = wideningOf(e, op);
  invalidate_shared_operands(p, e.node, nullptr);
  build_operator_node(p, op, e.node, nullptr);
  e.node = p.semantics.current_node;
  e.value = p.semantics.current_value;
  e.name = p.semantics.last_result_name;
  set_entry_base(e, base);
  e.lvalue = 0;
  describe_operand(p, e);
  if (e.node->uses < 2) e.value->flags &= ~VF_Lvalue;
}

void convert_operand(Pass1& p, SemanticEntry& e, std::uint8_t base) {
  const std::uint8_t from = entry_base(e);
  if (from == base) return;
  const int fr = from - 3, tr = base - 3;
  const std::uint8_t op = fr >= 0 && fr < 8 && tr >= 0 && tr < 8 ? kConversion[fr][tr] : 0;
  if (op) return convert_by(p, e, op, base);
  set_entry_base(e, base);
  retype_operand(p, e);
  p.semantics.current_node = e.node;
  p.semantics.current_value = e.value;
  describe_operand(p, e);
}

void usual_conversions(Pass1& p) {
  SemanticEntry& right = operand_at(p, 0);
  SemanticEntry& left = operand_at(p, 1);
  promote_operand(p, left);
  promote_operand(p, right);
  const std::uint8_t lb = entry_base(left), rb = entry_base(right);
  if (rb <= lb || rb == BT_Bit) right.flags = (right.flags & ~EF_Unsigned) | (left.flags & EF_Unsigned);
  else left.flags = (left.flags & ~EF_Unsigned) | (right.flags & EF_Unsigned);
  const int lr = lb - 3, rr = rb - 3;
  if (lr < 0 || rr < 0 || lr > 7 || rr > 7 || lr == rr) return;
  const bool farPlusUnsigned = rr == 1 && lr == 2;
  SemanticEntry& converted = (lr > rr && lb != BT_Bit) ? right : left;
  const SemanticEntry& other = &converted == &right ? left : right;
  const std::uint8_t target = entry_base(other);
  const std::uint8_t op = wideningOf(converted, kConversion[entry_base(converted) - 3][target - 3]);
  if (!op) {
    set_entry_base(converted, target);
    retype_operand(p, converted);
    return;
  }
  invalidate_shared_operands(p, converted.node, nullptr);
  build_operator_node(p, op, converted.node, nullptr);
  if (farPlusUnsigned) {
    left.flags &= ~EF_Unsigned;
    right.flags &= ~EF_Unsigned;
  }
  converted.node = p.semantics.current_node;
  converted.value = p.semantics.current_value;
  converted.name = p.semantics.last_result_name;
  set_entry_base(converted, target);
  if (&converted == &right && isConstant(converted.node) && converted.node->uses >= 2) {
    OperandNode* c = copy_node(p, *converted.node);
    --converted.node->uses;
    converted.node = c;
    converted.value = c->value;
    p.semantics.current_node = c;
    p.semantics.current_value = c->value;
  }
  SemanticEntry like = other;
  like.flags = (like.flags & ~EF_Unsigned) | (converted.flags & EF_Unsigned);
  describe_operand(p, like);
  converted.value->flags &= ~VF_Lvalue;
}

// ---- Unary operators ----

namespace {

// The common start of the unary operators: the operand's checks, with the texts of its
// two errors; false stops the action.
bool checkUnary(Pass1& p, ErrorMessage voidRow, const char* text, bool integral) {
  if (!check_operand(p)) return false;
  if (is_logical_value(top_operand(p).node)) logical_value(p);
  SemanticEntry& e = top_operand(p);
  const std::uint8_t b = entry_base(e);
  if (isStructure(e)) {
    report_error(p, E5004, {text});
    mark_error(e);
    return false;
  }
  const bool bad = (!e.descriptor_length && b == BT_Void) || (integral && (e.descriptor_length || !isIntegral(b)));
  if (bad) {
    report_error(p, voidRow);
    mark_error(e);
    return false;
  }
  e.lvalue = 0;
  return true;
}

}  // namespace

void complement_action(Pass1& p) {
  if (!checkUnary(p, E5012, "~", true)) return;
  promote_operand(p, top_operand(p));
  apply_unary_operator(p, OP_Complement);
}

void unary_plus_action(Pass1& p) {
  if (!checkUnary(p, E5014, "+", false)) return;
  promote_operand(p, top_operand(p));
}

void negate_action(Pass1& p) {
  if (!checkUnary(p, E5015, "-", false)) return;
  SemanticEntry& e = top_operand(p);
  // An address has no negative: the target has no instruction for it either.
  if (e.descriptor_length) {
    report_error(p, E5015);
    return mark_error(e);
  }
  if (e.flags & EF_Unsigned) report_warning(p, W5018);
  promote_operand(p, e);
  apply_unary_operator(p, OP_Negate);
}

void logical_not_action(Pass1& p) {
  SemanticEntry& e = top_operand(p);
  if (p.diag.syntax_reported || !e.node) return;
  e.flags |= EF_ValueUsed;
  if (!(e.flags & EF_Error)) {
    if (!e.descriptor_length && entry_base(e) == BT_Void) {
      report_error(p, E5013);
      return mark_error(e);
    }
    if (isStructure(e)) {
      report_error(p, E5004, {"!"});
      return mark_error(e);
    }
  }
  e.lvalue = 0;
  e.descriptor = nullptr;
  e.descriptor_length = 0;
  apply_unary_operator(p, OP_Not);
  set_entry_base(e, BT_Bit);
  e.flags &= ~EF_Unsigned;
  describe_operand(p, e);
}

// ---- Binary operators ----

void multiply_action(Pass1& p) {
  if (!checkArithmetic(p, "*", false)) return;
  if (constantEquals(operand_at(p, 0), 1)) return keepConverted(p, true);
  if (constantEquals(operand_at(p, 1), 1)) return keepConverted(p, false);
  usual_conversions(p);
  apply_binary_operator(p, OP_Multiply);
}

void divide_action(Pass1& p, bool remainder) {
  if (!checkArithmetic(p, remainder ? "%" : "/", remainder)) return;
  if (constantZeroDivisor(operand_at(p, 0))) {
    report_warning(p, remainder ? W5007 : W5006);
    return keepOperand(p, true);
  }
  if (!remainder && constantEquals(operand_at(p, 0), 1)) return keepConverted(p, true);
  if (remainder && constantEquals(operand_at(p, 0), 1)) {
    usual_conversions(p);
    pop_operand(p);
    SemanticEntry& left = top_operand(p);
    find_constant_node(p, 0, 0, entry_base(left), left);
    store_operand(p, left);
    return;
  }
  // u % 7 is unsigned, as C has it: (u % 7) - 8 > 0 holds.
  usual_conversions(p);
  apply_binary_operator(p, remainder ? OP_Remainder : OP_Divide);
}

void bit_and_action(Pass1& p) {
  if (!checkArithmetic(p, "&", true)) return;
  if (operand_at(p, 0).node == operand_at(p, 1).node) return keepConverted(p, true);
  if (constantEquals(operand_at(p, 0), 0)) return keepConverted(p, false);
  if (constantEquals(operand_at(p, 1), 0)) return keepConverted(p, true);
  usual_conversions(p);
  apply_binary_operator(p, OP_BitAnd);
}

void bit_or_action(Pass1& p) {
  if (!checkArithmetic(p, "|", true)) return;
  if (operand_at(p, 0).node == operand_at(p, 1).node) return keepConverted(p, true);
  if (constantEquals(operand_at(p, 0), 0)) return keepConverted(p, true);
  if (constantEquals(operand_at(p, 1), 0)) return keepConverted(p, false);
  usual_conversions(p);
  apply_binary_operator(p, OP_BitOr);
}

}  // namespace yelta
