// What every intermediate-level pass shares: the children-first walk over a statement's
// operator nodes, the use counts in the nodes, the numbering of definitions, and the live
// variable and reaching definition sets of the whole function. Definition numbers 0 to
// nvars - 1 are the undetermined values of the variables (at entry, after a call, after a
// store through memory); nvars + k is the k-th destination record in block, statement
// and chain order. A store through memory and a call may change every external variable.
#pragma once

#include <cstdint>
#include <vector>

#include "OperandTrees.h"
#include "compiler/BlockFlow.h"
#include "compiler/ExpressionKeys.h"
#include "compiler/FlowSets.h"
#include "compiler/TreeWalk.h"

namespace yorva {

struct Pass2;

struct TreeNodeAccess {
  static OperandTreeNode* left(OperandTreeNode* n) { return n->left; }
  static OperandTreeNode* right(OperandTreeNode* n) { return n->right; }
  static bool is_operator(const OperandTreeNode* n) { return n->kind == NK_Operator; }
  static bool is_constant(const OperandTreeNode* n) { return n->kind == NK_Constant; }
  static std::uint8_t& marks(OperandTreeNode* n) { return n->marks; }
};
using ExpressionWalk = compiler::TreeWalk<OperandTreeNode, TreeNodeAccess>;

struct DataFlowState {
  explicit DataFlowState(const compiler::Memory& memory) : sets(memory) {}
  compiler::FlowSets sets;
  compiler::BlockGraph graph;
  std::uint16_t nvars = 0;
  std::uint16_t definitions = 1;                 // D: destination records plus one
  std::vector<OperandTreeNode*> definition_nodes;  // by k, entry 0 empty
  std::vector<std::uint16_t> definition_vars;      // 0 for a store through memory
  std::vector<std::uint16_t> external_vars;        // rising; also those a store through memory may change
  std::uint8_t first_change = 0;                   // of the walk in progress
  compiler::ExpressionKeyTable keys;               // emptied twice per main-loop iteration
  std::uint32_t main_loop_iterations = 0;          // of the intermediate optimiser, over the run
};

// The statement's own destination records: those of the root's chain made by it.
bool belongs_to(const OperandValueRecord* record, const StatementItem* s);
// A tree of kind 3 (control) or above is walked as empty.
bool is_walkable(const OperandTreeNode* tree);
// Indirection or bit access: the tree reads or writes memory.
bool reads_memory(const OperandTreeNode* n);

// The statement's definitions enter a working row of reaching definitions, numbered as
// build_dataflow numbers them from `counter` on (which this advances): each variable it
// assigns loses its other definitions; a store through memory leaves every aliased
// variable undetermined.
void enter_definitions(Pass2& p, StatementItem* s, std::vector<std::uint8_t>& work, std::size_t& counter);

// The blocks of the function as the solvers see them.
void describe_block_graph(Pass2& p);
void recount_uses(Pass2& p);
void build_dataflow(Pass2& p);
void ComputeDominators(Pass2& p);

}  // namespace yorva
