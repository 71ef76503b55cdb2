/*
 * Builds the flow graph of a function in p.semantics.flow and answers questions about it. Blocks
 * are named by their index in the deque, and index 0 stands for no block. Trees are appended
 * through the shared p.semantics.tree_tail, so the current block changes only through enter_block,
 * which stores the old block's tail and loads the new one's. Creating a block, making it current,
 * laying it out and joining it by an edge are separate steps, which start_block and
 * start_block_after combine.
 */
#include "Flow.h"

#include <algorithm>

#include "Diag.h"
#include "Options.h"
#include "Parser.h"
#include "Pass1.h"
#include "SemanticStack.h"
#include "Semantics.h"

namespace yelta {

namespace {

FlowState& flow(Pass1& p) { return p.semantics.flow; }

// The tree list of the block that stops being current keeps where it ended.
void leaveBlock(Pass1& p) {
  FlowState& f = flow(p);
  if (f.current) f.blocks[f.current].tail = p.semantics.tree_tail;
}

}  // namespace

BasicBlock& block_at(Pass1& p, std::uint16_t block) { return flow(p).blocks[block]; }

std::uint16_t current_block(const Pass1& p) { return p.semantics.flow.current; }

void enter_block(Pass1& p, std::uint16_t block) {
  // The old tail must be saved while current still names the old block. A block entered again then
  // goes on growing at its end.
  leaveBlock(p);
  clear_operand_cache(p);
  flow(p).current = block;
  p.semantics.tree_tail = flow(p).blocks[block].tail;
}

std::uint16_t make_block(Pass1& p) {
  FlowState& f = flow(p);
  // The first call adds an unused block 0, so that real indices start at 1. The size test below
  // keeps the highest index at 0xFFFE.
  if (f.blocks.empty()) f.blocks.emplace_back();
  if (f.blocks.size() >= 0xFFFF) report_fatal(p, F1003);
  f.blocks.emplace_back();
  return static_cast<std::uint16_t>(f.blocks.size() - 1);
}

std::uint16_t new_block(Pass1& p) {
  const std::uint16_t block = make_block(p);
  enter_block(p, block);
  return block;
}

void lay_out_block(Pass1& p, std::uint16_t block) {
  FlowState& f = flow(p);
  (f.setting_aside ? f.increments : f.layout).push_back(block);
}

std::uint16_t start_block(Pass1& p) {
  const std::uint16_t block = new_block(p);
  lay_out_block(p, block);
  return block;
}

std::uint16_t start_block_after(Pass1& p) {
  // Read before start_block replaces the current block. Without a previous block no edge is added.
  const std::uint16_t previous = current_block(p);
  const std::uint16_t block = start_block(p);
  if (previous) add_flow_edge(p, block, previous);
  return block;
}

void add_flow_edge(Pass1& p, std::uint16_t target, std::uint16_t source) {
  BasicBlock& s = block_at(p, source);
  // Slot 0 is filled first and later targets go to slot 1; the further targets of a switch are
  // kept in its JumpTable.
  if (!s.successor[0]) s.successor[0] = target;
  else s.successor[1] = target;
  block_at(p, target).predecessors.push_back(source);
}

void link_condition_jumpers(Pass1& p, std::vector<std::uint16_t>& jumpers, std::size_t start,
                            std::uint16_t condition_end) {
  // With jumpers {4, 7, 9}, start 1 and condition_end 9, only block 7 gets an edge to the current
  // block and the list shrinks to {4}, the entries of an enclosing condition.
  for (std::size_t i = start; i < jumpers.size(); ++i)
    if (jumpers[i] != condition_end) add_flow_edge(p, current_block(p), jumpers[i]);
  if (jumpers.size() > start) jumpers.resize(start);
}

std::uint16_t new_label(Pass1& p) { return reserve_labels(p, 1); }

std::uint16_t reserve_labels(Pass1& p, std::uint16_t n) {
  FlowState& f = flow(p);
  // Tested before the addition, so the 16-bit counter cannot wrap. With n = 3, a counter of 65532
  // still passes and becomes 65535, while 65533 is fatal.
  if (f.label_counter > 0xFFFF - n) report_fatal(p, F1003);
  const std::uint16_t first = f.label_counter;
  f.label_counter = static_cast<std::uint16_t>(f.label_counter + n);
  return first;
}

namespace {

void appendControl(Pass1& p, std::uint8_t code, std::uint16_t label) {
  OperandNode* n = new_operand_node(p);
  n->node_class = NC_Control;
  n->op = code;
  // A control node keeps its label number in uses, so that field is no use count here.
  n->uses = label;
  append_tree(p, n);
}

}  // namespace

void place_label(Pass1& p, std::uint16_t label) { appendControl(p, CC_Label, label); }

void append_jump(Pass1& p, std::uint8_t code, std::uint16_t label) { appendControl(p, code, label); }

TreeItem* last_tree_item(Pass1& p, std::uint16_t block) {
  TreeItem* last = nullptr;
  for (TreeItem* t = block_at(p, block).trees; t; t = t->next) last = t;
  return last;
}

void take_source_position(TreeItem& to, const TreeItem& from) {
  to.line = from.line;
  to.new_line = from.new_line;
  to.first_column = from.first_column;
  to.last_column = from.last_column;
  to.file_position = from.file_position;
  to.file = from.file;
}

// A counter rather than a flag, so that nested scopes keep check_reachable_statement silent until
// the outermost one ends.
ConditionEmission::ConditionEmission(Pass1& pass) : p(pass) { ++flow(p).emitting_condition; }
ConditionEmission::~ConditionEmission() { --flow(p).emitting_condition; }

// Must be called before the statement's tree is appended: a block that already has trees returns
// silently, which limits the warning to the first statement of an unreached block. The first block
// laid out is the function's entry and needs no predecessor.
void check_reachable_statement(Pass1& p, const OperandNode* node) {
  FlowState& f = flow(p);
  if (!f.current || f.emitting_condition || node->node_class >= NC_Control) return;
  if (!f.layout.empty() && f.layout.front() == f.current) return;
  const BasicBlock& b = f.blocks[f.current];
  if (b.trees || !b.predecessors.empty()) return;
  report_warning_at_saved_line(p, W6001, last_shifted(p).line);
}

bool is_switch_target(const Pass1& p, std::uint16_t label) {
  if (option_given(p, O_Od)) return false;
  for (const JumpTable& t : p.semantics.flow.tables)
    for (std::uint16_t l : t.targets)
      if (l == label) return true;
  return false;
}

bool dispatches_jump_table(const Pass1& p, std::uint16_t block) {
  for (const JumpTable& t : p.semantics.flow.tables)
    if (t.block == block) return true;
  return false;
}

std::vector<std::uint16_t> block_successors(const Pass1& p, std::uint16_t block) {
  const FlowState& f = p.semantics.flow;
  std::vector<std::uint16_t> out;
  for (std::uint16_t s : f.blocks[block].successor)
    if (s) out.push_back(s);
  for (const JumpTable& t : f.tables)
    if (t.block == block)
      for (std::uint16_t s : t.blocks)
        if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
  return out;
}

// Each walk takes a new mark, so old marks need no clearing; a block was reached if its walk_mark
// equals the returned value. A block may be pushed several times, but the test after the pop
// expands it once, which also ends the walk on loops.
std::uint16_t mark_reached_blocks(Pass1& p) {
  FlowState& f = flow(p);
  const auto mark = ++f.walk_mark;
  if (f.layout.empty()) return mark;
  std::vector<std::uint16_t> stack{f.layout.front()};
  while (!stack.empty()) {
    const std::uint16_t at = stack.back();
    BasicBlock& b = f.blocks[at];
    stack.pop_back();
    if (b.walk_mark == mark) continue;
    b.walk_mark = mark;
    for (std::uint16_t s : block_successors(p, at)) stack.push_back(s);
  }
  return mark;
}

}  // namespace yelta
