// The semantic stack of the expression actions and the operand trees they build. Every
// primary expression pushes one entry; every operator replaces its operands by one entry
// for its result. Each entry points at a node of the current basic block's expression
// tree: leaves (variables, constants) and operators, each with a value record that carries
// the value or name and the type facts later stages read. Within one block equal operands
// share one node through the operand cache (local value numbering); a shared node (two or
// more uses) is never changed in place. An assignment makes no node: the target is
// appended to the value node's destination chain. The declaration code reads constants
// from the stack too (array bounds, bit-field widths, enumeration values).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace yelta {

struct Pass1;
struct SymbolRecord;

// The base type of an operand: the numbering indexes the tables of the expression actions.
enum BaseTypeCode : std::uint8_t {
  BT_Void = 0, BT_Char = 1, BT_UnsignedChar = 2, BT_Int = 3, BT_UnsignedInt = 4, BT_FarAddress = 5,
  BT_Long = 6, BT_UnsignedLong = 7, BT_Bit = 8, BT_Float = 9, BT_Double = 10, BT_Struct = 11, BT_Union = 12,
};

// Flags of a semantic entry.
enum EntryFlag : std::uint32_t {
  EF_BaseMask = 0xF,
  EF_StorageShift = 4,          // storage class minus 1, two bits
  EF_Const = 1u << 6,
  EF_Volatile = 1u << 7,
  EF_Unsigned = 1u << 8,        // also every pointer value
  EF_ReadsStore = 1u << 9,      // reads, through a new variable node, a value just stored
  EF_Error = 1u << 10,          // reported already: later checks stay silent
  EF_BitField = 1u << 11,
  EF_PendingCopy = 1u << 12,
  EF_SideEffect = 1u << 13,     // the expression assigns, calls or increments
  EF_ValueUsed = 1u << 14,      // a further operator used the value
  EF_Assigned = 1u << 15,       // the target of an "="
  OPF_Near = 1u << 16,
  OPF_Far = 1u << 17,
  OPF_Huge = 1u << 18,
  OPF_Noreg = 1u << 19,
  EF_AddressClassShift = 20,    // three bits
  EF_ReadOnly = 1u << 23,
  EF_AreaShift = 24,            // two bits
  EF_RegisterAttribute = 1u << 26,
  EF_CompoundValue = 1u << 27,  // the target of a compound assignment, its value computed
  EF_NarrowField = 1u << 28,    // an unsigned field's value narrower than int, not promoted yet
};

// Flags of a value record.
enum ValueFlag : std::uint32_t {
  VF_BaseMask = 0xF,
  VF_StorageMask = 3u << 4,
  VF_Const = 1u << 6,
  VF_Volatile = 1u << 7,
  VF_Unsigned = 1u << 8,
  VF_Lvalue = 1u << 9,
  VF_Stored = 1u << 10,         // code generation stored this destination already
  VF_BitField = 1u << 11,
  VF_ConstObject = 1u << 12,
  VF_Near = 1u << 14,
  VF_Far = 1u << 15,
  VF_Huge = 1u << 16,
  VF_Noreg = 1u << 17,
  VF_AddressClassShift = 18,
  VF_AreaShift = 21,
  VF_AddressTaken = 1u << 23,
};

enum NodeClass : std::uint8_t {
  NC_Variable = 0, NC_Constant = 1, NC_Operator = 2, NC_Control = 3, NC_Statement = 4, NC_BitTransfer = 5, NC_Scope = 6,
};

enum ValueKind : std::uint16_t { VK_Variable = 0, VK_Constant = 1, VK_Result = 2 };

// Operator codes of operator nodes.
enum OperatorCode : std::uint8_t {
  OP_Add = 1, OP_Multiply = 2, OP_Address = 3, OP_Indirect = 4, OP_Complement = 5, OP_Not = 6, OP_Negate = 7,
  OP_UnsignedCharToInt = 8, OP_Divide = 9, OP_Remainder = 10, OP_BitAnd = 11, OP_BitOr = 12, OP_Xor = 13,
  OP_ShiftLeft = 14, OP_ShiftRight = 15, OP_Less = 16, OP_LogicalAnd = 22, OP_LogicalOr = 23, OP_Subtract = 24,
  OP_UnsignedToLong = 25, OP_UnsignedToFloat = 26, OP_UnsignedToDouble = 27, OP_UnsignedLongToFloat = 28,
  OP_UnsignedLongToDouble = 29, OP_FloatToDouble = 30, OP_Argument = 31, OP_Call = 32, OP_BranchFirst = 33,
  OP_BranchLast = 38, OP_ArrayElement = 39, OP_CharToInt = 41, OP_IntToLong = 42, OP_IntToFloat = 43,
  OP_IntToDouble = 44, OP_LongToFloat = 45, OP_LongToDouble = 46, OP_BitFieldNear = 59, OP_BitFieldFar = 60,
  OP_BitToInt = 65, OP_UnsignedToFar = 75, OP_IntToFar = 76, OP_FarToLong = 79,
};

struct ValueRecord;

// Pool kind 6.
struct OperandNode {
  std::uint8_t op;
  std::uint8_t node_class;
  OperandNode* left;
  OperandNode* right;
  ValueRecord* value;
  std::uint16_t line_mark;
  std::uint16_t uses;           // for a control node the label number
  std::uint16_t evaluated;
  // Code generation's fields.
  std::uint16_t temp;           // the temporary that holds the computed value
  std::uint8_t marks;           // 1 computed, 2 expanded in the statement
  std::uint8_t difference;      // pointer difference mark
  std::uint8_t explicit_cast;   // a conversion that a cast asked for
  // The optimiser's fields.
  std::uint8_t walk_marks;      // set by a walk on every node it returned, cleared at its end
  std::uint8_t need;            // registers the node needs, while operands are ordered
  std::uint8_t argument;        // an argument node: its place in the argument list, from 1
  bool no_registers;            // a call node: the callee takes every argument on the stack
  bool never_negative;          // an int that cannot be negative (a narrow unsigned field's value)
};

// Pool kind 15.
struct ValueRecord {
  std::uint32_t word[2];        // a constant: low word first
  const char* name;             // a variable's or a result's name
  std::uint8_t kind_mark;
  std::uint32_t flags;
  std::uint16_t variable;       // number in the function's variable table
  std::uint16_t statement;
  std::uint16_t kind;           // ValueKind
  std::uint16_t tag;
  std::uint16_t type_length;
  const std::uint8_t* type;
  std::uint16_t size;
  SymbolRecord* symbol;
  ValueRecord* next;            // the destination chain
  std::uint16_t call_mark;
  OperandNode* target;          // a destination reached through a pointer: its node
};

// Pool kind 7.
struct CacheEntry {
  const char* key;              // "" for constants and operator results
  CacheEntry* next;
  OperandNode* node;
};

// Pool kind 17: one statement tree of a block, in source order.
struct TreeItem {
  OperandNode* tree;
  TreeItem* next;
  std::uint16_t sequence;
  std::uint16_t line;
  std::uint16_t new_line;
  std::uint16_t first_column, last_column;  // 0: the span of the source line at file_position
  std::uint32_t file_position;
  std::uint16_t file;
  std::uint16_t code_position;  // the instruction its code follows
};

constexpr std::size_t kOperandNodeSize = 48;
constexpr std::size_t kValueRecordSize = 88;
constexpr std::size_t kCacheEntrySize = 24;
constexpr std::size_t kTreeItemSize = 40;
constexpr std::size_t kVariableNameSize = 16;

// One slot of the semantic stack.
struct SemanticEntry {
  OperandNode* node = nullptr;
  const char* name = nullptr;
  const std::uint8_t* descriptor = nullptr;   // the first derivation that applies
  ValueRecord* value = nullptr;
  SymbolRecord* symbol = nullptr;
  OperandNode* base_node = nullptr;
  std::uint16_t descriptor_length = 0;
  std::uint16_t tag = 0;
  std::uint32_t flags = 0;
  std::uint16_t mark = 0;
  std::uint16_t scalar_size = 0;
  std::uint16_t lvalue = 0;
};

inline std::uint8_t entry_base(const SemanticEntry& e) { return e.flags & EF_BaseMask; }
inline void set_entry_base(SemanticEntry& e, std::uint8_t b) { e.flags = (e.flags & ~0xFu) | b; }
inline std::uint8_t value_base(const ValueRecord& v) { return v.flags & VF_BaseMask; }

struct SemanticStack {
  std::vector<SemanticEntry> entries;
};

constexpr std::size_t kOperandLimit = 1200;
constexpr std::size_t kCacheBuckets = 2048;

struct OperandCacheState {
  std::array<CacheEntry*, kCacheBuckets> buckets{};
  CacheEntry** slot = nullptr;  // where the last lookup stopped
  bool indirect_match = false;  // an array-element node answered an indirection
  bool filled = false;          // an entry was added since the buckets were last cleared
};

// Bytes of a value of the base type (0 for void, structures and unions).
std::uint16_t base_type_size(std::uint8_t base);

// Pushes an entry; the 1201st is F4005.
void push_operand(Pass1& p, const SemanticEntry& o);
SemanticEntry pop_operand(Pass1& p);
SemanticEntry& top_operand(Pass1& p);
// The entry `depth` below the top (0 the top).
SemanticEntry& operand_at(Pass1& p, std::size_t depth);
std::size_t operand_count(const Pass1& p);
// Pops entries until `count` are left.
void cut_operands(Pass1& p, std::size_t count);
// The constant 1 of type int, as an entry with its node.
void push_int_constant(Pass1& p, std::uint32_t value);
// An integral constant entry's value; false for any other entry.
bool entry_integral_constant(const SemanticEntry& e, std::int32_t& value);
// The object itself is const: a pointer by its own qualifier ("char *const p"), anything
// else by its type ("const int k"); "const char *p" may be assigned.
bool entry_is_const_object(const SemanticEntry& e);

// ---- Nodes and value records ----
OperandNode* new_operand_node(Pass1& p);
ValueRecord* new_value_record(Pass1& p);
ValueRecord* copy_value_record(Pass1& p, const ValueRecord& v);
// A private copy of a node with a copy of its value record and one use.
OperandNode* copy_node(Pass1& p, const OperandNode& n);
// "$T%hd" from the counter of result names.
const char* new_result_name(Pass1& p);
OperandNode* new_operator_node(Pass1& p, std::uint8_t op, OperandNode* left, OperandNode* right);
// Whether the tree reads the variable of that name.
bool tree_reads_variable(const OperandNode* n, const char* name);
// An array's leaf, which stands for the array's address while its type is the array's.
bool is_array_leaf(const OperandNode& n);
// A function's leaf, which stands for the function's address unless it is called.
bool is_function_leaf(const OperandNode& n);
// A constant node of the number in value's type class.
OperandNode* constant_like(Pass1& p, const OperandNode* value, std::uint32_t number);
// Copies the facts of entry i into the current value unless the current node is shared.
void describe_operand(Pass1& p, SemanticEntry& e);
// Entry e takes the current node, the last result name and the current value.
void store_operand(Pass1& p, SemanticEntry& e);
// The node of the scanned constant (shared when equal in the block).
void find_constant_node(Pass1& p, std::uint32_t low, std::uint32_t high, std::uint8_t base, SemanticEntry& e);
void find_variable_node(Pass1& p, SemanticEntry& e);
void load_symbol_operand(Pass1& p, SymbolRecord& s, SemanticEntry& e);
// Object size of an entry: 1 char, 2 int, 4 long and float, 8 double, 2 or 3 a pointer.
std::uint16_t entry_size(Pass1& p, const SemanticEntry& e);
// The bytes of the entry's value: an array stands for its address (2 or 3 bytes by where it
// lives), anything else for its object (entry_size).
std::uint16_t address_size(Pass1& p, const SemanticEntry& e);

// ---- The operand cache ----
void clear_operand_cache(Pass1& p);
OperandNode* cache_find_variable(Pass1& p, const SemanticEntry& e);
OperandNode* cache_find_constant(Pass1& p, std::uint32_t value, std::uint8_t base);
OperandNode* cache_find_expression(Pass1& p, std::uint8_t op, OperandNode* left, OperandNode* right);
void cache_insert(Pass1& p, const char* key);
// The variable's cache entry: its node replaced, or removed (node null).
void cache_set_variable(Pass1& p, const char* name, OperandNode* node);
// Removes every cached expression that reads through a pointer.
void cache_forget_indirections(Pass1& p);
// Before a store into the variable: another variable cached as a copy of it (u = x) stands
// for the value the variable had, which a leaf of it no longer reads.
void cache_forget_copies_of(Pass1& p, const char* name);

// ---- Statements ----
// Appends a statement tree to the current block when it has an effect.
void append_tree(Pass1& p, OperandNode* node);
// Appends a tree item for the node at the end of the current block, at the last token's
// place; null outside a function body.
TreeItem* append_tree_item(Pass1& p, OperandNode* node);
// The common operand checks: false stops the operator's action.
bool check_operand(Pass1& p);
bool check_operands(Pass1& p);
// Error marking of the entry that stays: later checks on it stay silent.
void mark_error(SemanticEntry& e);

}  // namespace yelta
