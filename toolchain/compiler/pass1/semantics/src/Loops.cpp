// The three loops. A while or for loop tests at its head and again at its bottom: a
// condition of one block is copied to the bottom with the jump turned round; a head whose
// compare is not a variable or a promotion against a constant becomes a jump to that copy,
// so that each turn runs one test. Every loop leaves a record for the loop optimiser except
// one whose condition of several blocks has "&&", "||" or "!" at its top.
#include <map>

#include "Conditions.h"
#include "Diag.h"
#include "Flow.h"
#include "ForHeaderColumns.h"
#include "Identifiers.h"
#include "Pass1.h"
#include "Pools.h"
#include "SemanticStack.h"
#include "Semantics.h"
#include "Statements.h"

namespace yelta {

namespace {

FlowState& flow(Pass1& p) { return p.semantics.flow; }
StatementContext& innermost(Pass1& p) { return flow(p).contexts.back(); }
std::uint16_t label(const StatementContext& c, int k) { return static_cast<std::uint16_t>(c.label_base + k); }
std::uint16_t layoutPosition(Pass1& p) { return static_cast<std::uint16_t>(flow(p).layout.size() - 1); }

bool isBranch(const OperandNode* n) {
  return n->node_class == NC_Operator && n->op >= OP_BranchFirst && n->op <= OP_BranchLast;
}

// The compare-and-branch operator and the control code of the opposite jump.
std::uint8_t oppositeBranch(std::uint8_t op) {
  static constexpr std::uint8_t kOpposite[6] = {36, 35, 34, 33, 38, 37};
  return kOpposite[op - OP_BranchFirst];
}
std::uint8_t oppositeCode(std::uint8_t code) {
  static constexpr std::uint8_t kOpposite[10] = {0, 2, 1, 3, 7, 6, 5, 4, 9, 8};
  return code < 10 ? kOpposite[code] : code;
}

// A statement tree copied with its destinations of that statement, shared children once.
struct TreeCopier {
  Pass1& p;
  std::map<const OperandNode*, OperandNode*> copies;
  std::uint16_t from = 0, to = 0;

  OperandNode* copy(OperandNode* n) {
    if (!n) return nullptr;
    if (auto it = copies.find(n); it != copies.end()) return it->second;
    OperandNode* c = copy_node(p, *n);
    copies[n] = c;
    if (n->node_class == NC_Operator) {
      c->left = copy(n->left);
      c->right = copy(n->right);
    }
    ValueRecord** link = &c->value->next;
    for (const ValueRecord* v = n->value->next; v; v = v->next) {
      if (v->statement != from) continue;
      ValueRecord* r = copy_value_record(p, *v);
      r->next = nullptr;
      r->statement = to;
      r->flags &= ~VF_Stored;
      if (r->target) r->target = copy(r->target);
      *link = r;
      link = &r->next;
    }
    return c;
  }
};

void appendItem(Pass1& p, const TreeItem& original, OperandNode* tree, std::uint16_t sequence) {
  SemanticState& s = p.semantics;
  TreeItem* t = compiler::pool_new_as<TreeItem>(p.pools.pools, PK_TreeItems);
  *t = original;
  t->tree = tree;
  t->next = nullptr;
  t->sequence = sequence;
  t->code_position = s.ir_insertion;
  *s.tree_tail = t;
  s.tree_tail = &t->next;
}

// The head's statements again, the last jump turned round to the body; the exit test is
// the copied compare.
void copyHeadTest(Pass1& p, StatementContext& c) {
  SemanticState& s = p.semantics;
  TreeCopier copier{p, {}};
  for (TreeItem* t = block_at(p, c.head_block).trees; t; t = t->next) {
    const std::uint16_t sequence = s.statement_number++;
    if (t->tree->node_class == NC_Control) {
      if (t->tree->op == CC_Label) continue;
      OperandNode* jump = copy_node(p, *t->tree);
      jump->op = oppositeCode(t->tree->op);
      jump->uses = label(c, 2);
      appendItem(p, *t, jump, sequence);
      continue;
    }
    copier.from = t->sequence;
    copier.to = sequence;
    OperandNode* tree = copier.copy(t->tree);
    if (isBranch(tree)) {
      tree->op = oppositeBranch(tree->op);
      c.condition = tree;
    }
    appendItem(p, *t, tree, sequence);
  }
}

// The label that begins the head, placed there when it has none.
std::uint16_t headLabel(Pass1& p, StatementContext& c) {
  BasicBlock& head = block_at(p, c.head_block);
  if (head.trees && head.trees->tree->node_class == NC_Control && head.trees->tree->op == CC_Label)
    return head.trees->tree->uses;
  const std::uint16_t l = new_label(p);
  TreeItem* rest = head.trees;
  TreeItem** tail = head.tail;
  head.trees = nullptr;
  head.tail = &head.trees;
  const std::uint16_t current = current_block(p);
  enter_block(p, c.head_block);
  place_label(p, l);
  *p.semantics.tree_tail = rest;
  enter_block(p, current);
  if (rest) head.tail = tail;
  return l;
}

// Returns whether the test jumps back to the body.
bool buildBottomTest(Pass1& p, StatementContext& c) {
  c.tail_position = static_cast<std::uint16_t>(flow(p).layout.size());
  bool toBody = true;
  if (!block_at(p, c.head_block).trees) {
    append_jump(p, CC_Jump, label(c, 2));
  } else if (c.condition_blocks == 1) {
    copyHeadTest(p, c);
  } else {
    append_jump(p, CC_Jump, headLabel(p, c));
    add_flow_edge(p, c.head_block, current_block(p));
    toBody = false;
  }
  c.test_block = current_block(p);
  return toBody;
}

bool variableOrPromotion(const OperandNode* n) {
  if (n->node_class == NC_Variable) return true;
  return n->node_class == NC_Operator && (n->op == OP_CharToInt || n->op == OP_UnsignedCharToInt);
}

bool simpleCompare(const OperandNode* b) {
  const bool leftConstant = b->left->node_class == NC_Constant, rightConstant = b->right->node_class == NC_Constant;
  return (variableOrPromotion(b->left) && rightConstant) || (leftConstant && b->right->node_class == NC_Variable);
}

enum class HeadRule { KeptWithRecord, KeptWithoutRecord, Replaced };

void dropSuccessors(Pass1& p, std::uint16_t block) {
  BasicBlock& b = block_at(p, block);
  for (std::uint16_t& s : b.successor) {
    if (!s) continue;
    std::vector<std::uint16_t>& preds = block_at(p, s).predecessors;
    for (auto it = preds.begin(); it != preds.end(); ++it)
      if (*it == block) {
        preds.erase(it);
        break;
      }
    s = 0;
  }
}

HeadRule replaceHead(Pass1& p, StatementContext& c, std::uint16_t bottomLabel, std::uint16_t bottomBlock) {
  if (c.condition_blocks >= 2) return c.logical ? HeadRule::KeptWithoutRecord : HeadRule::KeptWithRecord;
  BasicBlock& head = block_at(p, c.head_block);
  const TreeItem* compare = nullptr;
  for (const TreeItem* t = head.trees; t; t = t->next)
    if (isBranch(t->tree)) compare = t;
  if (!compare || simpleCompare(compare->tree)) return HeadRule::KeptWithRecord;
  const TreeItem position = *compare;
  dropSuccessors(p, c.head_block);
  head.trees = nullptr;
  head.tail = &head.trees;
  const std::uint16_t current = current_block(p);
  enter_block(p, c.head_block);
  append_jump(p, CC_Jump, bottomLabel);
  take_source_position(*last_tree_item(p, c.head_block), position);
  add_flow_edge(p, bottomBlock, c.head_block);
  enter_block(p, current);
  return HeadRule::Replaced;
}

void recordLoop(Pass1& p, const StatementContext& c, bool enteredAtTest = false) {
  LoopRecord loop;
  loop.entered_at_test = enteredAtTest;
  loop.first_position = enteredAtTest ? c.head_position : c.body_position;
  loop.block_count = static_cast<std::uint16_t>(flow(p).layout.size() - loop.first_position);
  loop.head_position = c.head_position;
  loop.tail_position = c.tail_position;
  loop.condition_blocks = c.condition_blocks;
  loop.exit_test = c.condition;
  loop.head_block = c.head_block;
  loop.test_block = c.test_block;
  loop.exit_block = c.exit_block;
  flow(p).loops.push_back(loop);
}

// The body begins: its label, and the edges of the condition's jumps to the true label.
void startBody(Pass1& p, StatementContext& c) {
  place_label(p, label(c, 2));
  c.body_position = layoutPosition(p);
  c.body_block = current_block(p);
  link_exit_jumpers(p, c, true);
}

void recordCondition(Pass1& p, StatementContext& c, const ConditionCode& code) {
  c.condition_blocks = code.blocks;
  // A "?:" or a logical value inside the condition made blocks of its own before the
  // compare: the head's first block is not the whole test, so it is never copied alone.
  if (current_block(p) != c.head_block && c.condition_blocks < 2) c.condition_blocks = 2;
  c.logical = code.logical;
  c.condition = code.last;
  c.condition_end = current_block(p);
}

// The bottom test, the head rule, the back edge and the exit of a while or for loop.
void closeTestedLoop(Pass1& p, StatementContext& c, std::uint16_t bottomLabel, std::uint16_t bottomBlock, bool tested) {
  const bool toBody = buildBottomTest(p, c);
  const HeadRule rule = replaceHead(p, c, bottomLabel, bottomBlock);
  if (toBody) add_flow_edge(p, c.body_block, c.test_block);
  const std::uint16_t exit = exit_block_of(p, c);
  if (rule != HeadRule::KeptWithoutRecord) recordLoop(p, c, rule == HeadRule::Replaced);
  enter_block(p, exit);
  lay_out_block(p, exit);
  if (tested) add_flow_edge(p, exit, c.test_block);
  if (tested && rule != HeadRule::Replaced && !c.logical) add_flow_edge(p, exit, c.condition_end);
  link_exit_jumpers(p, c, false);
  place_label(p, label(c, 1));
  pop_context(p);
}

void enterContinueBlock(Pass1& p, StatementContext& c) {
  const std::uint16_t bodyEnd = current_block(p);
  if (!c.continue_block) c.continue_block = make_block(p);
  enter_block(p, c.continue_block);
  add_flow_edge(p, c.continue_block, bodyEnd);
  lay_out_block(p, c.continue_block);
  place_label(p, c.label_base);
}

void conditionLabels(Pass1& p, const StatementContext& c) {
  flow(p).true_label = label(c, 2);
  flow(p).false_label = label(c, 1);
}

}  // namespace

OperandNode* copy_statement_tree(Pass1& p, OperandNode* tree, std::uint16_t from, std::uint16_t to) {
  TreeCopier copier{p, {}, from, to};
  return copier.copy(tree);
}

// ---- while ----

void while_keyword(Pass1& p) {
  start_block_after(p);
  StatementContext& c = push_context(p, SK_While, 4);
  conditionLabels(p, c);
  c.head_block = current_block(p);
  c.head_position = layoutPosition(p);
}

void while_condition(Pass1& p) {
  const ConditionCode code = compile_condition(p, false, label(innermost(p), 1));
  StatementContext& c = innermost(p);
  recordCondition(p, c, code);
  start_block_after(p);
  startBody(p, c);
}

void end_while(Pass1& p) {
  StatementContext& c = innermost(p);
  enterContinueBlock(p, c);
  closeTestedLoop(p, c, c.label_base, c.continue_block, true);
}

// ---- do ----

void do_keyword(Pass1& p) {
  start_block_after(p);
  StatementContext& c = push_context(p, SK_Do, 4);
  conditionLabels(p, c);
  startBody(p, c);
}

void do_while_keyword(Pass1& p) {
  StatementContext& c = innermost(p);
  enterContinueBlock(p, c);
  c.head_block = current_block(p);
  c.head_position = c.tail_position = layoutPosition(p);
}

void end_do(Pass1& p) {
  const ConditionCode code = compile_condition(p, true, label(innermost(p), 2));
  StatementContext& c = innermost(p);
  recordCondition(p, c, code);
  c.condition = code.first;
  c.test_block = current_block(p);
  if (!code.logical && code.first) add_flow_edge(p, c.body_block, c.test_block);
  const std::uint16_t exit = exit_block_of(p, c);
  recordLoop(p, c);
  enter_block(p, exit);
  lay_out_block(p, exit);
  add_flow_edge(p, exit, c.test_block);
  for (std::size_t i = c.true_jumper_start; i < flow(p).true_jumpers.size(); ++i)
    add_flow_edge(p, c.body_block, flow(p).true_jumpers[i]);
  link_exit_jumpers(p, c, false);
  place_label(p, label(c, 1));
  pop_context(p);
}

// ---- for ----

void for_initial(Pass1& p, bool given) {
  if (given) end_expression_statement(p);
  next_for_header_part(p);
  start_block_after(p);
  StatementContext& c = push_context(p, SK_For, 6);
  conditionLabels(p, c);
  c.head_block = current_block(p);
  c.head_position = layoutPosition(p);
}

void for_test(Pass1& p, bool given) {
  if (given) {
    const ConditionCode code = compile_condition(p, false, label(innermost(p), 1));
    recordCondition(p, innermost(p), code);
  } else {
    innermost(p).condition_end = current_block(p);
  }
  next_for_header_part(p);
  StatementContext& c = innermost(p);
  c.else_or_default = given;
  FlowState& f = flow(p);
  c.continue_block = make_block(p);
  c.increment_mark = f.increments.size();
  f.increments.push_back(c.continue_block);
  enter_block(p, c.continue_block);
  place_label(p, c.label_base);
  ++f.setting_aside;
}

void for_step(Pass1& p, bool given) {
  if (given) end_expression_statement(p);
  next_for_header_part(p);
  FlowState& f = flow(p);
  --f.setting_aside;
  StatementContext& c = innermost(p);
  c.test_block = current_block(p);  // the increment's last block, until the test is built
  start_block(p);
  add_flow_edge(p, current_block(p), c.condition_end);
  startBody(p, c);
}

void end_for(Pass1& p) {
  StatementContext& c = innermost(p);
  FlowState& f = flow(p);
  add_flow_edge(p, c.continue_block, current_block(p));
  for (std::size_t i = c.increment_mark; i < f.increments.size(); ++i) f.layout.push_back(f.increments[i]);
  f.increments.resize(c.increment_mark);
  const std::uint16_t incrementEnd = c.test_block;
  const std::uint16_t bottom = make_block(p);
  enter_block(p, bottom);
  lay_out_block(p, bottom);
  add_flow_edge(p, bottom, incrementEnd);
  place_label(p, label(c, 5));
  // The bottom test reads as the loop's condition in the listing, not as its closing brace.
  TreeItem* bottomLabel = last_tree_item(p, bottom);
  if (const TreeItem* first = block_at(p, c.head_block).trees; first && bottomLabel)
    take_source_position(*bottomLabel, *first);
  closeTestedLoop(p, c, label(c, 5), bottom, c.else_or_default != 0);
}

}  // namespace yelta
