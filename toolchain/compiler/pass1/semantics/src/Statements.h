// The statements of a function body as blocks and jumps: labels and goto, if and else,
// the three loops, break and continue, return, and the function's exit. Each action runs
// at a fixed point of its statement's grammar rule.
#pragma once

#include <cstdint>

namespace yelta {

struct Pass1;
struct StatementContext;
struct OperandNode;

// Opens a row of the open statements; the 33rd is F4002.
StatementContext& push_context(Pass1& p, std::uint16_t kind, std::uint16_t labels);
// Closes the innermost row and restores the enclosing condition labels.
void pop_context(Pass1& p);
StatementContext* find_context(Pass1& p, std::uint16_t low, std::uint16_t high);
// The exit block of a row, made on first use.
std::uint16_t exit_block_of(Pass1& p, StatementContext& c);
// Edges from the blocks that jumped to the row's true (or false) label since it opened.
void link_exit_jumpers(Pass1& p, StatementContext& c, bool true_jumpers);

void label_statement(Pass1& p);
void goto_statement(Pass1& p);
void if_condition(Pass1& p);
void else_part(Pass1& p);
void end_if(Pass1& p);
void while_keyword(Pass1& p);
void while_condition(Pass1& p);
void end_while(Pass1& p);
void do_keyword(Pass1& p);
void do_while_keyword(Pass1& p);
void end_do(Pass1& p);
void for_initial(Pass1& p, bool given);
void for_test(Pass1& p, bool given);
void for_step(Pass1& p, bool given);
void end_for(Pass1& p);
void break_statement(Pass1& p);
void continue_statement(Pass1& p);
void return_statement(Pass1& p, bool with_value);
// A copy of a statement's tree with the destination records of statement `from`, which the
// copy carries as statement `to` (expressions stored through copied too); a child that
// several parents share is copied once.
OperandNode* copy_statement_tree(Pass1& p, OperandNode* tree, std::uint16_t from, std::uint16_t to);
// Before the closing brace's line: the return label; after it, the return itself.
void end_function_body(Pass1& p);
void append_function_return(Pass1& p);

}  // namespace yelta
