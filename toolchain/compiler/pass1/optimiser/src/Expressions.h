// The first pass's expressions as the optimiser compares and tracks them: the key access
// that the shared expression keys read this pass's trees through, the candidate test of
// the common-subexpression passes, and the expression records collected over a function
// (one per expression first computed at a statement, one per point that changes what
// expressions read), in block and statement order.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "SemanticStack.h"
#include "compiler/ExpressionKeys.h"

namespace yelta {

struct Pass1;

struct FirstPassKeys {
  static bool is_operator(const OperandNode* n) { return n->node_class == NC_Operator; }
  static bool is_constant(const OperandNode* n) { return n->node_class == NC_Constant; }
  static OperandNode* left(OperandNode* n) { return n->left; }
  static OperandNode* right(OperandNode* n) { return n->right; }
  static std::uint8_t op(const OperandNode* n) { return n->op; }
  static std::uint8_t base_type(const OperandNode* n) { return value_base(*n->value); }
  static std::uint8_t& marks(OperandNode* n) { return n->walk_marks; }
  static bool keyable(const OperandNode* n);
  static void describe(const OperandNode* n, compiler::KeyBytes& bytes);
};

using ExpressionKeyer = compiler::ExpressionKeyer<OperandNode, FirstPassKeys>;

enum ExpressionRecordKind : std::uint8_t {
  ER_Expression,     // `node` computed here, keyed `expression`
  ER_KillVariable,   // `variable` assigned here (`destination` the record)
  ER_KillEscaping,   // a call or a store through a pointer: any escaping variable may change
  ER_KillAll,        // inline assembly: any variable may change
};

struct ExpressionRecord {
  ExpressionRecordKind kind;
  OperandNode* node;
  ValueRecord* destination;
  TreeItem* item;
  std::uint16_t block;
  std::uint16_t expression;
  std::uint16_t variable;
  bool candidate;
};

struct ExpressionCollection {
  // Set by the pass that asks for it: a scalar read through a pointer is a candidate too.
  bool memory_reads = false;
  std::vector<ExpressionRecord> records;
  std::vector<std::vector<std::uint16_t>> reads;  // by expression: the variables it reads
  std::vector<bool> reads_memory;                 // by expression: it reads through a pointer
  std::uint16_t count = 0;                        // expression numbers 1 .. count
};

// Operator nodes that statements of two blocks share (a loop's copied test): a rewrite in
// one block would change the other.
std::unordered_set<const OperandNode*> nodes_shared_across_blocks(Pass1& p);
struct OptimiserState;
// The expression sets sized for a collection and cleared, with the expressions that read
// each variable and those that read an escaping one.
void size_expression_sets(Pass1& p, const ExpressionCollection& c);
// W gains what a kill record makes unavailable from its block's entry on.
void note_unavailable(OptimiserState& d, const ExpressionRecord& r, std::vector<std::uint8_t>& w);
// A node that a common-subexpression pass may replace by a temporary.
bool is_expression_candidate(const OperandNode* n);
// A temporary that a node of this statement's tree gives its value is assigned before the
// statement (a branch, an argument), not after it.
bool temporary_assigned_before(const OperandNode* tree);
// `sinking`: leaf statements are recorded too.
void collect_expressions(Pass1& p, ExpressionKeyer& keyer, ExpressionCollection& c, bool sinking);
// The expressions of the whole function with fresh keys; the variable count noted.
void collect_function_expressions(Pass1& p, ExpressionCollection& c);
// A read through a pointer that a call, a store through a pointer or an assignment of a
// variable in memory may change: each such variable's row and the escaping row gain it.
void note_memory_reads(Pass1& p, const ExpressionCollection& c);
// The variables a tree reads, each shared node walked once (a tree that reads an earlier
// statement's value shares its nodes, so an unmarked walk grows exponentially).
std::vector<std::uint16_t> variables_read(OperandNode* root);
// The key of a whole tree, 0 for one with a call or a volatile value.
std::uint16_t tree_key(ExpressionKeyer& keyer, OperandNode* tree);
// The statement's only destination record when it is a plain assignment, else null.
ValueRecord* single_assignment(OperandNode* tree, const TreeItem* item);
// Two statements compute equal trees into the same variable.
bool same_statement(ExpressionKeyer& keyer, TreeItem* a, TreeItem* b);
// No operator node of the tree has another parent: the statement may move to another block.
bool tree_moves_whole(OperandNode* tree);
// What one statement reads and changes, as passes that move statements past each other
// need it. Reads are variable leaves other than the operand of an address; an argument
// statement counts as a call (it must stay with its call).
struct StatementEffects {
  std::vector<std::uint16_t> reads;
  std::vector<std::uint16_t> assigned;        // by every plain record of the statement
  std::vector<std::uint16_t> inner_assigned;  // by records below its root
  bool calls = false;
  bool stores = false;        // through a pointer or into a bit field
  bool inner_stores = false;  // by a record below the root
  bool loads = false;         // reads through a pointer
  bool touches_volatile = false;
  bool assembly = false;      // inline assembly: anything
};
StatementEffects statement_effects(TreeItem* item);
// `moved`, a plain assignment of `variable` that moves whole, may run before or after
// `other` with the same effect. `escaping`: the variable row of escaping variables (a call
// or an access through a pointer may read or change them).
bool statements_commute(const StatementEffects& moved, std::uint16_t variable, const StatementEffects& other,
                        const std::uint8_t* escaping, std::uint16_t nvars);
// A statement that a pass may move to another block as a whole: a plain assignment of a
// named variable from a tree of its own, with no call, no store and no volatile value, and
// not a load through a pointer as its whole value. Its record, or null.
const ValueRecord* movable_assignment(TreeItem* t, const StatementEffects& effects);
// A new "@T" variable for values like `v`: its number; `name` is set.
std::uint16_t new_temporary(Pass1& p, const ValueRecord& v, const char*& name);
// A new statement after (or before) `at` in its block; it takes the next statement number.
TreeItem* insert_statement(Pass1& p, std::uint16_t block, TreeItem* at, OperandNode* tree, bool before);
// Turns an operator node into a leaf of a variable.
void make_variable_leaf(Pass1& p, OperandNode* n, const char* name, std::uint16_t variable);
// A destination record of `statement` that assigns the node's value to a temporary, at
// the end of the node's chain.
ValueRecord* append_temporary_record(Pass1& p, OperandNode* n, std::uint16_t temporary, std::uint16_t statement);
// A value whose type starts with an array derivation: a variable holding it holds the
// array's address, so its type becomes a pointer.
void decay_array_type(Pass1& p, ValueRecord& v);

}  // namespace yelta
