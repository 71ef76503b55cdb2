// The flow graph of the function being read: basic blocks joined by flow edges, each block
// holding its statement trees in source order, with labels and jumps as control nodes. The
// layout order is the order in which code generation walks the blocks; blocks started while
// a for statement's increment is read are set aside and laid out at the end of the loop.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace yelta {

struct Pass1;
struct OperandNode;
struct TreeItem;

// Control codes of control nodes: 0 places a label, 1-9 jump, 10 returns.
enum ControlCode : std::uint8_t {
  CC_Label = 0, CC_JumpIfEqual = 1, CC_JumpIfNotEqual = 2, CC_Jump = 3, CC_Return = 10,
};

struct BasicBlock {
  std::uint16_t successor[2] = {0, 0};
  std::vector<std::uint16_t> predecessors;  // any number: every join keeps all of them
  TreeItem* trees = nullptr;
  TreeItem** tail = &trees;                 // the deque never moves its blocks
  std::uint16_t walk_mark = 0;
};

enum ContextKind : std::uint16_t { SK_If = 1, SK_Switch = 2, SK_While = 3, SK_Do = 4, SK_For = 5 };

struct CaseRecord {
  std::uint32_t value;
  std::uint16_t label;
  std::uint16_t block;
};

// One open if, switch or loop.
struct StatementContext {
  OperandNode* value = nullptr;         // switch: the node that holds the switch value
  std::uint16_t kind = 0;
  std::uint16_t label_base = 0;
  std::uint16_t exit_block = 0;
  std::uint16_t continue_block = 0;     // switch: the head block
  std::uint16_t condition_end = 0;      // the block in which the condition ended
  std::vector<CaseRecord> cases;        // ascending, read as unsigned
  std::uint16_t body_block = 0;
  std::uint16_t else_or_default = 0;
  bool logical = false;                  // "&&", "||" or "!" at the top of the condition
  std::uint16_t body_position = 0;
  std::uint16_t saved_true_label = 0, saved_false_label = 0;
  std::size_t true_jumper_start = 0, false_jumper_start = 0;
  std::uint16_t head_block = 0;
  std::uint16_t head_position = 0;
  std::uint16_t condition_blocks = 1;
  std::uint16_t tail_position = 0;
  std::size_t increment_mark = 0;
  std::uint16_t test_block = 0;
  std::uint16_t condition_line = 0;
  OperandNode* condition = nullptr;      // the condition tree, for the head rules
  bool switch_default_seen = false;
};

// A loop of the function, for the loop optimiser.
struct LoopRecord {
  std::uint16_t first_position = 0;
  std::uint16_t block_count = 0;
  std::uint16_t head_position = 0, tail_position = 0, condition_blocks = 0;
  OperandNode* exit_test = nullptr;
  std::uint16_t head_block = 0, test_block = 0, exit_block = 0;
  bool has_preheader = false;  // the loop optimiser put a block before it
  // The head became a jump to the bottom test: the loop's blocks start with that head,
  // which runs once each time the loop is entered, and the test runs before the body.
  bool entered_at_test = false;
};

// A switch dispatched through a table: its compare chain is bracketed by markers.
struct JumpTable {
  std::uint16_t block = 0;
  std::uint16_t entries = 0;
  std::uint16_t end_label = 0;
  std::uint16_t default_label = 0;      // 0 without a default
  std::int32_t high = 0, low = 0;
  std::vector<std::uint16_t> targets;   // the case labels and the default's, also named "_$S"
  std::vector<std::uint16_t> blocks;    // their blocks: a block records only two successors
};

// Every successor of a block, a jump table's targets among them.
std::vector<std::uint16_t> block_successors(const Pass1& p, std::uint16_t block);

// A label that a jump table of the function names.
bool is_switch_target(const Pass1& p, std::uint16_t label);
// The block dispatches through a jump table: it has more successors than it records.
bool dispatches_jump_table(const Pass1& p, std::uint16_t block);

struct CLabel {
  std::uint16_t label = 0;
  std::uint16_t block = 0;
  std::uint16_t position = 0;
  bool defined = false;
  bool used = false;
};

// One open "?:" whose branches are blocks.
struct OpenConditional {
  bool code = false;
  std::uint16_t false_label = 0, join_label = 0, true_label = 0;
  std::uint16_t saved_true = 0, saved_false = 0;
  std::size_t true_start = 0, false_start = 0;
  std::uint16_t condition_end = 0;
  std::uint16_t true_end = 0;        // the block where the true branch ends
  TreeItem** true_slot = nullptr;    // where its value is stored: before its jump
  std::size_t operands = 0;          // the operands on the stack when the open branch began
  // A constant condition: the value not chosen is read as sizeof reads its operand, so its
  // side effects never run (1 true, 2 false: the branch that is skipped; 0 none).
  std::uint8_t skipped = 0;
  bool skipping = false;             // the skipped branch is being read
  bool skipped_reported = false;     // sizeof_reported before it
};

struct FlowState {
  std::deque<BasicBlock> blocks;        // block 0 is none
  std::uint16_t current = 0;
  std::vector<std::uint16_t> layout;
  std::vector<std::uint16_t> increments;
  int setting_aside = 0;                // while a for statement's increment is read
  std::uint16_t label_counter = 0;
  std::uint16_t return_label = 0;
  std::uint16_t exit_block = 0;         // where the return label is placed
  std::uint16_t true_label = 0, false_label = 0;
  std::vector<StatementContext> contexts;
  std::map<std::pair<std::uint16_t, std::string>, CLabel> labels;  // by bucket, then name
  std::vector<LoopRecord> loops;
  std::vector<JumpTable> tables;
  std::vector<std::uint16_t> true_jumpers, false_jumpers;
  std::uint16_t walk_mark = 0;
  std::vector<OpenConditional> conditionals;
  int emitting_condition = 0;
  std::vector<std::uint16_t> valued_returns;  // blocks ended by a return with a value
  // Where the right operand of each open "&&" or "||" began, and the statements that the
  // right operand of a finished one appended: its jumping code moves them after the left
  // operand's compare (a logical node that never becomes jumping code leaves them).
  struct RightOperandStart {
    std::uint16_t block;
    TreeItem** tail;
    std::size_t operands;   // those on the stack, the left operand the last
  };
  std::vector<RightOperandStart> right_operands;
  std::map<const OperandNode*, std::vector<TreeItem*>> right_operand_code;
};

BasicBlock& block_at(Pass1& p, std::uint16_t block);
std::uint16_t current_block(const Pass1& p);
// A new block, neither current nor laid out: a jump target met before its place.
std::uint16_t make_block(Pass1& p);
// A new block becomes current (the operand cache ends with the old one); not laid out.
std::uint16_t new_block(Pass1& p);
// new_block, laid out (or set aside while an increment is read).
std::uint16_t start_block(Pass1& p);
// start_block with an edge from the block that was current.
std::uint16_t start_block_after(Pass1& p);
// Makes an existing block current.
void enter_block(Pass1& p, std::uint16_t block);
void lay_out_block(Pass1& p, std::uint16_t block);
void add_flow_edge(Pass1& p, std::uint16_t target, std::uint16_t source);
// The edges into the current block from the jumpers of a condition from `start` on, which
// are dropped from the list; the condition's last block (`condition_end`) is left out:
// its jump is the edge its caller adds apart, and a second would list it twice among the
// block's predecessors (a stale one stays when the block is removed).
void link_condition_jumpers(Pass1& p, std::vector<std::uint16_t>& jumpers, std::size_t start,
                            std::uint16_t condition_end);
std::uint16_t new_label(Pass1& p);
std::uint16_t reserve_labels(Pass1& p, std::uint16_t n);
// Control nodes appended to the current block.
void place_label(Pass1& p, std::uint16_t label);
void append_jump(Pass1& p, std::uint8_t code, std::uint16_t label);
// The current block's last tree item, or null.
TreeItem* last_tree_item(Pass1& p, std::uint16_t block);
// The source line, file and columns of one tree item given to another (its line record).
void take_source_position(TreeItem& to, const TreeItem& from);
// W6001 when a statement begins a block that nothing reaches.
void check_reachable_statement(Pass1& p, const OperandNode* node);
// Jumping code in progress: its own blocks are not statements of the source.
struct ConditionEmission {
  explicit ConditionEmission(Pass1& p);
  ~ConditionEmission();
  ConditionEmission(const ConditionEmission&) = delete;
  ConditionEmission& operator=(const ConditionEmission&) = delete;
  Pass1& p;
};
// Marks every block reached from the first one; the mark that was given.
std::uint16_t mark_reached_blocks(Pass1& p);

}  // namespace yelta
