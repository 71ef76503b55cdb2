// The semantics of expressions and statements, and their intermediate code: what the front
// end calls of them. The operations are named here; until their own module is built most
// are thin stubs that do nothing, and the state holds only what the front end sets.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ConstObjects.h"
#include "Flow.h"
#include "ForHeaderColumns.h"
#include "Initializers.h"
#include "InlineExpansion.h"
#include "MessageTable.h"
#include "NameHash.h"
#include "OperatorCodegen.h"
#include "SemanticStack.h"
#include "StringLiterals.h"

namespace yelta {

struct Pass1;
struct SymbolRecord;

// A post-increment deferred to the end of its expression (or the next read of its variable).
struct PendingIncrement {
  const SymbolRecord* symbol;
  bool decrement;
};

// An object copied into a temporary before a call because a pending increment was about to
// change its address: the temporary's name, the object's node and the statement storing it.
struct SavedValue {
  const char* name;
  OperandNode* node;
  TreeItem* item;
};

// A call whose arguments are being read: where they begin on the stack, and the argument
// bytes of the enclosing call.
struct CallFrame {
  std::size_t first;
  std::uint16_t bytes;
};

struct SemanticState {
  SemanticStack stack;
  OperandCacheState cache;
  // The function's own cache, set aside while a static object inside it is initialised
  // (begin_initializer to end_initializer).
  OperandCacheState function_cache;
  bool function_cache_set_aside = false;
  std::array<std::uint32_t, 4> function_pool_marks{};  // the tree pools' counts then
  OperandNode* current_node = nullptr;     // the result of every node builder
  ValueRecord* current_value = nullptr;
  const char* last_result_name = nullptr;
  std::uint32_t result_counter = 0;        // of the "$T" names
  std::uint32_t temporary_counter = 0;     // of the "@T" names, per source file
  std::uint16_t statement_number = 0;
  // The function's variables by name, the first of each name (variable_number); it covers
  // the numbers up to `variables_indexed`, as other passes add variables too.
  std::unordered_map<std::string_view, std::uint16_t> variable_index;
  std::uint16_t variables_indexed = 0;
  // The end of the destination chain an assignment last appended to (build_assignment),
  // with the node and the chain's first record it was found for.
  OperandNode* chain_node = nullptr;
  ValueRecord* chain_head = nullptr;
  ValueRecord* chain_tail = nullptr;
  std::uint16_t previous_line = 0;
  ForHeaderState for_header;               // the spans of a "for" header being read
  TreeItem** tree_tail = nullptr;          // the current block's next tree goes here
  std::uint16_t unevaluated_depth = 0;     // inside sizeof
  bool side_effect_seen = false;
  // Set by folding the difference of two constant pointers, for the scaling that follows.
  bool pointer_difference = false;
  std::uint16_t difference_element = 0;
  bool comparison_reported = false;
  bool sizeof_reported = false;            // W5035 was given inside this sizeof        // W5034 was given for the comparison being built
  CodegenState codegen;
  FlowState flow;
  const char* assignment_text = "=";      // names the operator in E5026: "=" or "return"
  std::string pending_literal;             // the pieces of a string literal so far
  std::vector<StringLiteral> literals;     // of the source file
  InlineState inlines;
  std::uint16_t ir_insertion = 0;       // where appended instructions go
  InitializerWalk initializer;          // the initialiser being read
  ConstObjectState const_objects;       // captured values of const objects
  std::vector<PendingIncrement> pending_increments;
  std::vector<CallFrame> calls;
  std::vector<SavedValue> saved_values;  // of the statement
  // A pending increment was carried out before a call while an object read through the
  // variable waited below it; cleared at the statement's end.
  bool store_conflict = false;
  std::uint16_t argument_bytes = 0;     // pushed for the call being built
};

void build_call(Pass1& p);
void check_labels(Pass1& p, int report);
void check_missing_return(Pass1& p);
void complete_operand_value(Pass1& p, std::uint16_t stack_index);
void emit_label_node(Pass1& p, std::uint16_t label, int operation);
void error_production_action(Pass1& p);
void flush_pending_asm_statements(Pass1& p);
void report_type_error(Pass1& p, ErrorMessage row, std::string_view text);
int returns_in_memory(Pass1& p, const SymbolRecord* symbol);
std::uint16_t semantic_stack_top(const Pass1& p);
void start_basic_block(Pass1& p);
void start_function_flow(Pass1& p);

}  // namespace yelta
