// The shared statement visitor over this pass's blocks, statements and trees. Its walks
// differ from the first pass's in two points: every mode 1 walk starts by clearing the
// optimiser's first change flag, and mode 9 yields inline assembly of every operator.
#pragma once

#include "DataFlow.h"
#include "compiler/StatementVisitor.h"

namespace yorva {

struct Pass2;

struct SecondPassVisits : TreeNodeAccess {
  using Function = Pass2;
  using Node = OperandTreeNode;
  using Item = StatementItem;
  using Record = OperandValueRecord;
  static constexpr bool kMode9SkipsOperator1 = false;
  static std::uint16_t block_count(Pass2& p);
  static std::uint16_t block_at(Pass2& p, std::uint16_t position);
  static StatementItem* first_item(Pass2& p, std::uint16_t block) { return block_statements(p, block); }
  static StatementItem* next_item(StatementItem* s) { return s->next; }
  static OperandTreeNode* tree(StatementItem* s) { return s->tree; }
  static std::uint16_t number(StatementItem* s) { return s->number; }
  static OperandValueRecord* first_record(OperandTreeNode* n) { return n->value->next; }
  static OperandValueRecord* next_record(OperandValueRecord* r) { return r->next; }
  static std::uint16_t record_statement(OperandValueRecord* r) { return r->stmt; }
  static OperandTreeNode* record_tree(OperandValueRecord* r) { return r->value_kind == VK_Expression ? r->tree : nullptr; }
  static int kind(const OperandTreeNode* n) { return n->kind; }
  static int op(const OperandTreeNode* n) { return n->op; }
  static void start_operator_walk(Pass2& p);
};

using StatementVisitor = compiler::FlowVisitor<SecondPassVisits>;

inline std::uint16_t walk_function(Pass2& p, StatementVisitor& v) {
  return compiler::walk_function<SecondPassVisits>(p, v);
}

}  // namespace yorva
