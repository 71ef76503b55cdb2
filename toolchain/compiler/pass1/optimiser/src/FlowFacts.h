// The facts every optimiser pass of the first pass reads: the use count of every tree
// node, the numbered definitions, live variables and reaching definitions per block, and
// the dominator sets. They rest on the compiler's shared bit rows, walks and statement
// visitor, instantiated here with this pass's trees and blocks. Variable numbers are those
// of the function's variable table (1 up); definition bits 0 .. nvars - 1 stand for the
// values variables have from outside (at entry, after a call, after a store through a
// pointer), bit nvars + k for the k-th destination record in block and statement order.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "SemanticStack.h"
#include "compiler/BlockFlow.h"
#include "compiler/ExpressionKeys.h"
#include "compiler/FlowSets.h"
#include "compiler/StatementVisitor.h"

namespace yelta {

struct Pass1;

struct FirstPassVisits {
  using Function = Pass1;
  using Node = OperandNode;
  using Item = TreeItem;
  using Record = ValueRecord;
  static constexpr bool kMode9SkipsOperator1 = true;
  static std::uint16_t block_count(Pass1& p);
  static std::uint16_t block_at(Pass1& p, std::uint16_t position);
  static TreeItem* first_item(Pass1& p, std::uint16_t block);
  static TreeItem* next_item(TreeItem* t) { return t->next; }
  static OperandNode* tree(TreeItem* t) { return t->tree; }
  static std::uint16_t number(TreeItem* t) { return t->sequence; }
  static ValueRecord* first_record(OperandNode* n) { return n->value ? n->value->next : nullptr; }
  static ValueRecord* next_record(ValueRecord* r) { return r->next; }
  static std::uint16_t record_statement(ValueRecord* r) { return r->statement; }
  static OperandNode* record_tree(ValueRecord* r) { return r->kind == VK_Result ? r->target : nullptr; }
  static int kind(const OperandNode* n) { return n->node_class; }
  static int op(const OperandNode* n) { return n->op; }
  static OperandNode* left(OperandNode* n) { return n->left; }
  static OperandNode* right(OperandNode* n) { return n->right; }
  static bool is_operator(const OperandNode* n) { return n->node_class == NC_Operator; }
  static bool is_constant(const OperandNode* n) { return n->node_class == NC_Constant; }
  static std::uint8_t& marks(OperandNode* n) { return n->walk_marks; }
  static void start_operator_walk(Pass1&) {}
};

using StatementVisitor = compiler::FlowVisitor<FirstPassVisits>;
using OperatorWalk = compiler::TreeWalk<OperandNode, FirstPassVisits>;
using NodeWalk = compiler::TreeWalk<OperandNode, FirstPassVisits, compiler::WalkYield::Nodes>;

inline std::uint16_t walk_function(Pass1& p, StatementVisitor& v) { return compiler::walk_function<FirstPassVisits>(p, v); }

struct OptimiserState {
  explicit OptimiserState(const compiler::Memory& memory) : sets(memory) {}
  compiler::FlowSets sets;
  compiler::BlockGraph graph;
  std::uint16_t nvars = 0;
  std::uint16_t definitions = 1;                  // destination records plus one
  std::vector<OperandNode*> definition_nodes;     // by k; entry 0 is none
  std::vector<std::uint16_t> definition_vars;     // 0 for a store through a pointer
  std::vector<ValueRecord*> definition_records;   // by k
  compiler::ExpressionKeyTable keys;
  std::uint16_t cse_variables = 0;                // variables before the last common-subexpression pass
  bool changed = false;
};

// Takes a variable's earlier definitions out of a row of definitions, statement by
// statement through one block: the first time in the block every definition of the
// variable (`definitions`, its row of FS_VarDefs), after that only what can have come in
// since, its outside value and its last definition. A long block would otherwise pay for
// a whole row at every assignment.
class BlockDefinitionKills {
 public:
  void enter_block() { last_.clear(); }
  // `bit` is the definition being made; true when it is v's first in the block.
  bool kill(std::uint8_t* row, const std::uint8_t* definitions, std::size_t bytes, std::uint16_t v, std::size_t bit);

 private:
  std::unordered_map<std::uint16_t, std::size_t> last_;
};

// A statement's own destination records carry its number.
bool record_of(const ValueRecord* r, const TreeItem* item);
// A store through a pointer or into a bit field: it may change any escaping variable.
bool is_indirect_store(const OperandNode* n);
// A compiler temporary ("@" names); "@ret", the return value, is not one for these passes.
bool is_temporary_name(const char* name);
// The blocks in layout order with their edges, as the solvers read them.
void describe_flow_graph(Pass1& p);
void count_uses(Pass1& p);
// Definitions counted, sets sized and cleared, escaping variables, live variables and
// reaching definitions.
void refresh_flow_facts(Pass1& p);
// FS_Escaping and FS_Aliased for the current variables.
void mark_escaping_variables(Pass1& p);
void compute_dominator_sets(Pass1& p);
// Takes a statement out of its block's list.
void unlink_item(Pass1& p, std::uint16_t block, TreeItem* item);
// The same, for the item that `link` (the block's first link or an item's next) points at.
void unlink_item_at(Pass1& p, std::uint16_t block, TreeItem** link);
// The index 0..31 of the only set bit, -1 when none or several are set.
int single_bit_index(std::uint32_t word);

}  // namespace yelta
