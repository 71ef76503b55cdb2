#include "ConditionalOperator.h"

#include <vector>

#include "ArithmeticOperators.h"
#include "Assignment.h"
#include "Calls.h"
#include "Conditions.h"
#include "Diag.h"
#include "Flow.h"
#include "Functions.h"
#include "GrammarRules.h"
#include "Identifiers.h"
#include "OperatorNodes.h"
#include "Pass1.h"
#include "PointerCompatibility.h"
#include "SemanticStack.h"
#include "Semantics.h"
#include "TypeDescriptor.h"
#include "TypeOperations.h"
#include "UseBeforeAssignment.h"

namespace yelta {

namespace {

std::vector<OpenConditional>& open(Pass1& p) { return p.semantics.flow.conditionals; }

bool isPointer(const SemanticEntry& e) { return e.descriptor_length && e.descriptor[0] == DV_Pointer; }
bool isStructure(const SemanticEntry& e) {
  return !e.descriptor_length && (entry_base(e) == BT_Struct || entry_base(e) == BT_Union);
}

bool isZero(const SemanticEntry& e) {
  std::int32_t v = 1;
  return !e.descriptor_length && entry_integral_constant(e, v) && v == 0;
}

void valueOnTop(Pass1& p) {
  check_use_before_assignment(p, 1);
  if (is_logical_value(top_operand(p).node)) logical_value(p);
}

// An array value stands for its first element's address (a string literal too); the
// constant 0 takes the pointer's type; any other value against a pointer is E5026.
bool commonType(Pass1& p) {
  SemanticEntry& f = operand_at(p, 0);
  SemanticEntry& t = operand_at(p, 1);
  decay_array(p, t);
  decay_array(p, f);
  if (isPointer(t) != isPointer(f)) {
    SemanticEntry& zero = isPointer(t) ? f : t;
    const SemanticEntry& pointer = isPointer(t) ? t : f;
    if (!isZero(zero)) {
      report_error(p, E5026, {":"});
      return false;
    }
    zero.descriptor = pointer.descriptor;
    zero.descriptor_length = pointer.descriptor_length;
    zero.flags = (zero.flags & ~EF_BaseMask) | (pointer.flags & (EF_BaseMask | EF_Unsigned | OPF_Near | OPF_Far));
    find_constant_node(p, 0, 0, entry_base(pointer), zero);
    OperandNode* n = new_operand_node(p);
    *n->value = *p.semantics.current_value;
    n->node_class = NC_Constant;
    n->value->next = nullptr;
    describe_operand(p, zero);
    zero.node = n;
    zero.value = n->value;
    return true;
  }
  if (isPointer(t)) {
    if (!check_pointer_operands(p, ":", false)) return false;
    equalize_pointer_widths(p);
    return true;
  }
  promote_operand(p, operand_at(p, 1));
  promote_operand(p, operand_at(p, 0));
  SemanticEntry& a = operand_at(p, 1);
  SemanticEntry& b = operand_at(p, 0);
  if (entry_base(a) == entry_base(b)) {
    if (isStructure(a) && a.tag != b.tag) return report_error(p, E5026, {":"}), false;
    return true;
  }
  if (entry_base(a) == BT_Void || entry_base(b) == BT_Void) {
    report_warning(p, W5003);
    for (SemanticEntry* e : {&a, &b})
      if (entry_base(*e) == BT_Void) set_entry_base(*e, BT_Int);
    if (entry_base(a) == entry_base(b)) return true;
  }
  if (isStructure(a) || isStructure(b)) return report_error(p, E5026, {":"}), false;
  usual_conversions(p);
  return true;
}

// Stores the value (top) into the variable (below) at the slot of another block.
void storeAt(Pass1& p, TreeItem** slot) {
  SemanticState& s = p.semantics;
  TreeItem** tail = s.tree_tail;
  TreeItem* after = *slot;
  s.tree_tail = slot;
  build_assignment(p);
  *s.tree_tail = after;
  s.tree_tail = tail;
  pop_operand(p);
}

SemanticEntry resultVariable(Pass1& p, const SemanticEntry& like, const char* name) {
  SemanticEntry e = like;
  e.name = name;
  e.symbol = nullptr;
  e.lvalue = 1;
  e.flags &= ~(EF_Error | EF_Const | EF_Volatile | EF_ReadOnly | EF_ValueUsed | EF_Assigned);
  find_variable_node(p, e);
  e.node = p.semantics.current_node;
  e.value = p.semantics.current_value;
  e.value->variable = variable_number(p, name, entry_size(p, e), VT_Temporary);
  return e;
}

bool inCode(Pass1& p) { return scope_level(p) > 0 && !p.semantics.unevaluated_depth; }

// The branch a constant condition skips is read without code, and without the warning of
// side effects in sizeof.
void beginSkip(Pass1& p, OpenConditional& c) {
  c.skipping = true;
  c.skipped_reported = p.semantics.sizeof_reported;
  p.semantics.sizeof_reported = true;
  ++p.semantics.unevaluated_depth;
}
void endSkip(Pass1& p, OpenConditional& c) {
  if (!c.skipping) return;
  c.skipping = false;
  if (p.semantics.unevaluated_depth) --p.semantics.unevaluated_depth;
  p.semantics.sizeof_reported = c.skipped_reported;
}

bool holds(const OperandNode* tree, const OperandNode* n) {
  return tree && (tree == n || holds(tree->left, n) || holds(tree->right, n));
}

// The statements from `from` on that compute the true value into a temporary (a converted
// value must not be an operator whose sign or sharing matters) run on the true branch: they
// move to `slot`, which then follows them.
void moveTrueCopies(Pass1& p, TreeItem* const* from, const OperandNode* value, TreeItem**& slot) {
  std::vector<TreeItem*> copies;
  for (TreeItem* t = *from; t; t = t->next)
    if (holds(t->tree, value)) copies.push_back(t);
  for (TreeItem* t : copies) {
    unlink_statement(p, t);
    t->next = *slot;
    *slot = t;
    slot = &t->next;
  }
}

}  // namespace

void conditional_condition(Pass1& p) {
  SemanticEntry& condition = top_operand(p);
  if ((condition.flags & EF_Assigned) && !(condition.flags & EF_Error)) report_warning(p, W5028);
  OpenConditional c;
  std::int32_t v = 0;
  const bool constant = entry_integral_constant(condition, v);
  c.code = inCode(p) && !constant && !(condition.flags & EF_Error) && condition.node;
  if (c.code) {
    FlowState& f = p.semantics.flow;
    c.saved_true = f.true_label;
    c.saved_false = f.false_label;
    c.true_start = f.true_jumpers.size();
    c.false_start = f.false_jumpers.size();
    c.false_label = f.false_label = new_label(p);
    c.true_label = f.true_label = new_label(p);
    c.join_label = new_label(p);
    // "a[i++] = c ? 4 : 5": the increments happen at the branch, so what the operands
    // below read of them is kept first, as before the right operand of "&&".
    run_increments_before_right_operand(p, true);
    const SemanticEntry kept = top_operand(p);
    push_operand(p, kept);
    compile_condition(p, false, c.false_label);
    c.condition_end = current_block(p);
    start_block_after(p);
    if (f.true_jumpers.size() > c.true_start) {
      for (std::size_t i = c.true_start; i < f.true_jumpers.size(); ++i) add_flow_edge(p, current_block(p), f.true_jumpers[i]);
      place_label(p, c.true_label);
    }
    f.true_jumpers.resize(c.true_start);
    c.operands = operand_count(p);
  } else if (constant && inCode(p)) {
    c.skipped = v == 0 ? 1 : 2;
    if (c.skipped == 1) beginSkip(p, c);
  }
  open(p).push_back(c);
}

void conditional_true_done(Pass1& p) {
  valueOnTop(p);
  OpenConditional& c = open(p).back();
  if (!c.code) {
    if (c.skipped == 1) endSkip(p, c);
    else if (c.skipped == 2) beginSkip(p, c);
    return;
  }
  FlowState& f = p.semantics.flow;
  c.true_end = current_block(p);
  c.true_slot = p.semantics.tree_tail;
  c.operands = operand_count(p);
  append_jump(p, CC_Jump, c.join_label);
  start_block(p);
  add_flow_edge(p, current_block(p), c.condition_end);
  link_condition_jumpers(p, f.false_jumpers, c.false_start, c.condition_end);
  place_label(p, c.false_label);
  f.true_label = c.saved_true;
  f.false_label = c.saved_false;
}

namespace {

void typeWithoutCode(Pass1& p) {
  if (!commonType(p)) return balance_rule_operands(p, true);
  SemanticEntry value = operand_at(p, 1);
  cut_operands(p, operand_count(p) - 3);
  value.lvalue = 0;
  push_operand(p, value);
}

}  // namespace

void conditional_result(Pass1& p) {
  valueOnTop(p);
  OpenConditional c = open(p).back();
  open(p).pop_back();
  endSkip(p, c);
  std::int32_t v = 0;
  const bool erroneous = ((operand_at(p, 0).flags | operand_at(p, 1).flags) & EF_Error) != 0;
  if (!c.code && (erroneous || !entry_integral_constant(operand_at(p, 2), v))) {
    // Under sizeof, or in a branch a constant condition skips, only the type counts: the
    // one both values share.
    if (!erroneous && p.semantics.unevaluated_depth) return typeWithoutCode(p);
    if (!conditional_end(p)) balance_rule_operands(p);
    return;
  }
  // A function among the values stands for its address, so the result is a pointer to it
  // (a temporary of the function's own type would stand for the temporary's address).
  if (c.code) {
    decay_function(p, operand_at(p, 0));
    decay_function(p, operand_at(p, 1));
  }
  TreeItem* const* converted = p.semantics.tree_tail;
  const OperandNode* trueNode = operand_at(p, 1).node;
  // The value a constant condition chooses has the type both values share too.
  if (erroneous || !commonType(p)) return balance_rule_operands(p, true);
  if (!c.code) {
    conditional_end(p);
    return;
  }
  moveTrueCopies(p, converted, trueNode, c.true_slot);
  const SemanticEntry falseValue = pop_operand(p);
  const SemanticEntry trueValue = pop_operand(p);
  pop_operand(p);
  const char* name = new_temporary_name(p);
  push_operand(p, resultVariable(p, trueValue, name));
  push_operand(p, falseValue);
  build_assignment(p);
  pop_operand(p);
  push_operand(p, resultVariable(p, trueValue, name));
  push_operand(p, trueValue);
  storeAt(p, c.true_slot);
  const std::uint16_t falseEnd = current_block(p);
  start_block(p);
  add_flow_edge(p, current_block(p), falseEnd);
  add_flow_edge(p, current_block(p), c.true_end);
  place_label(p, c.join_label);
  SemanticEntry result = resultVariable(p, trueValue, name);
  result.lvalue = 0;
  result.flags |= (trueValue.flags | falseValue.flags) & EF_SideEffect;
  push_operand(p, result);
}

void conditional_abandoned(Pass1& p) {
  if (open(p).empty()) return;
  endSkip(p, open(p).back());
  open(p).pop_back();
}

}  // namespace yelta
