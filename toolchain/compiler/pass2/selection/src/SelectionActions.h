// The actions of the instruction matcher's rules: the operand actions every rule shares
// (push, value, address), statements (labels, branches, return), assignments and the
// additive and logical operations on bytes, words and longs. Each action finds its
// operands on the value stack, one entry per right-side symbol that pushed one, leaves
// its result in the entry of the rule's first symbol and pops the rest.
#pragma once

namespace yorva {

struct Pass2;

// Runs rule n's action.
void run_rule_action(Pass2& p, unsigned rule);

// The branch of a jump condition (1-10, 11 always) to a label.
void emit_branch(Pass2& p, unsigned condition, const char* const* label_name);
// A branch instruction of this opcode to a label.
void emit_branch_instruction(Pass2& p, unsigned opcode, const char* const* label_name);
// The definition of a label, where the code stands.
void define_label(Pass2& p, const char* const* label_name);

// Thrown for an instruction whose pattern has no code selection yet: the instruction is
// counted and passed over, and selection goes on with the next one.
struct NotSelected {};
[[noreturn]] void not_selected(Pass2& p);

}  // namespace yorva
