// The operand trees of a function: the in-memory form that the instruction lines build and
// that the optimiser and code selection rewrite. Leaves are names and constants, operator
// nodes carry a "$T" value record of their own, and a statement's destinations hang on the
// value record of its root as a chain of destination records. Equal names, constants and
// expressions share one node inside a basic block (the node cache, emptied at every block
// boundary); a name assigned in the block maps to the node that computed its value, so a
// later read of the name shares that node. Every record lives in the function's tables.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "ConstantFolding.h"

namespace yorva {

struct Pass2;
struct LabelEntry;

// Tree operators. The codes that the folding, the walks and the data-flow sets name.
enum TreeOperator : std::uint8_t {
  TO_Leaf = 0,
  TO_Add = 1,
  TO_Multiply = 2,
  TO_Indirect = 3,
  TO_Complement = 4,
  TO_LogicalNot = 5,
  TO_Negate = 6,
  TO_Divide = 8,
  TO_Remainder = 9,
  TO_And = 10,
  TO_Or = 11,
  TO_Xor = 12,
  TO_ShiftLeft = 13,
  TO_ShiftRight = 14,
  TO_Less = 15,
  TO_LessEqual = 16,
  TO_Greater = 17,
  TO_GreaterEqual = 18,
  TO_Equal = 19,
  TO_NotEqual = 20,
  TO_LogicalAnd = 21,
  TO_LogicalOr = 22,
  TO_Subtract = 23,
  TO_Argument = 30,
  TO_Compare = 32,
  TO_Call = 31,
  TO_Convert = 47,
  TO_BitAccess = 57,
  TO_Return = 68,
  TO_Square = 73,               // an unsigned byte times itself, made before code selection
  TO_UsesEverything = 74,
  TO_Address = 75,
  TO_FarAddress = 76,
};

enum NodeKind : std::uint8_t { NK_Name = 0, NK_Constant = 1, NK_Operator = 2, NK_Control = 3, NK_InlineAssembly = 4 };
enum ValueKind : std::uint16_t { VK_Name = 0, VK_Constant = 1, VK_Expression = 2 };
// Control nodes: their operator says what they do.
enum ControlOperator : std::uint8_t { CO_Label = 0, CO_Jump = 3, CO_ConditionalJump = 4, CO_Return = 12 };

// Flag bits of operand entries and value records.
constexpr std::uint32_t kClassMask = 0xF;
constexpr std::uint32_t kVolatileBit = 1u << 5;
constexpr std::uint32_t kConstBit = 1u << 4;
constexpr std::uint32_t kUnsignedBit = 1u << 7;
constexpr std::uint32_t kNameMarkBit = 1u << 8;
// Far marks of value records: the operand is reached by a far access.
constexpr std::uint32_t kFarAccess = 1;
// The access prefixes' codes: "f." far access, "fp." far pointer.
constexpr std::uint16_t kFarAccessPrefix = 2;
constexpr std::uint16_t kFarPointerPrefix = 5;

struct OperandTreeNode;

struct OperandValueRecord {
  const char* name;             // a name, "$T" and a number, or "dummy"; constants: none
  std::uint64_t constant;       // a constant leaf's value (a double by its bits)
  std::uint32_t flags;          // class, attributes, unsigned, name mark
  std::uint16_t var;            // the variable number, 0 for none
  std::uint16_t stmt;           // the statement that made or uses it
  std::uint16_t value_kind;     // ValueKind
  std::uint16_t width;          // bytes
  OperandValueRecord* next;     // the destination chain
  OperandTreeNode* tree;        // a destination that is itself a tree (value kind 2)
  std::uint32_t far_mark;
  std::uint8_t copied;          // code selection assigned the value to this destination
};

struct OperandTreeNode {
  std::uint8_t op;
  std::uint8_t kind;            // NodeKind
  std::uint8_t marks;           // walk marks
  std::uint8_t condition;       // a conditional jump's condition code
  OperandTreeNode* left;
  OperandTreeNode* right;
  OperandValueRecord* value;
  std::uint16_t uses;           // for a control node: its target block plus one
  std::uint16_t key_offset;
  std::uint16_t need;
  std::uint32_t far_mark;
  LabelEntry* label;            // a control node's label
  std::uint16_t reg;            // code selection's register of its value, 0 none yet
  std::uint8_t order;           // 1 left operand first, 2 right operand first, 0 not set
  // Code selection's marks: the evaluation need is set, the node is the operand of an
  // indirection; its value is computed, its tokens were produced, it is in place.
  std::uint8_t need_done;
  std::uint8_t address_operand;
  std::uint8_t selection;
  std::uint8_t call_form;       // a call: CallForm bits, from the line that made it
  // A conversion: the class its operation reads the source as ("cbw" an unsigned byte),
  // which decides zero or sign extension whatever class the source's own tree carries.
  std::uint8_t source_class;
  // The mark of the line checks; a division moves one byte first for a source marked 1 or
  // 2. This reader makes no such checks, so it stays 0.
  std::uint32_t line_mark;
};

// How a call line calls: "callnr" and "swinr" pass every argument on the stack, "swi" and
// "swinr" call a software-interrupt function.
constexpr std::uint8_t kCallStackArguments = 1;
constexpr std::uint8_t kCallSoftwareInterrupt = 2;

constexpr std::uint8_t kNodeComputed = 1;
constexpr std::uint8_t kNodeProduced = 2;
constexpr std::uint8_t kNodeInPlace = 4;
// Selected in place: its value is in its one destination, not in a register.
constexpr std::uint8_t kNodeStoredInPlace = 8;

struct StatementItem {
  OperandTreeNode* tree;
  StatementItem* next;          // within its block
  std::uint16_t block_seq;      // the statement counter when it was made
  std::uint16_t number;         // its statement number, from 1
  std::uint32_t line;           // of the token last shifted
  std::uint32_t mark;
};

// The name table of the function: a variable per name read or written.
struct VariableEntry {
  const char* name;
  std::uint16_t next;           // in its hash chain, 0 ends it
  std::uint16_t width;
  std::uint8_t external;        // visible outside the function: a global, or a variable whose address is taken
  // What register assignment and the frame slots keep of the variable.
  std::uint8_t kind;            // the storage decision, then its register class; 255 once settled in a frame slot
  std::uint8_t mark;            // '$': the register copy of an argument
  std::uint16_t size_class;     // 1 byte, 2 word, 3 far pointer, 4 long, larger for doubles and aggregates
  std::uint16_t home;           // its virtual register, 0 none; an argument copy's argument number
  std::uint8_t argument_parts[2];  // the physical registers of a register argument
  std::uint8_t used;            // some instruction uses it
  std::uint8_t address_taken;   // an operand forms its address
  std::uint16_t offset;         // its frame slot, once kind is 255
  std::uint16_t first_use;      // instruction numbers, 0 none yet
  std::uint16_t last_use;
  std::uint16_t slot_of;        // a copy for one group of a variable's definitions: that variable
};

// An operand of the line being read.
struct TreeOperandEntry {
  OperandTreeNode* node;
  const char* name;
  std::uint32_t flags;
  std::uint16_t width;
  std::uint16_t mark;           // 0 constants, 1 names
  bool is_register;             // an "@R" name
  bool is_constant;             // a constant with no place
  std::uint32_t far_mark;       // 1: reached by a far access ("f.")
  bool far_pointer;             // read as a far pointer ("fp.")
  bool callee_name;             // a call's callee, no variable of the function
};

constexpr std::size_t kOperandSlots = 512;
constexpr std::size_t kOperandLimit = 510;
constexpr std::size_t kCacheHeads = 2048;

struct CacheLink {
  const char* name;             // "" for constants and expressions
  CacheLink* next;
  OperandTreeNode* node;
};

// A register holds the tree of the line that wrote it, which later lines read where they
// name the register. Should what the tree reads change before such a read, or the read lie
// in another block, the register's value is kept in a temporary of its own (see
// substitute_value).
struct RegisterRecord {
  const char* name;
  OperandTreeNode* node;
  RegisterRecord* next;
  OperandTreeNode* read_as;     // a call's result, or a value kept in a temporary: the leaf of that temporary
  // Forgotten once a store may change what the tree reads; none once a statement of the
  // block has computed the tree, whose value later reads in the block share.
  CacheLink* watch;
  StatementItem* written_by;    // the statement of its last write
  std::uint32_t line;           // of its last write
  std::uint16_t reads;
  std::uint16_t block;          // of its last write
};

struct TreeState {
  std::array<TreeOperandEntry, kOperandSlots> stack{};
  std::uint32_t count = 0;
  bool reading_operands = false;       // between a line's operation and its action
  std::uint32_t pending_qualifiers = 0; // of class prefixes, for the operand that follows
  bool pending_far = false;            // an "f." prefix, for the name that follows
  bool pending_far_pointer = false;    // an "fp." prefix: the name is a far pointer
  std::uint16_t line_errors = 0;       // the error count as the line began
  std::array<CacheLink*, kCacheHeads> cache{};
  std::vector<std::vector<CacheLink*>> links_reading;  // by variable
  std::vector<CacheLink*> outside_links;   // reading memory or a variable that memory may hold
  std::vector<CacheLink*> unlisted_links;  // too deep to list what they read
  std::unordered_set<std::string> addressed_locals;  // of the function, read ahead (AddressedLocals.h)
  bool inline_assembly = false;                     // the function holds some: any variable may change
  std::array<std::uint16_t, kCacheHeads> variable_heads{};
  std::array<RegisterRecord*, 256> registers{};
  std::uint16_t statement_counter = 0;
  std::uint16_t temporary_counter = 0; // "$T", per function
  // "@T", per file. Wider than a statement number: a file may name "@T65535", and the names
  // made after it must still be new.
  std::uint32_t at_temporary = 4;
  // The "@T" names this pass made in the function, and the names it reads in their place
  // when the first pass's own temporaries of those numbers come later in the function.
  std::map<std::string, const char*> made_temporaries;
  std::uint16_t block = 0;             // the block being filled
  bool block_open = false;
  bool after_jump = false;             // an unconditional jump ended the last block
  // A call's result while the line right after the call may take it into its destination.
  struct PendingResult {
    OperandValueRecord* destination = nullptr;  // the call's record of the result's temporary
    OperandTreeNode* leaf = nullptr;            // what reads of the result's register give
    std::uint8_t lines = 0;                     // lines begun since the call
  } call_result;
  OperandTreeNode* current = nullptr;
  StatementItem* last_statement = nullptr;  // the statement appended last
  struct PendingJump {
    std::uint16_t block;
    LabelEntry* label;
  };
  std::vector<PendingJump> jumps;      // edges resolved at the function's end
  std::vector<std::uint16_t> call_blocks;
  std::uint16_t exit_block = 0;
  bool returned = false;               // a return line was read: its block is the exit
};

// A string symbol's text as the scanner converted it, and its length (it may hold NUL).
struct StringRecord {
  const char* text;
  std::uint16_t length;
};

// The record that the String reduction made of the string just read; the lines that take
// a string read it from there.
const StringRecord& current_string(Pass2& p);

// The variable that a "retval" line assigns: the function's return value.
constexpr const char* kReturnValueName = "@ret";

// The class of a value known only by its size (a call's result, the return value): a far
// pointer's 3 bytes are a long's class, other sizes beyond 4 but 8 a block.
std::uint32_t class_of_size(std::uint16_t size);

bool is_register_name(const char* text);
bool is_temporary_name(const char* text);

// Whether some node of a tree satisfies the test; a node that several parents share is
// looked at once, so a tree of shared sums takes time in its nodes, not in its paths.
template <class Test>
bool any_tree_node(const OperandTreeNode* root, Test test) {
  std::vector<const OperandTreeNode*> stack{root};
  std::unordered_set<const OperandTreeNode*> seen;
  while (!stack.empty()) {
    const OperandTreeNode* n = stack.back();
    stack.pop_back();
    if (!n || !seen.insert(n).second) continue;
    if (test(n)) return true;
    if (n->kind != NK_Operator) continue;
    stack.push_back(n->right);
    stack.push_back(n->left);
  }
  return false;
}

// The function's trees start afresh; its entry block is block 0.
void start_function_trees(Pass2& p);
// The end of the function: jumps to labels get their edges; the last block is the exit.
void finish_function_trees(Pass2& p);
// After the function's tables are emptied: nothing of it stays reachable.
void end_function_trees(Pass2& p);

// The operand stack of the line.
TreeOperandEntry& push_operand(Pass2& p);
TreeOperandEntry& operand_entry(Pass2& p, std::uint32_t i);  // from 1
void drop_operands(Pass2& p, std::uint32_t n);

void push_constant_operand(Pass2& p, std::uint64_t value, std::uint16_t constant_class);
void push_name_operand(Pass2& p, const char* name);
// The callee name on top, inside brackets: the pointer through which the call goes.
void read_called_pointer(Pass2& p);
// The entry stands for its variable itself, not for the value the block gave it last
// ("#x" after "x = 5" is the address of x).
void name_itself(Pass2& p, TreeOperandEntry& e);
// The sources of a line whose result is a far pointer: the pointer and an index. A name
// reads as 3 bytes on such a line, whatever it names: the index, the source other than
// the pointer (the second when both are names), is read again as the word it is (an int,
// or the low word of a long).
void read_far_pointer_index(Pass2& p, TreeOperandEntry& first, TreeOperandEntry& second);

OperandTreeNode* new_tree_node(Pass2& p, std::uint8_t kind);
// The value of an operator over constant leaves, its warning given; `folded` false when it
// does not fold.
FoldResult fold_constants(Pass2& p, std::uint8_t op, const OperandTreeNode* l, const OperandTreeNode* r,
                          bool unsigned_operation);
// The bytes of a value of the class: 1, 1, 2, 2, 4, 4, 2, 4, 8 for classes 1 to 9.
std::uint16_t operand_class_bytes(std::uint32_t cls);
// `shape`, when not 0, is the class and unsigned bit of the line's operation: the node takes
// them and is shared only with a node of the same; 0 keeps those of the left operand.
OperandTreeNode* build_operator_node(Pass2& p, std::uint8_t op, OperandTreeNode* left, OperandTreeNode* right,
                                     std::uint32_t shape = 0);
// The value is a block of at least size bytes, and so is its variable's slot (var 0: none).
void widen_to_block(Pass2& p, OperandValueRecord* value, std::uint16_t var, std::uint16_t size);
// The conversion of source, read as source_class, to class cls and width bytes, shared with
// an earlier one of the same source, source class, class and width only.
OperandTreeNode* build_conversion_node(Pass2& p, OperandTreeNode* source, std::uint32_t cls, std::uint16_t width,
                                       std::uint8_t source_class);
// The memory at an address, read or written with the line's class, sign and width.
OperandTreeNode* build_indirection(Pass2& p, OperandTreeNode* address, std::uint32_t flags, std::uint16_t width);
OperandTreeNode* dummy_operand(Pass2& p);
void clear_operand_cache(Pass2& p);
// A copy of the node with a fresh value record; the copy's destination chain is empty.
OperandTreeNode* copy_node(Pass2& p, const OperandTreeNode* n);
// A copy of the whole tree, every node with a fresh value record and no destinations, each
// counted in statement `stmt`. A node shared inside the tree is copied once and shared in
// the copy, and deep trees take no recursion.
OperandTreeNode* copy_tree(Pass2& p, const OperandTreeNode* n, std::uint16_t stmt);
// In the tree, every leaf of the variable `var` reads the variable of `by` instead (its name
// and number; the leaf keeps its class, width and destinations). Returns the leaves changed.
std::size_t substitute_value(OperandTreeNode* tree, std::uint16_t var, const OperandValueRecord& by);

// The line's tree is stored into the name or tree of the destination entry and appended.
void build_line_assignment(Pass2& p, TreeOperandEntry& destination, OperandTreeNode* source);
void append_statement(Pass2& p, OperandTreeNode* node);
// A label line starts a block; a jump ends one.
void place_label(Pass2& p, LabelEntry* label);
// Code 11 is the unconditional jump, which nothing follows into.
void append_jump(Pass2& p, LabelEntry* label, std::uint8_t condition);
// A call; with a result, its size (the line's constant) and where it goes: an "@R" register
// names a compiler temporary that the call stores into, a name receives it directly.
void append_call(Pass2& p, OperandTreeNode* callee, TreeOperandEntry* result = nullptr, std::uint16_t size = 0);
// The line right after a call that moves the call's register into a variable of the
// result's size: the call stores there itself, and the move goes. Returns whether it did.
bool connect_call_result(Pass2& p, const TreeOperandEntry& source, const TreeOperandEntry& destination);
// Every line ends the chance of the line before a call's result to be connected.
void note_line_start(Pass2& p);
// The function's return: its epilogue and "rt".
void append_return(Pass2& p);

// The variable of a name, made on first sight.
std::uint16_t variable_of(Pass2& p, const char* name);
VariableEntry* variable_entry(Pass2& p, std::uint16_t var);
std::uint16_t variable_count(const Pass2& p);
// "@T" names met in the file keep the counter above them.
void note_temporary_number(Pass2& p, const char* name);
const char* new_temporary(Pass2& p);
// A "@T" name as read from the intermediate file: the name of the first pass's temporary in
// this function (another one when this pass made a temporary of that name first).
const char* read_temporary_name(Pass2& p, const char* name);

// Register names of the intermediate code: a write records the tree, a read takes it
// (E6015 and null when the register was never written).
RegisterRecord* find_register_record(Pass2& p, const char* name);
RegisterRecord* record_register_operand(Pass2& p, const char* name, OperandTreeNode* node);
OperandTreeNode* register_value(Pass2& p, const char* name);

// The blocks of the function, in layout order, and each block's statements.
std::uint16_t block_count(Pass2& p);
StatementItem* block_statements(Pass2& p, std::uint16_t block);
void set_block_statements(Pass2& p, std::uint16_t block, StatementItem* first);

}  // namespace yorva
