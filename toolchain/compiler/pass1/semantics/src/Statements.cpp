/*
 * Turns labels, gotos, ifs, breaks, continues and returns into basic blocks, jump trees and flow
 * edges. Each open if, loop or switch has a row in FlowState::contexts; the condition or head
 * action pushes it, inner statements look it up, and the closing action pops it, so these calls
 * must nest as the statements do. A block number of 0 means that no block has been made yet. Jumps
 * are appended and their edges added while the jumping block is still current, before the next
 * block is started. All returns meet in one exit block, where end_function_body also checks for
 * missing values.
 */
#include "Statements.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>

#include "Assignment.h"
#include "Conditions.h"
#include "Conversions.h"
#include "Diag.h"
#include "Flow.h"
#include "Functions.h"
#include "Identifiers.h"
#include "NameHash.h"
#include "Parser.h"
#include "ObjectOperators.h"
#include "Pass1.h"
#include "SemanticStack.h"
#include "Semantics.h"
#include "SymbolRecord.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

FlowState& flow(Pass1& p) { return p.semantics.flow; }

constexpr std::size_t kOpenStatementLimit = 32;

// Finds or creates the record of a label. An existing record is left untouched, so known is false
// only for the call that creates it, and that caller must then fill in the label number and the
// block.
CLabel& labelNamed(Pass1& p, const std::string& name, bool& known) {
  auto key = std::make_pair(static_cast<std::uint16_t>(hash_name(name) & 0xFF), name);
  auto [it, added] = flow(p).labels.try_emplace(key);
  known = !added;
  return it->second;
}

// At the line of the statement's last token: the scanner is at the next one already.
void errorAtStatement(Pass1& p, ErrorMessage row, MessageArgs args = {}) {
  const SavedLine at(p, last_shifted(p).line);
  report_error(p, row, args);
}

void warningAtStatement(Pass1& p, WarningMessage row, MessageArgs args = {}) {
  report_warning_at_saved_line(p, row, last_shifted(p).line, args);
}

// A descriptor of 3 bytes is the function level alone, so the base class is the result itself. A
// function returning void * has a longer descriptor and does return a value, although its base is
// void.
bool returnsValue(const SymbolRecord& f) { return !(f.descriptor_length == 3 && base_class_of(f) == BC_Void); }

// The function's return variable, typed as its result.
SemanticEntry returnVariable(Pass1& p) {
  // Loads the function as an operand, then strips the 3 descriptor bytes of the function level,
  // which leaves the type of the result. A function returning int ends with length 0, one
  // returning a pointer keeps the pointer's bytes.
  SymbolRecord& f = *p.functions.symbol;
  SemanticEntry e;
  load_symbol_operand(p, f, e);
  e.symbol = nullptr;
  e.name = "@ret";
  e.descriptor = f.descriptor + 3;
  e.descriptor_length = static_cast<std::uint16_t>(f.descriptor_length - 3);
  if (e.descriptor_length) e.flags |= EF_Unsigned;
  // The qualifiers and storage class belong to the declaration, not to this variable, which the
  // return has to be able to store into.
  e.flags &= ~(EF_Const | EF_Volatile | (3u << EF_StorageShift));
  e.lvalue = 1;
  find_variable_node(p, e);
  // find_variable_node leaves its result in current_node and current_value, so both are read
  // before another node builder can replace them.
  e.node = p.semantics.current_node;
  e.value = p.semantics.current_value;
  e.value->variable = variable_number(p, e.name, entry_size(p, e), VT_Temporary);
  return e;
}

// A double, structure or union result is stored through the hidden result address, the
// first argument: the object it points at.
SemanticEntry hiddenResultObject(Pass1& p) {
  // Builds a pointer to the result type by putting 2 bytes, a near pointer level, before the
  // result's descriptor, then pushes it and applies an indirection. A structure with descriptor
  // length 0 gives a pointer descriptor of length 2. The popped entry is the object itself, ready
  // to be the target of an assignment.
  SemanticEntry result = returnVariable(p);
  SemanticEntry e = result;
  e.name = "a$0 0";
  auto* d = reinterpret_cast<std::uint8_t*>(string_space(p, result.descriptor_length + 2u));
  d[0] = DV_Pointer;
  d[1] = Q_Near;
  if (result.descriptor_length) std::memcpy(d + 2, result.descriptor, result.descriptor_length);
  e.descriptor = d;
  e.descriptor_length = static_cast<std::uint16_t>(result.descriptor_length + 2);
  // The caller passes the address of an automatic of its own, a near address in every model
  // (marked so only where the default is far).
  e.flags = (e.flags & ~(OPF_Far | OPF_Huge)) | EF_Unsigned;
  if (p.options.data_pointer_size == 3) e.flags |= OPF_Near;
  e.lvalue = 1;
  find_variable_node(p, e);
  e.node = p.semantics.current_node;
  e.value = p.semantics.current_value;
  e.value->variable = variable_number(p, e.name, 2, VT_Automatic);
  push_operand(p, e);
  indirect_operand(p);
  return pop_operand(p);
}

// Warns when the returned tree is directly the address of a variable whose internal name begins
// with 'l' or 'a'. Only the root of the tree is examined: an address deeper in an expression is
// not looked for.
void warnAutoAddress(Pass1& p, const SemanticEntry& value) {
  const OperandNode* n = value.node;
  if (!n || n->node_class != NC_Operator || n->op != OP_Address || !n->left || n->left->node_class != NC_Variable) return;
  const ValueRecord& v = *n->left->value;
  const char* name = v.symbol ? internal_name(*v.symbol) : v.name;
  if (name && (name[0] == 'l' || name[0] == 'a') && v.symbol) report_warning(p, W5037, {v.symbol->name});
}

// Consumes the operand on top of the stack and stores it as the function's result. In a function
// without a result the value is dropped, and E5037 is given unless the expression was already
// reported as erroneous.
void assignReturnValue(Pass1& p) {
  SymbolRecord& f = *p.functions.symbol;
  SemanticEntry& value = top_operand(p);
  if (!returnsValue(f)) {
    if (!(value.flags & EF_Error)) errorAtStatement(p, E5037);
    pop_operand(p);
    return;
  }
  if (is_logical_value(value.node)) logical_value(p);
  // The top is read again here because logical_value may have replaced the operand that the
  // reference was taken for.
  warnAutoAddress(p, top_operand(p));
  const SemanticEntry v = pop_operand(p);
  const bool inMemory = returns_in_memory(p, &f);
  // The value was popped first so that the target can go beneath it: the assignment takes its
  // destination from below the value.
  const SemanticEntry target = inMemory ? hiddenResultObject(p) : returnVariable(p);
  push_operand(p, target);
  push_operand(p, v);
  // A plain value takes the result's type as a passed value does.
  if (!target.descriptor_length && !v.descriptor_length && !(v.flags & EF_Error) && entry_base(target) < BT_Struct &&
      entry_base(v) < BT_Struct && entry_base(v) != BT_Void)
    convert_for_passing(p, entry_base(target), true);
  // The text names the operator in a type message, so it must go back to "=" at once, or later
  // assignments would be reported as returns.
  p.semantics.assignment_text = "return";
  assign_operands(p);
  p.semantics.assignment_text = "=";
  // Drops the assignment's result. The count is tested first because it is unsigned, and
  // subtracting 1 from an empty stack would wrap.
  cut_operands(p, operand_count(p) >= 1 ? operand_count(p) - 1 : 0);
}

// Statements of a block share nodes (8,000 `x = 1` share the constant and its records):
// each node's chain is read once.
bool assignsReturnValue(Pass1& p, std::uint16_t block) {
  std::unordered_set<const OperandNode*> seen;
  for (TreeItem* t = block_at(p, block).trees; t; t = t->next) {
    if (!seen.insert(t->tree).second) continue;
    for (const ValueRecord* v = t->tree->value; v; v = v->next)
      if (v->name && std::strcmp(v->name, "@ret") == 0) return true;
  }
  return false;
}

// A return with a value whose expression could not be compiled still returns one.
bool valuedReturn(Pass1& p, std::uint16_t block) {
  const std::vector<std::uint16_t>& v = flow(p).valued_returns;
  return std::find(v.begin(), v.end(), block) != v.end();
}

// The jump's line is where the return statement stands. A block with no such jump reaches the exit
// by running off the end of the body.
const TreeItem* jumpToReturn(Pass1& p, std::uint16_t block) {
  for (TreeItem* t = block_at(p, block).trees; t; t = t->next)
    if (t->tree->node_class == NC_Control && t->tree->op == CC_Jump && t->tree->uses == flow(p).return_label) return t;
  return nullptr;
}

// Examines the reachable predecessors of the exit block. In `int f(int a) { if (a) return; return
// 1; }` the first return's block has a jump but no value and gets W4022 at its own line, while the
// second assigns the result and passes. A block that falls off the end gets W4023 at the body's
// end. Functions without a result and main are exempt.
void checkMissingReturn(Pass1& p, std::uint16_t exit) {
  const SymbolRecord& f = *p.functions.symbol;
  // After a syntax error the blocks say little of where control goes.
  if (!returnsValue(f) || std::strcmp(f.name, "main") == 0 || p.diag.syntax_error_seen) return;
  const std::uint16_t mark = mark_reached_blocks(p);
  std::vector<std::uint16_t> reaching;
  for (std::uint16_t b : block_at(p, exit).predecessors)
    if (block_at(p, b).walk_mark == mark) reaching.push_back(b);
  if (reaching.size() == 1 && !block_at(p, reaching[0]).trees) return warningAtStatement(p, W4023, {f.name});
  for (std::uint16_t b : reaching) {
    if (assignsReturnValue(p, b) || valuedReturn(p, b)) continue;
    if (const TreeItem* jump = jumpToReturn(p, b)) report_warning_at_saved_line(p, W4022, jump->line, {f.name});
    else warningAtStatement(p, W4023, {f.name});
  }
}

}  // namespace

// Reserves consecutive labels and records the enclosing condition labels and the lengths of both
// jumper lists, so that pop_context can restore them. What each label means depends on the kind:
// an if uses the base for false and the next for true, while a switch uses them for dispatch, end
// and default. For loops and switches base + 1 is where break goes.
StatementContext& push_context(Pass1& p, std::uint16_t kind, std::uint16_t labels) {
  FlowState& f = flow(p);
  if (f.contexts.size() >= kOpenStatementLimit) report_fatal(p, F4002);
  StatementContext c;
  c.kind = kind;
  c.label_base = reserve_labels(p, labels);
  c.saved_true_label = f.true_label;
  c.saved_false_label = f.false_label;
  c.true_jumper_start = f.true_jumpers.size();
  c.false_jumper_start = f.false_jumpers.size();
  f.contexts.push_back(c);
  return f.contexts.back();
}

void pop_context(Pass1& p) {
  FlowState& f = flow(p);
  const StatementContext& c = f.contexts.back();
  f.true_label = c.saved_true_label;
  f.false_label = c.saved_false_label;
  // The lists may already have been cut below the recorded start. The minimum makes resize shrink
  // only; otherwise it would append entries of block 0.
  f.true_jumpers.resize(std::min(f.true_jumpers.size(), c.true_jumper_start));
  f.false_jumpers.resize(std::min(f.false_jumpers.size(), c.false_jumper_start));
  f.contexts.pop_back();
}

// Searches from the innermost row outwards for a kind strictly between the bounds, and so relies
// on the numeric order of the kinds. A break passes SK_If as the low bound and skips ifs; a
// continue passes SK_Switch, so inside a switch it reaches the loop around it.
StatementContext* find_context(Pass1& p, std::uint16_t low, std::uint16_t high) {
  FlowState& f = flow(p);
  for (auto it = f.contexts.rbegin(); it != f.contexts.rend(); ++it)
    if (it->kind > low && it->kind < high) return &*it;
  return nullptr;
}

std::uint16_t exit_block_of(Pass1& p, StatementContext& c) {
  if (!c.exit_block) c.exit_block = make_block(p);
  return c.exit_block;
}

// Links the jumpers to the current block, so the caller must have entered the target block first.
// Only those recorded since the row opened are taken, and they are removed afterwards: earlier
// ones belong to enclosing conditions.
void link_exit_jumpers(Pass1& p, StatementContext& c, bool trueJumpers) {
  FlowState& f = flow(p);
  std::vector<std::uint16_t>& jumpers = trueJumpers ? f.true_jumpers : f.false_jumpers;
  const std::size_t start = trueJumpers ? c.true_jumper_start : c.false_jumper_start;
  for (std::size_t i = start; i < jumpers.size(); ++i) add_flow_edge(p, current_block(p), jumpers[i]);
  if (jumpers.size() > start) jumpers.resize(start);
}

// ---- Labels and goto ----

void label_statement(Pass1& p) {
  // A label that an earlier goto named already has a number and a block, and that block is entered
  // so that the goto's edge leads here. A label seen for the first time gets a new block and
  // number. A second definition is reported, then continues in a new block under the old label
  // number.
  const std::string name = rule_token(p, 1).text;
  const std::uint16_t previous = current_block(p);
  bool known = false;
  CLabel& l = labelNamed(p, name, known);
  if (known && l.defined) report_error(p, E6002, {name});
  if (known && !l.defined) {
    enter_block(p, l.block);
  } else {
    new_block(p);
    l.block = current_block(p);
    if (!known) l.label = new_label(p);
  }
  l.defined = true;
  if (previous) add_flow_edge(p, l.block, previous);
  // Taken before the block is laid out, so it is the block's own index in the layout, from which a
  // later backward goto measures its loop.
  l.position = static_cast<std::uint16_t>(flow(p).layout.size());
  lay_out_block(p, l.block);
  place_label(p, l.label);
}

void goto_statement(Pass1& p) {
  const std::string name = rule_token(p, 2).text;
  bool known = false;
  CLabel& l = labelNamed(p, name, known);
  // A forward goto makes the block but does not lay it out; label_statement does that where the
  // label stands.
  if (!known) {
    l.label = new_label(p);
    l.block = make_block(p);
  } else if (l.defined) {
    // A jump back to a defined label forms a loop from the label's block to the end of the layout
    // so far. With the label at position 3 and 7 blocks laid out, the loop has 4 blocks, positions
    // 3 to 6.
    LoopRecord loop;
    loop.first_position = l.position;
    loop.block_count = static_cast<std::uint16_t>(flow(p).layout.size() - l.position);
    if (!flow(p).contexts.empty()) {  // the statement the goto stands in, as the loop optimiser reads it
      const StatementContext& c = flow(p).contexts.back();
      loop.head_position = c.head_position;
      loop.tail_position = c.tail_position;
      loop.condition_blocks = c.condition_blocks;
    }
    flow(p).loops.push_back(loop);
  }
  l.used = true;
  append_jump(p, CC_Jump, l.label);
  add_flow_edge(p, l.block, current_block(p));
  start_block(p);
}

// The labels stay until the next function: the debug directives name them.
void check_labels(Pass1& p, int report) {
  FlowState& f = flow(p);
  if (report) {
    for (const auto& [key, l] : f.labels) {
      if (l.used && !l.defined) errorAtStatement(p, E6005, {key.second});
      else if (!l.used) warningAtStatement(p, W6002, {key.second});
    }
  }
}

// ---- if and else ----

void if_condition(Pass1& p) {
  // Opens the if: label_base is where a false condition goes, label_base + 1 where a true one
  // goes. The then part follows the condition directly, so the true label is placed only if part
  // of the condition jumped to it.
  StatementContext& c = push_context(p, SK_If, 2);
  FlowState& f = flow(p);
  f.false_label = c.label_base;
  f.true_label = static_cast<std::uint16_t>(c.label_base + 1);
  const ConditionCode code = compile_condition(p, false, c.label_base);
  StatementContext& row = f.contexts.back();
  row.condition_blocks = code.blocks;
  // Kept because the false path leaves from this block, and its edge can be added only when
  // else_part or end_if opens the block it leads to.
  row.condition_end = current_block(p);
  start_block_after(p);
  if (f.true_jumpers.size() > row.true_jumper_start) {
    link_exit_jumpers(p, row, true);
    place_label(p, f.true_label);
  }
}

// Ends the then part with a jump over the else part, then opens the else block as the target of
// the false condition.
void else_part(Pass1& p) {
  StatementContext& c = flow(p).contexts.back();
  const std::uint16_t end = new_label(p);
  append_jump(p, CC_Jump, end);
  c.body_block = current_block(p);  // where the then part ended
  start_block(p);
  add_flow_edge(p, current_block(p), c.condition_end);
  place_label(p, c.label_base);
  link_condition_jumpers(p, flow(p).false_jumpers, c.false_jumper_start, c.condition_end);
  // From here the row's base is the end label instead of the false label, so end_if can place
  // label_base with or without an else.
  c.label_base = end;
  c.else_or_default = 1;
}

// Opens the block after the if and joins two paths there. With an else they are the ends of the
// then and else parts; without one they are the false condition and the end of the then part. In
// the first case else_part has already linked the false jumpers.
void end_if(Pass1& p) {
  StatementContext& c = flow(p).contexts.back();
  const std::uint16_t partEnd = current_block(p);
  start_block(p);
  if (c.else_or_default) {
    add_flow_edge(p, current_block(p), c.body_block);
  } else {
    add_flow_edge(p, current_block(p), c.condition_end);
    link_condition_jumpers(p, flow(p).false_jumpers, c.false_jumper_start, c.condition_end);
  }
  add_flow_edge(p, current_block(p), partEnd);
  place_label(p, c.label_base);
  pop_context(p);
}

// ---- break and continue ----

void break_statement(Pass1& p) {
  StatementContext* c = find_context(p, SK_If, SK_For + 1);
  if (!c) return errorAtStatement(p, E6000);
  append_jump(p, CC_Jump, static_cast<std::uint16_t>(c->label_base + 1));
  add_flow_edge(p, exit_block_of(p, *c), current_block(p));
  start_block(p);
}

void continue_statement(Pass1& p) {
  StatementContext* c = find_context(p, SK_Switch, SK_For + 1);
  if (!c) return errorAtStatement(p, E6001);
  // The block is made by the first continue, and further ones in the same loop share it.
  if (!c->continue_block) c->continue_block = make_block(p);
  append_jump(p, CC_Jump, c->label_base);
  add_flow_edge(p, c->continue_block, current_block(p));
  start_block(p);
}

// ---- return and the function's exit ----

void return_statement(Pass1& p, bool withValue) {
  // The value is stored before pending increments run, so `return x++` returns the old x. The
  // block is recorded only after both, because it must be the one that jumps to the exit:
  // checkMissingReturn looks up the exit's predecessors in this list.
  FlowState& f = flow(p);
  if (withValue) {
    assignReturnValue(p);
    run_pending_increments(p);
    f.valued_returns.push_back(current_block(p));
  }
  if (!f.exit_block) f.exit_block = make_block(p);
  append_jump(p, CC_Jump, f.return_label);
  add_flow_edge(p, f.exit_block, current_block(p));
  start_block(p);
}

// Enters the shared exit block, which is made here if the body had no return. The edge from the
// last block must be added before checkMissingReturn runs, since that edge is how control running
// off the end is noticed.
void end_function_body(Pass1& p) {
  FlowState& f = flow(p);
  if (!f.exit_block) f.exit_block = make_block(p);
  const std::uint16_t last = current_block(p);
  enter_block(p, f.exit_block);
  if (last) add_flow_edge(p, f.exit_block, last);
  lay_out_block(p, f.exit_block);
  place_label(p, f.return_label);
  // The closing brace's own line record follows the return label.
  last_tree_item(p, f.exit_block)->line = 0;
  checkMissingReturn(p, f.exit_block);
}

void append_function_return(Pass1& p) {
  OperandNode* n = new_operand_node(p);
  n->node_class = NC_Control;
  n->op = CC_Return;
  append_tree(p, n);
  last_tree_item(p, current_block(p))->line = 0;
}

}  // namespace yelta
