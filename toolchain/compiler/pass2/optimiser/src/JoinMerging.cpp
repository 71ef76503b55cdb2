// Merging at joins: statements that every predecessor of a join block ends with, equal in
// tree and destinations, run once at the start of the join instead. Only whole statements
// of the predecessors themselves move: no node of them is read by another statement, no
// call (nor its arguments), no store through memory and no volatile access.
#include <vector>

#include "Expressions.h"
#include "OptimiserSteps.h"
#include "Pass2.h"
#include "TreeEdits.h"

namespace yorva {

namespace {

constexpr std::size_t kJoinLimit = 1023;

bool isJoin(const compiler::BlockGraph& g, std::uint16_t b) {
  const std::vector<std::uint16_t>& preds = g.predecessors[b];
  if (preds.size() < 2 || preds.size() >= kJoinLimit) return false;
  for (std::uint16_t pr : preds)
    if (pr == b || g.successors[pr].size() != 1 || g.successors[pr][0] != b) return false;
  return true;
}

// The last statement of the block, past its closing jump; null when none or when it is
// another control statement.
StatementItem* trailingStatement(Pass2& p, std::uint16_t block) {
  StatementItem* last = nullptr;
  for (StatementItem* s = block_statements(p, block); s; s = s->next)
    if (s->tree && !(s->tree->kind == NK_Control && s->tree->op == CO_Jump)) last = s;
  return last && is_walkable(last->tree) ? last : nullptr;
}

bool movableOperator(const OperandTreeNode* n) {
  return n->op != TO_Call && n->op != TO_Argument && n->op != TO_Return && n->op != TO_UsesEverything &&
         n->op != TO_Compare;
}

// The key of a statement that may move: its tree's and its variable destinations'; 0 when
// it may not.
std::uint16_t statementKey(ExpressionKeyer& keyer, StatementItem* s) {
  OperandTreeNode* t = s->tree;
  compiler::KeyBytes bytes;
  std::uint16_t destinations = 0;
  for (const OperandValueRecord* r = t->value->next; r; r = r->next) {
    if (!belongs_to(r, s)) continue;
    if (r->value_kind != VK_Name || !r->var || (r->flags & kVolatileBit)) return 0;
    ++destinations;
    for (std::uint32_t w : {std::uint32_t{r->var}, r->flags & (kClassMask | kUnsignedBit), std::uint32_t{r->width}})
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((w >> (8 * i)) & 0xFF));
  }
  if (!destinations || t->uses != destinations || is_volatile_node(t)) return 0;
  if (t->kind == NK_Operator) {
    if (!movableOperator(t)) return 0;
    ExpressionWalk walk(0x04);
    walk.begin(t);
    bool whole = true;
    while (OperandTreeNode* n = walk.next()) {
      if (!movableOperator(n) || is_volatile_node(n) || reads_memory(n)) whole = false;
      for (OperandTreeNode* o : {n->left, n->right})
        if (o && (o->uses != 1 || o->value->next || is_volatile_node(o))) whole = false;
    }
    if (!whole) return 0;
  }
  const std::uint16_t tree = keyer.key_tree(t);
  if (!tree) return 0;
  bytes.push_back(static_cast<char>(tree & 0xFF));
  bytes.push_back(static_cast<char>(tree >> 8));
  compiler::ExpressionKey* k = keyer.table().intern(bytes);
  return k ? k->number : 0;
}

void unlinkStatement(Pass2& p, std::uint16_t block, StatementItem* s) {
  StatementItem* previous = nullptr;
  for (StatementItem* i = block_statements(p, block); i && i != s; i = i->next) previous = i;
  if (previous) previous->next = s->next;
  else set_block_statements(p, block, s->next);
}

// Puts the statement at the start of the block, after its leading label.
void insertAtFront(Pass2& p, std::uint16_t block, StatementItem* s) {
  StatementItem* label = nullptr;
  for (StatementItem* i = block_statements(p, block); i && (!i->tree || is_label(i->tree)); i = i->next) label = i;
  if (label) {
    s->next = label->next;
    label->next = s;
  } else {
    s->next = block_statements(p, block);
    set_block_statements(p, block, s);
  }
}

unsigned mergeJoin(Pass2& p, std::uint16_t block, ExpressionKeyer& keyer) {
  const std::vector<std::uint16_t> preds = p.dataflow.graph.predecessors[block];
  unsigned moved = 0;
  for (;;) {
    std::vector<StatementItem*> last(preds.size());
    std::uint16_t key = 0;
    for (std::size_t i = 0; i < preds.size(); ++i) {
      last[i] = trailingStatement(p, preds[i]);
      const std::uint16_t k = last[i] ? statementKey(keyer, last[i]) : 0;
      if (!k || (i && k != key)) return moved;
      key = k;
    }
    for (std::size_t i = 0; i < preds.size(); ++i) unlinkStatement(p, preds[i], last[i]);
    insertAtFront(p, block, last[0]);
    ++moved;
  }
}

}  // namespace

void merge_join_statements(Pass2& p) {
  if (keeps_expressions_in_place(p)) return;
  recount_uses(p);
  describe_block_graph(p);
  p.dataflow.keys.reset();
  ExpressionKeyer keyer(p.dataflow.keys);
  unsigned moved = 0;
  for (std::uint16_t b : std::vector<std::uint16_t>(p.dataflow.graph.order))
    if (isJoin(p.dataflow.graph, b)) moved += mergeJoin(p, b, keyer);
  if (moved) build_dataflow(p);
}

}  // namespace yorva
