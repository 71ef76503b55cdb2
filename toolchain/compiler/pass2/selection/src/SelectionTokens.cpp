#include "SelectionTokens.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Diag.h"
#include "EvaluationOrder.h"
#include "Labels.h"
#include "Operations.h"
#include "Pass2.h"
#include "RegisterArguments.h"
#include "SelectionActions.h"

namespace yorva {

namespace {

enum Token : std::uint16_t {
  T_End = 0, T_Assign = 1, T_InPlaceBinary = 2, T_Binary = 3, T_Compare = 4, T_Multiply = 5, T_Divide = 6,
  T_Remainder = 7, T_Call = 8, T_Argument = 9, T_Indirect = 10, T_Label = 11, T_Branch = 12, T_Complement = 13,
  T_LogicalNot = 14, T_Negate = 15, T_InPlaceUnary = 16, T_LogicalOr = 17, T_LogicalAnd = 18,
  T_InPlaceLogical = 19, T_IntConvert = 20, T_Return = 21, T_Variable = 22, T_Constant = 23, T_Add = 24,
  T_FloatConvert = 25, T_Bit = 26, T_ShortMultiply = 27, T_IndirectJump = 28, T_Operator75 = 29,
};

bool isFloating(const OperandTreeNode* n) {
  const std::uint32_t c = n && n->value ? n->value->flags & kClassMask : 0;
  return c == OC_Float || c == OC_Double;
}

bool isDouble(const OperandTreeNode* n) { return n && n->value && (n->value->flags & kClassMask) == OC_Double; }

// The operator's token, and 0 for an operator that code selection does not take.
std::uint16_t operatorToken(const OperandTreeNode* n, bool in_place) {
  switch (n->op) {
    case TO_Add: return in_place ? T_InPlaceBinary : T_Add;
    case TO_Multiply: return T_Multiply;
    case TO_Indirect: return T_Indirect;
    case TO_Complement: return in_place ? T_InPlaceUnary : T_Complement;
    case TO_LogicalNot: return T_LogicalNot;
    case TO_Negate: return in_place ? T_InPlaceUnary : T_Negate;
    case TO_Divide: return T_Divide;
    case TO_Remainder: return T_Remainder;
    case TO_And: case TO_Or: case TO_Xor: case TO_ShiftLeft: case TO_ShiftRight: case TO_Subtract:
      return in_place ? T_InPlaceBinary : T_Binary;
    case TO_Less: case TO_LessEqual: case TO_Greater: case TO_GreaterEqual: case TO_Equal: case TO_NotEqual:
    case TO_Compare:
      return T_Compare;
    case TO_LogicalAnd: return in_place ? T_InPlaceLogical : T_LogicalAnd;
    case TO_LogicalOr: return in_place ? T_InPlaceLogical : T_LogicalOr;
    case TO_Argument: return T_Argument;
    case TO_Call: return T_Call;
    case TO_Convert: return isFloating(n) || isFloating(n->left) ? T_FloatConvert : T_IntConvert;
    case TO_BitAccess: return T_Bit;
    case TO_UsesEverything: return T_IndirectJump;
    case TO_Address: return T_Operator75;
    case TO_Square: return T_ShortMultiply;
    default: return 0;
  }
}

bool isCommutative(std::uint8_t op) {
  switch (op) {
    case TO_Add: case TO_Multiply: case TO_And: case TO_Or: case TO_Xor: case TO_Equal: case TO_NotEqual:
    case TO_LogicalAnd: case TO_LogicalOr:
      return true;
    default:
      return false;
  }
}

bool takesInPlaceForm(std::uint8_t op) {
  switch (op) {
    case TO_Add: case TO_Complement: case TO_Negate: case TO_And: case TO_Or: case TO_Xor: case TO_ShiftLeft:
    case TO_ShiftRight: case TO_LogicalAnd: case TO_LogicalOr: case TO_Subtract:
      return true;
    default:
      return false;
  }
}

// A destination of this statement that has not received its value yet.
bool isPendingCopy(Pass2& p, const OperandValueRecord* d) {
  return d->stmt == p.selection.statement->number && !d->copied;
}

OperandValueRecord* firstPendingCopy(Pass2& p, OperandValueRecord* from) {
  for (OperandValueRecord* d = from; d; d = d->next)
    if (isPendingCopy(p, d)) return d;
  return nullptr;
}

void pushNode(Pass2& p, OperandTreeNode* n) {
  if (n) p.selection.walk.push_back({n, nullptr});
}

void constantOperand(Pass2& p, MatcherState& m, OperandTreeNode* n) {
  m.token = T_Constant;
  m.lookahead = make_operand(p, OK_Immediate);
  m.lookahead.tree = n;
  m.lookahead.variable = n->value;
  m.lookahead.value = static_cast<std::int32_t>(n->value->constant);
  m.lookahead.size = n->value->width;
}

void operatorOperand(Pass2& p, MatcherState& m, OperandTreeNode* n) {
  m.token = operatorToken(n, n->selection & kNodeInPlace);
  if (!m.token) not_selected(p);
  n->selection &= static_cast<std::uint8_t>(~kNodeInPlace);
  m.lookahead = make_operand(p, OK_None);
  m.lookahead.tree = n;
  m.lookahead.variable = n->value;
  m.lookahead.disp2 = n->op;
  m.lookahead.reg = n->reg;
  m.lookahead.size = n->value ? n->value->width : 0;
}

void controlOperand(Pass2& p, MatcherState& m, OperandTreeNode* n) {
  m.token = n->op == CO_Label ? T_Label : n->op == CO_Return ? T_Return : T_Branch;
  m.lookahead = make_operand(p, OK_Label);
  m.lookahead.tree = n;
  m.lookahead.disp2 = n->op == CO_Label ? 0 : n->op == CO_Jump ? 11 : n->condition;
}

// The address of a variable is a constant of the program: its symbol, or its frame slot.
bool isAddressConstant(const OperandTreeNode* n) {
  return n->kind == NK_Operator && n->op == TO_Address && n->left && n->left->kind == NK_Name && !n->right;
}

void addressConstant(Pass2& p, MatcherState& m, OperandTreeNode* n) {
  m.token = T_Constant;
  make_variable_operand(p, m.lookahead, n->left->value->var, n->left->value);
  if (kind_of(m.lookahead) == OK_Direct) set_kind(m.lookahead, OK_Immediate);
  m.lookahead.tree = n;
  m.lookahead.is_object = 0;
  m.lookahead.size = n->value ? n->value->width : 2;
}

// The node's operands go on the walk stack, the one evaluated first on top.
void produceNode(Pass2& p, MatcherState& m, OperandTreeNode* n) {
  if (isAddressConstant(n)) return addressConstant(p, m, n);
  switch (n->kind) {
    case NK_Name:
      return make_variable_operand(p, m.lookahead, n->value->var, n->value), void(m.token = T_Variable);
    case NK_Constant:
      return constantOperand(p, m, n);
    case NK_Operator:
      set_evaluation_order(n);
      // The sources are read back in the order the node's mark says, so the mark must
      // say what the walk does.
      if (n->order == 2 && !right_operand_first(n)) n->order = 1;
      if (n->order == 2) {
        pushNode(p, n->left);
        pushNode(p, n->right);
      } else {
        pushNode(p, n->right);
        pushNode(p, n->left);
      }
      return operatorOperand(p, m, n);
    default:
      return controlOperand(p, m, n);
  }
}

void startSharedValue(Pass2& p, OperandTreeNode* n) {
  SelectionState& s = p.selection;
  s.shared = n;
  s.pending_copies = 0;
  for (OperandValueRecord* d = n->value ? n->value->next : nullptr; d; d = d->next)
    if (isPendingCopy(p, d)) ++s.pending_copies;
}

// One assign token per copy, then the value (its temporary when it was computed before),
// and the copies' destinations follow from the walk stack.
void sharedValueToken(Pass2& p, MatcherState& m) {
  SelectionState& s = p.selection;
  OperandTreeNode* n = s.shared;
  if (s.pending_copies) {
    --s.pending_copies;
    m.token = T_Assign;
    m.lookahead = make_operand(p, OK_None);
    m.lookahead.reg = n->reg;
    m.lookahead.variable = n->value;
    m.lookahead.tree = n;
    return;
  }
  s.shared = nullptr;
  if (OperandValueRecord* first = n->value ? firstPendingCopy(p, n->value->next) : nullptr)
    s.walk.push_back({nullptr, first});
  // A float computed before waits in its register like an integer; a double's value is left
  // on the stack, where its first reader takes it.
  const bool reusable = (n->selection & kNodeComputed) && n->reg && n->kind == NK_Operator && !isDouble(n);
  if (reusable) {
    m.token = T_Variable;
    m.lookahead = make_operand(p, n->op == TO_Indirect ? OK_RegisterBased : OK_Register);
    m.lookahead.reg = n->reg;
    m.lookahead.tree = n;
    m.lookahead.variable = n->value;
    m.lookahead.size = n->value->width;
    // A bit's value is bit 0 of its register, whatever the other bits hold; computing it
    // again would read its operands after the statements between may have changed them.
    if ((n->value->flags & kClassMask) == OC_Bit && n->op != TO_Indirect) {
      set_sub(m.lookahead, OK_Register);
      set_kind(m.lookahead, OK_Bit);
      m.lookahead.size = 1;
    }
    return;
  }
  n->selection |= n->op == TO_Indirect || n->op == TO_BitAccess ? kNodeProduced : kNodeComputed | kNodeProduced;
  produceNode(p, m, n);
}

// A destination as an operand: a name, or the memory its tree reaches.
void storedValueToken(Pass2& p, MatcherState& m, OperandValueRecord* d) {
  if (d->value_kind == VK_Expression && d->tree) return produceNode(p, m, d->tree);
  m.token = T_Variable;
  make_variable_operand(p, m.lookahead, d->var, d);
}

// A destination receives the shared value: the next copy waits below it.
void copyToken(Pass2& p, MatcherState& m, OperandValueRecord* d) {
  if (OperandValueRecord* next = firstPendingCopy(p, d->next)) p.selection.walk.push_back({nullptr, next});
  d->copied = 1;
  storedValueToken(p, m, d);
}

bool isNameLeafOf(const OperandTreeNode* n, const OperandValueRecord* d) {
  return n && n->kind == NK_Name && n->value && n->value->var == d->var && n->value->name && d->name &&
         std::strcmp(n->value->name, d->name) == 0;
}

// The same store through memory: the operator of the destination's tree on its operands.
bool isSameIndirection(const OperandTreeNode* n, const OperandTreeNode* destination, bool both) {
  return n && destination && n->kind == NK_Operator && n->op == destination->op && n->left == destination->left &&
         (!both || n->right == destination->right) && n->value && (n->value->flags & kClassMask) < OC_Float &&
         !n->value->next;
}

}  // namespace

OperandDescriptor& value_entry(Pass2& p, unsigned below) {
  ValueStack& s = p.descriptors.stack;
  if (s.depth < below + 1) internal_error_exit(p);
  return s.slots[s.depth - 1 - below];
}

void pop_values(Pass2& p, unsigned n) {
  ValueStack& s = p.descriptors.stack;
  if (s.depth < n) internal_error_exit(p);
  s.depth = static_cast<std::uint16_t>(s.depth - n);
}

const char* const* label_name_of(Pass2& p, const OperandDescriptor& control) {
  if (!control.tree || !control.tree->label || !control.tree->label->name) internal_error_exit(p);
  return &control.tree->label->name;
}

std::uint16_t next_generated_label_number(Pass2& p) {
  std::uint16_t& n = p.selection.label_counter;
  if (n == 0xFFFF) report_fatal(p, F1003);
  return ++n;
}

const char* const* new_selection_label(Pass2& p) {
  SelectionState& s = p.selection;
  s.label_texts.push_back("_$M" + std::to_string(next_generated_label_number(p)));
  s.label_names.push_back(s.label_texts.back().c_str());
  return &s.label_names.back();
}

void start_selection(Pass2& p, const StatementItem& statement) {
  SelectionState& s = p.selection;
  s.walk.clear();
  s.walk.push_back({statement.tree, nullptr});
  s.statement = &statement;
  s.shared = nullptr;
  s.pending_copies = 0;
  // Chains live within one instruction; one left unselected leaves nothing behind.
  s.chain_stack.clear();
  for (std::uint16_t& c : s.unary_counts) c = 0;
}

void next_selection_token(Pass2& p, MatcherState& m) {
  SelectionState& s = p.selection;
  if (s.shared) return sharedValueToken(p, m);
  if (s.walk.empty()) return void(m.token = T_End);
  const WalkItem item = s.walk.back();
  s.walk.pop_back();
  if (!item.node) return copyToken(p, m, item.copy);
  OperandTreeNode* n = item.node;
  // Read again after an in-place selection, the value is its destination's: its operands
  // may be that destination, which no longer holds what they were.
  if (n->kind == NK_Operator && (n->selection & kNodeStoredInPlace)) return storedValueToken(p, m, n->value->next);
  if (n->kind == NK_Name || (n->kind == NK_Operator && (n->selection & kNodeComputed) && n->reg))
    return startSharedValue(p, n), sharedValueToken(p, m);
  if (is_in_place_operation(p, n)) {
    n->selection |= kNodeComputed | kNodeProduced | kNodeInPlace | kNodeStoredInPlace;
    n->value->next->copied = 1;
    return produceNode(p, m, n);
  }
  if (n->kind >= NK_Control) return produceNode(p, m, n);
  startSharedValue(p, n);
  sharedValueToken(p, m);
}

bool is_in_place_operation(Pass2& p, OperandTreeNode* n) {
  if (n->kind != NK_Operator || !takesInPlaceForm(n->op) || !n->value) return false;
  OperandValueRecord* d = n->value->next;
  if (!d || d->next || d->stmt != p.selection.statement->number) return false;
  const bool commutative = isCommutative(n->op) && n->right;
  if (d->value_kind == VK_Name && (d->flags & kClassMask) < OC_Float) {
    if (isNameLeafOf(n->left, d)) return true;
    if (!commutative || !isNameLeafOf(n->right, d)) return false;
  } else if (d->value_kind == VK_Expression) {
    if (isSameIndirection(n->left, d->tree, true)) return true;
    if (!commutative || !isSameIndirection(n->right, d->tree, false)) return false;
  } else {
    return false;
  }
  std::swap(n->left, n->right);
  return true;
}

void make_variable_operand(Pass2& p, OperandDescriptor& d, std::uint16_t var, OperandValueRecord* record) {
  VariableEntry* e = var ? variable_entry(p, var) : nullptr;
  const char* name = e ? e->name : record && record->name ? record->name : "";
  d = make_operand(p, OK_Register);
  d.variable = record;
  d.var_number = var;
  d.size = record ? record->width : e ? e->width : 0;
  d.is_object = 1;
  d.flags |= (record ? (record->flags >> 5 & 1u) << kQualAShift | (record->flags >> 4 & 1u) << kQualBShift : 0);
  if (name[0] == '_' || name[0] == '$') {
    set_kind(d, OK_Direct);
    set_flag(d.flags, kSymbolicBit, true);
    d.disp2 = var;
    d.model = record && (record->far_mark & kFarAccess) ? 2 : 1;
    return;
  }
  if (e && e->home) {
    d.reg = e->home;
    if (name[0] == 'a') d.frame_rel = 1;
    return;
  }
  // Arguments on the stack are named by their offset; other variables take a frame slot.
  set_kind(d, OK_RegisterBased);
  d.reg = p.descriptors.fp.reg;
  if (name[0] == 'a') {
    // The stack arguments follow the register ones; the writer adds what lies between
    // the frame base and the first of them.
    d.value = static_cast<std::int32_t>(argument_offset(name)) - p.writer.function.argument_base;
    d.frame_rel = 1;
    d.stack_argument = 1;
  } else if (var && std::strcmp(name, kReturnValueName) != 0) {
    // The return value has no slot: its moves go to the result registers.
    d.value = -static_cast<std::int32_t>(frame_offset_of_variable(p, var));
  }
}

}  // namespace yorva
