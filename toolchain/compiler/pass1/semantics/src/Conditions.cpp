#include "Conditions.h"

#include <vector>

#include "Assignment.h"
#include "Calls.h"
#include "Diag.h"
#include "Flow.h"
#include "Identifiers.h"
#include "OperatorNodes.h"
#include "ObjectOperators.h"
#include "Pass1.h"
#include "SemanticStack.h"
#include "Semantics.h"
#include "UseBeforeAssignment.h"

namespace yelta {

void unlink_statement(Pass1& p, TreeItem* item) {
  SemanticState& s = p.semantics;
  for (BasicBlock& b : s.flow.blocks) {
    for (TreeItem** link = &b.trees; *link; link = &(*link)->next) {
      if (*link != item) continue;
      *link = item->next;
      if (s.tree_tail == &item->next) s.tree_tail = link;
      if (b.tail == &item->next) b.tail = link;
      item->next = nullptr;
      return;
    }
  }
}

namespace {

bool isRelation(std::uint8_t op) { return op >= OP_Less && op <= OP_Less + 5; }

// The relation that holds exactly when r fails: "<" and ">=", ">" and "<=", "==" and "!=".
std::uint8_t inverseRelation(std::uint8_t r) {
  switch (r) {
    case 16: return 19;
    case 19: return 16;
    case 17: return 18;
    case 18: return 17;
    case 20: return 21;
    default: return 20;
  }
}

// The compare-and-branch operator and the jump's control code of a jump taken when the
// relation fails.
std::uint8_t failingBranch(std::uint8_t r) {
  static constexpr std::uint8_t kBranch[6] = {36, 35, 34, 33, 38, 37};
  return kBranch[r - OP_Less];
}
std::uint8_t failingCode(std::uint8_t r) { return static_cast<std::uint8_t>(r - 12); }

// One elementary condition: its compare, and the control code of the jump taken when it
// holds (jump_when_true) or when it fails.
OperandNode* appendCompare(Pass1& p, OperandNode* c, bool jumpWhenTrue, std::uint8_t& code) {
  OperandNode* branch = nullptr;
  if (c->node_class == NC_Operator && isRelation(c->op)) {
    const std::uint8_t r = jumpWhenTrue ? inverseRelation(c->op) : c->op;
    branch = new_operator_node(p, failingBranch(r), c->left, c->right);
    code = failingCode(r);
  } else {
    branch = new_operator_node(p, jumpWhenTrue ? 38 : 37, c, constant_like(p, c, 0));
    code = jumpWhenTrue ? 8 : 9;
  }
  append_tree(p, branch);
  return branch;
}

// Where a jump of the jumping code leads: the statement's true or false label, or a label
// inside the condition, placed when something jumps to it.
struct Exit {
  enum Kind { Inner, True, False } kind = Inner;
  std::uint16_t label = 0;
  std::vector<std::uint16_t> jumpers;
};

// The statements a logical node's right operand appended, taken out of the record.
std::vector<TreeItem*> takeRightOperandCode(Pass1& p, const OperandNode* n) {
  auto& code = p.semantics.flow.right_operand_code;
  auto it = code.find(n);
  if (it == code.end()) return {};
  std::vector<TreeItem*> items = std::move(it->second);
  code.erase(it);
  return items;
}


// The statements go to the end of the current block, in their order.
void moveStatements(Pass1& p, const std::vector<TreeItem*>& items) {
  SemanticState& s = p.semantics;
  for (TreeItem* item : items) {
    unlink_statement(p, item);
    *s.tree_tail = item;
    s.tree_tail = &item->next;
  }
}

struct JumpingCode {
  Pass1& p;
  ConditionCode result;
  bool fresh = true;   // the current block holds nothing of the condition yet
  std::vector<TreeItem*> pending;  // a right operand's statements, for its first block

  void jumpTo(Exit& x, std::uint8_t code) {
    FlowState& f = p.semantics.flow;
    const std::uint16_t block = current_block(p);
    std::uint16_t label = x.label;
    if (x.kind == Exit::True) label = f.true_label, f.true_jumpers.push_back(block);
    else if (x.kind == Exit::False) label = f.false_label, f.false_jumpers.push_back(block);
    else {
      if (!x.label) x.label = label = new_label(p);
      x.jumpers.push_back(block);
    }
    append_jump(p, code, label);
  }

  void place(Exit& x) {
    if (x.jumpers.empty()) return;
    start_block_after(p);
    ++result.blocks;
    for (std::uint16_t b : x.jumpers) add_flow_edge(p, current_block(p), b);
    place_label(p, x.label);
    fresh = true;
  }

  void elementary(OperandNode* c, bool jumpWhenTrue, Exit& target) {
    if (!fresh) {
      start_block_after(p);
      ++result.blocks;
    }
    fresh = false;
    moveStatements(p, pending);
    pending.clear();
    std::uint8_t code = 0;
    OperandNode* branch = appendCompare(p, c, jumpWhenTrue, code);
    if (!result.first) result.first = branch;
    result.last = branch;
    jumpTo(target, code);
  }

  // Falls through when n holds, jumps to f when it fails.
  void whenFalse(OperandNode* n, Exit& t, Exit& f) {
    if (n->op == OP_LogicalAnd || n->op == OP_LogicalOr) {
      Exit right;
      if (n->op == OP_LogicalAnd) whenFalse(n->left, right, f);
      else whenTrue(n->left, t, right);
      place(right);
      pending = takeRightOperandCode(p, n);
      return whenFalse(n->right, t, f);
    }
    if (n->op == OP_Not) return whenTrue(n->left, f, t);
    elementary(n, false, f);
  }

  // Falls through when n fails, jumps to t when it holds.
  void whenTrue(OperandNode* n, Exit& t, Exit& f) {
    if (n->op == OP_LogicalAnd || n->op == OP_LogicalOr) {
      Exit right;
      if (n->op == OP_LogicalAnd) whenFalse(n->left, right, f);
      else whenTrue(n->left, t, right);
      place(right);
      pending = takeRightOperandCode(p, n);
      return whenTrue(n->right, t, f);
    }
    if (n->op == OP_Not) return whenFalse(n->left, f, t);
    elementary(n, true, t);
  }
};

bool reportedCondition(Pass1& p, const SemanticEntry& e) {
  if ((e.flags & EF_Error) || !e.node) return true;
  const std::uint8_t b = entry_base(e);
  if (!e.descriptor_length && b == BT_Void) {
    report_error(p, E6009);
    return true;
  }
  if (!e.descriptor_length && (b == BT_Struct || b == BT_Union)) {
    report_error(p, E5024);
    return true;
  }
  return false;
}

ConditionCode logicalCode(Pass1& p, OperandNode* root, bool jumpWhenTrue) {
  const ConditionEmission emitting(p);
  JumpingCode j{p, {}, true, {}};
  j.result.logical = true;
  Exit t, f;
  t.kind = Exit::True;
  f.kind = Exit::False;
  if (jumpWhenTrue) j.whenTrue(root, t, f);
  else j.whenFalse(root, t, f);
  return j.result;
}

void assignConstant(Pass1& p, const SemanticEntry& target, std::uint32_t value) {
  push_operand(p, target);
  push_int_constant(p, value);
  build_assignment(p);
  pop_operand(p);
}

SemanticEntry temporaryEntry(Pass1& p, const char* name) {
  SemanticEntry e;
  e.name = name;
  e.flags = BT_Int;
  e.scalar_size = 2;
  e.lvalue = 1;
  find_variable_node(p, e);
  e.node = p.semantics.current_node;
  e.value = p.semantics.current_value;
  e.value->variable = variable_number(p, name, 2, VT_Temporary);
  return e;
}

}  // namespace

bool is_logical_node(const OperandNode* n) {
  return n && n->node_class == NC_Operator && (n->op == OP_LogicalAnd || n->op == OP_LogicalOr || n->op == OP_Not);
}

bool is_logical_value(const OperandNode* n) {
  // "!(a || b)" stays a jump-code node too: its value needs the same form.
  while (n && n->node_class == NC_Operator && n->op == OP_Not) n = n->left;
  return n && n->node_class == NC_Operator && (n->op == OP_LogicalAnd || n->op == OP_LogicalOr);
}

ConditionCode compile_condition(Pass1& p, bool jumpWhenTrue, std::uint16_t target) {
  check_use_before_assignment(p, 1);
  if (!is_logical_node(top_operand(p).node)) settle_pending_increments(p);
  const SemanticEntry e = pop_operand(p);
  ConditionCode c;
  if (reportedCondition(p, e)) return c;
  if (is_logical_node(e.node)) return logicalCode(p, e.node, jumpWhenTrue);
  std::uint8_t code = 0;
  c.first = c.last = appendCompare(p, e.node, jumpWhenTrue, code);
  append_jump(p, code, target);
  return c;
}

void logical_value(Pass1& p) {
  const ConditionEmission emitting(p);
  const SemanticEntry condition = pop_operand(p);
  FlowState& f = p.semantics.flow;
  const char* name = new_temporary_name(p);
  assignConstant(p, temporaryEntry(p, name), 0);
  const std::uint16_t savedTrue = f.true_label, savedFalse = f.false_label;
  const std::size_t trueStart = f.true_jumpers.size(), falseStart = f.false_jumpers.size();
  f.true_label = new_label(p);
  f.false_label = new_label(p);
  logicalCode(p, condition.node, false);
  start_block_after(p);
  if (f.true_jumpers.size() > trueStart) {
    for (std::size_t i = trueStart; i < f.true_jumpers.size(); ++i) add_flow_edge(p, current_block(p), f.true_jumpers[i]);
    place_label(p, f.true_label);
  }
  assignConstant(p, temporaryEntry(p, name), 1);
  start_block_after(p);
  for (std::size_t i = falseStart; i < f.false_jumpers.size(); ++i) add_flow_edge(p, current_block(p), f.false_jumpers[i]);
  place_label(p, f.false_label);
  f.true_jumpers.resize(trueStart);
  f.false_jumpers.resize(falseStart);
  f.true_label = savedTrue;
  f.false_label = savedFalse;
  SemanticEntry result = temporaryEntry(p, name);
  result.lvalue = 0;
  result.flags |= condition.flags & EF_SideEffect;
  push_operand(p, result);
}

void logical_operands_as_values(Pass1& p) {
  if (is_logical_value(operand_at(p, 0).node)) logical_value(p);
  if (!is_logical_value(operand_at(p, 1).node)) return;
  const SemanticEntry right = pop_operand(p);
  logical_value(p);
  push_operand(p, right);
}

void start_logical_right_operand(Pass1& p) {
  // The right operand may not run: what the left operand's increments change happens first.
  run_increments_before_right_operand(p, true);
  p.semantics.flow.right_operands.push_back({current_block(p), p.semantics.tree_tail, operand_count(p)});
}

namespace {

// The statements of `block` from `tail` on move to a new block laid out right after it,
// which takes the block's edges; the block falls into it.
std::uint16_t splitBlock(Pass1& p, std::uint16_t block, TreeItem** tail) {
  FlowState& f = p.semantics.flow;
  const std::uint16_t rest = make_block(p);
  BasicBlock& b = block_at(p, block);
  BasicBlock& r = block_at(p, rest);
  r.trees = *tail;
  r.tail = r.trees ? b.tail : &r.trees;
  *tail = nullptr;
  b.tail = tail;
  for (std::uint16_t& s : b.successor) {
    if (!s) continue;
    r.successor[&s - b.successor] = s;
    for (std::uint16_t& pred : block_at(p, s).predecessors)
      if (pred == block) pred = rest;
    s = 0;
  }
  add_flow_edge(p, rest, block);
  for (std::size_t i = 0; i < f.layout.size(); ++i)
    if (f.layout[i] == block) {
      f.layout.insert(f.layout.begin() + static_cast<std::ptrdiff_t>(i + 1), rest);
      break;
    }
  return rest;
}

// A right operand that made blocks of its own (a "?:", a logical value) runs only when the
// left operand lets it: the left operand's test goes before the right operand's code and
// jumps past it to a new block, where the test of the whole follows.
void guardRightOperand(Pass1& p, const FlowState::RightOperandStart& start, OperandNode* left, bool isAnd) {
  const std::uint16_t after = current_block(p);
  splitBlock(p, start.block, start.tail);
  enter_block(p, start.block);
  std::uint8_t code = 0;
  appendCompare(p, left, !isAnd, code);
  const std::uint16_t label = new_label(p);
  append_jump(p, code, label);
  enter_block(p, after);
  start_block_after(p);
  add_flow_edge(p, current_block(p), start.block);
  place_label(p, label);
}

}  // namespace

void logical_action(Pass1& p, std::uint8_t op) {
  FlowState& f = p.semantics.flow;
  FlowState::RightOperandStart start{0, nullptr, 0};
  if (!f.right_operands.empty()) {
    start = f.right_operands.back();
    f.right_operands.pop_back();
  }
  if (!check_operands(p)) return;
  apply_binary_operator(p, op);
  // What the right operand stored goes after the left operand's test.
  OperandNode* n = top_operand(p).node;
  if (start.tail && *start.tail && start.block != current_block(p) && is_logical_value(n) && !f.setting_aside &&
      !is_logical_value(n->left))
    guardRightOperand(p, start, n->left, op == OP_LogicalAnd);
  else if (start.tail && *start.tail && start.block == current_block(p) && is_logical_value(n) &&
      !f.right_operand_code.count(n)) {
    std::vector<TreeItem*>& items = f.right_operand_code[n];
    for (TreeItem* t = *start.tail; t; t = t->next) items.push_back(t);
  }
  SemanticEntry& e = top_operand(p);
  e.descriptor = nullptr;
  e.descriptor_length = 0;
  set_entry_base(e, BT_Int);
  e.flags &= ~EF_Unsigned;
  describe_operand(p, e);
}

}  // namespace yelta
