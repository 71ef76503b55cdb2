// Conditions that control statements: one compare-and-branch for a relation or for a value
// compared with 0, and jumping code for "&&", "||" and "!": one compare per elementary
// condition, each in a block of its own, every exit leading to the statement's true or
// false label. The blocks that jump to those two labels are recorded, so that the
// statement gives them their edges when it places the label.
#pragma once

#include <cstdint>

namespace yelta {

struct Pass1;
struct OperandNode;
struct TreeItem;

struct ConditionCode {
  std::uint16_t blocks = 1;       // blocks the condition occupies
  bool logical = false;           // "&&", "||" or "!" at the top
  OperandNode* first = nullptr;   // the first compare-and-branch node
  OperandNode* last = nullptr;    // the last one
};

// Pops the condition and appends its code: for a plain condition one compare and a jump to
// `target` (taken when the condition holds when jump_when_true, else when it fails); for a
// logical one the jumping code to the current true and false labels, falling through on
// true (on false when jump_when_true).
ConditionCode compile_condition(Pass1& p, bool jump_when_true, std::uint16_t target);
bool is_logical_node(const OperandNode* n);
// "&&" or "||", alone or under "!": a value only through the value form.
bool is_logical_value(const OperandNode* n);
// The value form: a logical operator used as a value becomes 0 or 1 in a new temporary,
// whose variable node replaces the top entry.
void logical_value(Pass1& p);
// The two top entries of another operator: an "&&" or "||" among them becomes its value.
void logical_operands_as_values(Pass1& p);
// Before the right operand of "&&" or "||": the statements it appends are set aside.
void start_logical_right_operand(Pass1& p);
// Takes a statement out of whichever block holds it.
void unlink_statement(Pass1& p, TreeItem* item);
// The logical operator actions ("&&" 22, "||" 23) on the two top entries; the relations
// are relational_operands.
void logical_action(Pass1& p, std::uint8_t op);

}  // namespace yelta
