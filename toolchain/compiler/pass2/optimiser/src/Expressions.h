// This pass's expressions as the optimiser compares and moves them: the access through
// which the shared expression keys read the operand trees, the candidate test of the
// common-subexpression passes, the events of a function's expressions in layout order
// (the shared availability helpers read them), and the edits that keep a value in a "@T"
// temporary.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "DataFlow.h"
#include "compiler/AvailableExpressions.h"

namespace yorva {

struct SecondPassKeys : TreeNodeAccess {
  static std::uint8_t op(const OperandTreeNode* n) { return n->op; }
  static std::uint8_t base_type(const OperandTreeNode* n) { return static_cast<std::uint8_t>(n->value->flags & kClassMask); }
  static bool keyable(const OperandTreeNode* n);
  static void describe(const OperandTreeNode* n, compiler::KeyBytes& bytes);
};

using ExpressionKeyer = compiler::ExpressionKeyer<OperandTreeNode, SecondPassKeys>;

// Where an event happens: the node computed (or assigning), the statement and its block.
struct ExpressionSite {
  OperandTreeNode* node;
  StatementItem* statement;
};

struct ExpressionCollection {
  std::vector<compiler::ExpressionEvent> events;
  std::vector<ExpressionSite> sites;              // by event
  std::vector<std::vector<std::uint16_t>> reads;  // by expression: the variables it reads
  std::uint16_t count = 0;                        // expression numbers 1 .. count
};

// Nothing of the function may be moved or shared: inline assembly, a switch table.
bool keeps_expressions_in_place(Pass2& p);
void collect_expressions(Pass2& p, ExpressionKeyer& keyer, ExpressionCollection& c);
// The expression rows of the solvers for the collection: sized, the variables' rows of
// their readers, and FS_ScratchMark the expressions reading an escaping variable
// (external, or a local whose address is taken).
void size_expression_sets(Pass2& p, const ExpressionCollection& c);
// A new "@T" variable as wide as the node's value.
std::uint16_t new_temporary_for(Pass2& p, const OperandTreeNode* n);
// The node reads the temporary instead of computing its value.
void make_temporary_leaf(Pass2& p, OperandTreeNode* n, std::uint16_t temporary);
// The node's value is also stored in the temporary, by a statement of its own after the
// statement (before it when that is a compare, which its jump reads the flags of).
void store_in_temporary(Pass2& p, std::uint16_t block, StatementItem* at, OperandTreeNode* n, std::uint16_t temporary);

// The key of a statement that may move to another block, equal for statements of equal
// trees and destinations; 0 when it may not move: a call or an argument, a compare, a store
// through memory, a volatile access, a node that another statement reads.
std::uint16_t movable_statement_key(ExpressionKeyer& keyer, StatementItem* s);
// The same for the statements that only move together, a direct call and the statements
// that push its arguments; 0 for any other statement or one that may not move.
std::uint16_t call_part_key(ExpressionKeyer& keyer, StatementItem* s);
bool is_call_statement(const StatementItem* s);
bool is_argument_statement(const StatementItem* s);

// What a statement reads and changes, as far as moving another statement past it goes.
struct StatementEffects {
  std::vector<std::uint16_t> reads;   // variables
  std::vector<std::uint16_t> writes;  // variables
  bool reads_memory = false;          // through a pointer or a bit, or in a call
  bool changes_memory = false;        // a store through a pointer or into a bit, a call
  bool everything = false;            // what nothing may pass
};
StatementEffects effects_of(StatementItem* s);
// By variable: external, or a local whose address is taken: memory and calls reach it.
std::vector<bool> escaping_variables(Pass2& p);
// Whether a movable statement with effects `moving` may change places with one with
// effects `other`: neither changes what the other reads or assigns.
bool may_pass(const StatementEffects& moving, const StatementEffects& other, const std::vector<bool>& escaping);
void unlink_statement(Pass2& p, std::uint16_t block, StatementItem* s);
// Puts the statement at the start of the block, after its leading label.
void insert_at_front(Pass2& p, std::uint16_t block, StatementItem* s);

// A pass that moves whole statements: `at_block` for every block in layout order (reversed
// when asked), with the keys fresh and the uses counted; the data-flow sets are rebuilt when
// it moved any (the sum of what it returns).
void move_statements_per_block(Pass2& p, bool reversed,
                               const std::function<unsigned(std::uint16_t, ExpressionKeyer&)>& at_block);

}  // namespace yorva
