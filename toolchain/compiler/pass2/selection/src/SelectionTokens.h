// The token producer of code selection: an instruction's operand tree walked in prefix
// order, an operator before its operands and the operands in their evaluation order. A
// value that also goes to variables of the same statement is computed once: one assign
// token per copy comes first, then the value, then each copy's destination. An operator
// whose result goes back into its own first operand yields its in-place token and no
// destination at all.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Matcher.h"

namespace yorva {

struct Pass2;
struct OperandTreeNode;
struct OperandValueRecord;
struct StatementItem;

struct WalkItem {
  OperandTreeNode* node;        // a node still to be walked
  OperandValueRecord* copy;     // or a destination still to receive a shared value
};

struct SelectionState {
  MatcherState matcher;
  std::vector<WalkItem> walk;
  const StatementItem* statement = nullptr;  // the instruction being selected
  OperandTreeNode* shared = nullptr;          // the shared value being produced, if any
  std::uint16_t pending_copies = 0;
  // What an operand's value emitted, so that an address can take it back.
  std::uint16_t undo_tail = 0;
  std::uint8_t undo_kind = 0;
  std::uint8_t undo_is_object = 0;
  std::uint16_t label_counter = 0;            // "_$M" labels of the file
  std::deque<std::string> label_texts;        // their names, for the function
  std::deque<const char*> label_names;
  std::uint32_t last_line = 0;                // the position of the last line record
  bool negative_displacement = false;
  std::uint16_t unselected = 0;               // instructions without code selection yet
  std::uint16_t temp_frame_record = 0;        // the temporaries' bytes, for the stack report
  // The call being built: the bytes its arguments pushed, and the bytes of r0-r3 that its
  // register arguments fill (bit n for rn).
  std::uint16_t pushed_bytes = 0;
  std::uint8_t argument_bytes = 0;
  // The register arguments moved so far: the instructions that moved each (after `from`,
  // up to `last`) and its register; `held` is the temporary that holds it instead once a
  // later argument's code calls a routine, which may use r0-r3.
  struct RegisterArgumentMove {
    std::uint16_t from, last;
    OperandDescriptor fixed, held;
    bool moved_aside;
  };
  std::vector<RegisterArgumentMove> register_arguments;
  // The chains of complements, logical nots and negations being recognised: per operator
  // its count and its outermost operator, and the counts of enclosing chains.
  std::uint16_t unary_counts[3] = {};
  OperandDescriptor unary_operators[3] = {};
  std::vector<std::uint16_t> chain_stack;
};

// Entry `below` places under the top of the value stack; the pass stops when there is none.
OperandDescriptor& value_entry(Pass2& p, unsigned below);
void pop_values(Pass2& p, unsigned n);
// The name of a control token's label, kept for the function.
const char* const* label_name_of(Pass2& p, const OperandDescriptor& control);
// A new "_$M" label of code selection.
const char* const* new_selection_label(Pass2& p);
// The number of the next "_$M" label of the file: one counter for every pass that makes
// them, so that no two share a name. F1003 once it would wrap.
std::uint16_t next_generated_label_number(Pass2& p);

// Starts the walk of the statement's tree.
void start_selection(Pass2& p, const StatementItem& statement);
// The producer the matcher calls: the next token and its descriptor.
void next_selection_token(Pass2& p, MatcherState& m);
// Decides whether an operator's result goes back into its first operand; may exchange
// the operands of a commutative operator so that it does.
bool is_in_place_operation(Pass2& p, OperandTreeNode* n);
// Token 22 and the descriptor of a variable.
void make_variable_operand(Pass2& p, OperandDescriptor& d, std::uint16_t var, OperandValueRecord* record);

}  // namespace yorva
