/*
 * Keeps the stack of expression operands and makes the tree nodes behind them. Making a node
 * leaves it in current_node and current_value; describe_operand copies an entry's type facts into
 * that record, and the entry then takes the pair over. Operators other than arguments, plain
 * constants and non-volatile variables are also entered in the operand cache. Finished trees go
 * through append_tree, which links those with an effect into the block's list.
 */
#include "SemanticStack.h"

#include <cstdio>
#include <cstring>

#include "ConstantFolding.h"
#include "Diag.h"
#include "Functions.h"
#include "Lex.h"
#include "Pass1.h"
#include "Pools.h"
#include "Semantics.h"
#include "SymbolRecord.h"
#include "TypeDescriptor.h"

namespace yelta {

static_assert(sizeof(OperandNode) <= kOperandNodeSize);
static_assert(sizeof(ValueRecord) <= kValueRecordSize);
static_assert(sizeof(TreeItem) <= kTreeItemSize);

namespace {

// Bytes of a value of each base type.
constexpr std::uint16_t kBaseSize[13] = {0, 1, 1, 2, 2, 3, 4, 4, 2, 4, 8, 0, 0};
constexpr bool kBaseUnsigned[13] = {false, false, true, false, true, false, false, true};

// The base type of each symbol class.
constexpr std::uint8_t kClassBase[16] = {3, 6, 3, 9, 0, 3, 3, 3, 0, 1, 10, 11, 12, 0, 3, 0};

std::vector<SemanticEntry>& entries(Pass1& p) { return p.semantics.stack.entries; }

bool startsWith(const SemanticEntry& e, std::uint8_t derivation) {
  return e.descriptor_length && e.descriptor[0] == derivation;
}

}  // namespace

std::uint16_t base_type_size(std::uint8_t base) { return base < 13 ? kBaseSize[base] : 0; }

void push_operand(Pass1& p, const SemanticEntry& o) {
  std::vector<SemanticEntry>& s = entries(p);
  if (s.size() >= kOperandLimit) report_fatal(p, F4005);
  s.push_back(o);
}

SemanticEntry pop_operand(Pass1& p) {
  std::vector<SemanticEntry>& s = entries(p);
  // Every rule pops only what the rules below it pushed.
  if (s.empty()) internal_error(p);
  SemanticEntry o = s.back();
  s.pop_back();
  return o;
}

SemanticEntry& top_operand(Pass1& p) { return operand_at(p, 0); }

// The reference points into the vector, so a later push may move the entry and leave the reference
// dangling; take it again after pushing.
SemanticEntry& operand_at(Pass1& p, std::size_t depth) {
  std::vector<SemanticEntry>& s = entries(p);
  if (s.size() <= depth) internal_error(p);
  return s[s.size() - 1 - depth];
}

std::size_t operand_count(const Pass1& p) { return p.semantics.stack.entries.size(); }

void cut_operands(Pass1& p, std::size_t count) {
  std::vector<SemanticEntry>& s = entries(p);
  if (s.size() > count) s.resize(count);
}

bool entry_is_const_object(const SemanticEntry& e) {
  if (e.descriptor_length && e.descriptor[0] == DV_Pointer) return e.descriptor[1] & Q_Const;
  return e.flags & EF_Const;
}

bool entry_integral_constant(const SemanticEntry& e, std::int32_t& value) {
  const std::uint8_t b = entry_base(e);
  if (!e.node || e.node->node_class != NC_Constant || e.descriptor_length || b == BT_Void || b >= BT_Float) return false;
  // Bases 1 to 8 get this far, bit included. An unsigned long above 0x7FFFFFFF is clamped:
  // 0xFFFFFFFF comes back as 0x7FFFFFFF and not as -1.
  const std::uint32_t v = read_constant_as(*e.node, b);
  value = b == BT_UnsignedLong && v > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<std::int32_t>(v);
  return true;
}

// ---- Nodes and value records ----

OperandNode* new_operand_node(Pass1& p) {
  OperandNode* n = compiler::pool_new_as<OperandNode>(p.pools.pools, PK_OperandNodes);
  n->value = new_value_record(p);
  n->uses = 1;
  p.semantics.current_node = n;
  p.semantics.current_value = n->value;
  return n;
}

bool tree_reads_variable(const OperandNode* n, const char* name) {
  if (!n || !name) return false;
  if (n->node_class == NC_Variable) return n->value->name && std::strcmp(n->value->name, name) == 0;
  return n->node_class == NC_Operator && (tree_reads_variable(n->left, name) || tree_reads_variable(n->right, name));
}

ValueRecord* new_value_record(Pass1& p) { return compiler::pool_new_as<ValueRecord>(p.pools.pools, PK_ValueRecords); }

ValueRecord* copy_value_record(Pass1& p, const ValueRecord& v) {
  ValueRecord* c = new_value_record(p);
  *c = v;
  return c;
}

OperandNode* copy_node(Pass1& p, const OperandNode& n) {
  OperandNode* c = compiler::pool_new_as<OperandNode>(p.pools.pools, PK_OperandNodes);
  *c = n;
  c->value = copy_value_record(p, *n.value);
  // The copy starts without the original's destinations, so a store added to one does not appear
  // in the other. left and right are copied as pointers, and the use counts of those operands are
  // not raised.
  c->value->next = nullptr;
  c->uses = 1;
  c->temp = 0;
  c->marks = 0;
  c->walk_marks = 0;
  return c;
}

bool is_array_leaf(const OperandNode& n) {
  const ValueRecord& v = *n.value;
  return n.node_class == NC_Variable && v.type_length && v.type[0] == DV_Array && !(v.flags & VF_Lvalue);
}

bool is_function_leaf(const OperandNode& n) {
  const ValueRecord& v = *n.value;
  return n.node_class == NC_Variable && v.type_length && v.type[0] == DV_Function;
}

const char* new_result_name(Pass1& p) {
  // The second pass reads these names as letters and digits: never negative, never twice.
  if (p.semantics.result_counter > 0xFFFF) report_fatal(p, F1003);
  // The longest name is $T65535, eight bytes with its terminator; the counter then stands at 65536
  // and the next call ends in F1003.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "$T%u", static_cast<unsigned>(p.semantics.result_counter++));
  char* name = string_space(p, std::strlen(buffer) + 1);
  std::memcpy(name, buffer, std::strlen(buffer) + 1);
  return name;
}

// Starts from a copy of the value record, then removes what ties it to a particular object: name,
// symbol, destinations and derivation. Of the flags just the base type and the unsigned bit stay.
// The node is not entered in the operand cache.
OperandNode* constant_like(Pass1& p, const OperandNode* value, std::uint32_t number) {
  OperandNode* n = new_operand_node(p);
  ValueRecord* v = n->value;
  *v = *value->value;
  v->kind = VK_Constant;
  v->word[0] = number;
  v->word[1] = 0;
  v->name = nullptr;
  v->symbol = nullptr;
  v->next = nullptr;
  v->type = nullptr;
  v->type_length = 0;
  v->flags &= VF_BaseMask | VF_Unsigned;
  n->node_class = NC_Constant;
  n->op = 1;
  return n;
}

OperandNode* new_operator_node(Pass1& p, std::uint8_t op, OperandNode* left, OperandNode* right) {
  SemanticState& s = p.semantics;
  const ValueRecord& l = *left->value;
  OperandNode* n = new_operand_node(p);
  *n->value = l;
  ValueRecord& v = *n->value;
  v.symbol = nullptr;
  v.next = nullptr;
  v.kind = VK_Result;
  v.variable = 0;
  v.statement = s.statement_number;
  v.name = new_result_name(p);
  s.last_result_name = v.name;
  n->node_class = NC_Operator;
  n->op = op;
  n->left = left;
  n->right = right;
  const bool relational = (op >= 16 && op <= 23) || (op >= OP_BranchFirst && op <= OP_BranchLast);
  // Codes 16 to 23 run from OP_Less to OP_LogicalOr and give a bit. Branches keep the left
  // operand's base type but, like these, lose its derivation and signedness.
  if (op >= 16 && op <= 23) v.flags = (v.flags & ~VF_BaseMask) | BT_Bit;
  if (relational) {
    v.type = nullptr;
    v.type_length = 0;
    v.flags &= ~VF_Unsigned;
  }
  if (op >= OP_BranchFirst && op <= OP_BranchLast && right) {
    // A branch is unsigned when either operand is: int against unsigned int differs and sets the
    // flag, two unsigned operands set it through the second test, and two signed ones leave it
    // clear.
    const bool differ = ((l.flags ^ right->value->flags) & VF_Unsigned) != 0;
    if (differ || (l.flags & VF_Unsigned)) v.flags |= VF_Unsigned;
  }
  if (op != OP_Argument) {
    // The lookup is made for the slot where it stops, not for its result. cache_insert is handed
    // just a key, so the node to enter must be the current one, which is set again after the
    // lookup.
    cache_find_expression(p, op, left, right);
    p.semantics.current_node = n;
    p.semantics.current_value = n->value;
    cache_insert(p, "");
  }
  return n;
}

std::uint16_t entry_size(Pass1& p, const SemanticEntry& e) {
  // A pointer's width follows where its target lives (the next level, else the entry's own
  // memory bits), as in its declaration; its own qualifier byte only places the pointer.
  if (startsWith(e, DV_Pointer))
    return static_cast<std::uint16_t>(type_pointer_size(p, e.descriptor, e.descriptor_length, e.flags & OPF_Near,
                                                        e.flags & (OPF_Far | OPF_Huge)));
  if (e.descriptor_length) {
    SizedObject o;
    o.base_class = e.symbol ? base_class_of(*e.symbol) : std::uint8_t{BC_Int};
    o.tag = e.tag;
    if (e.symbol) o = sized(*e.symbol);
    return type_size(p, e.descriptor, e.descriptor_length, o);
  }
  const std::uint8_t b = entry_base(e);
  if (b == BT_Struct || b == BT_Union) return tag_size(p, e.tag);
  return base_type_size(b);
}

std::uint16_t address_size(Pass1& p, const SemanticEntry& e) {
  std::uint16_t size = 0;
  if (startsWith(e, DV_Array))
    size = static_cast<std::uint16_t>(type_pointer_size(p, e.descriptor, e.descriptor_length, e.flags & OPF_Near,
                                                        e.flags & (OPF_Far | OPF_Huge)));
  return size ? size : entry_size(p, e);
}

void describe_operand(Pass1& p, SemanticEntry& e) {
  SemanticState& s = p.semantics;
  OperandNode* n = s.current_node;
  ValueRecord* v = s.current_value;
  if (!n || !v || n->uses >= 2) return;
  constexpr std::uint32_t always = VF_BaseMask | VF_StorageMask | VF_Unsigned | VF_Lvalue;
  std::uint32_t f = v->flags & ~always;
  f |= e.flags & (EF_BaseMask | (3u << EF_StorageShift) | EF_Unsigned);
  if (e.lvalue) f |= VF_Lvalue;
  const bool object = n->node_class == NC_Variable || n->op == OP_Indirect || n->op == OP_ArrayElement ||
                      n->op == OP_BitFieldNear || n->op == OP_BitFieldFar;
  const bool pointerVolatile = startsWith(e, DV_Pointer) && (e.descriptor[1] & Q_Volatile);
  const bool pointerConst = startsWith(e, DV_Pointer) && (e.descriptor[1] & Q_Const);
  // Bits 14 to 22, from VF_Near through the area field, are cleared with the const and volatile
  // bits and rebuilt from the entry. VF_Stored and VF_AddressTaken lie outside the masks and
  // survive.
  f &= ~(VF_Const | VF_Volatile | VF_ConstObject | (0x1FFu << 14));
  if (object) {
    const bool qualified = startsWith(e, DV_Pointer);
    // For a pointer the qualifiers in its own descriptor byte count, while VF_ConstObject below
    // takes the base type's const. So const char *p gets VF_ConstObject without VF_Const, and char
    // *const p the reverse.
    if (qualified ? pointerConst : (e.flags & EF_Const)) f |= VF_Const;
    if (qualified ? pointerVolatile : (e.flags & EF_Volatile)) f |= VF_Volatile;
    if (e.flags & EF_Const) f |= VF_ConstObject;
    f |= ((e.flags >> EF_AreaShift) & 3u) << VF_AreaShift;
    if (operand_is_near(e)) f |= VF_Near;
    // Data that /far makes far by default is reached far as well as placed far.
    if (operand_is_far(p, e)) f |= VF_Far;
    if (operand_is_huge(e)) f |= VF_Huge;
    if (operand_is_noreg(e)) f |= VF_Noreg;
    f |= ((e.flags >> EF_AddressClassShift) & 7u) << VF_AddressClassShift;
    v->symbol = e.symbol;
    v->call_mark = e.mark;
  } else {
    if (pointerVolatile) f |= VF_Volatile;
    v->call_mark = 0;
  }
  f &= ~VF_BitField;
  if (e.flags & EF_BitField) f |= VF_BitField;
  v->statement = s.statement_number;
  v->size = address_size(p, e);
  v->tag = e.tag;
  v->type = e.descriptor_length ? e.descriptor : nullptr;
  v->type_length = e.descriptor_length;
  if (startsWith(e, DV_Pointer)) f |= VF_Unsigned;
  v->flags = f;
}

void store_operand(Pass1& p, SemanticEntry& e) {
  SemanticState& s = p.semantics;
  e.node = s.current_node;
  e.value = s.current_value;
  // A variable keeps the name already in the entry; a result or constant takes the one in its
  // record.
  if (e.node && e.node->node_class != NC_Variable) e.name = s.current_value->name;
  describe_operand(p, e);
}

// Leaves the node in the current state; the caller must copy it into e, as push_int_constant does.
// A hit gains a use and is not described again.
void find_constant_node(Pass1& p, std::uint32_t low, std::uint32_t high, std::uint8_t base, SemanticEntry& e) {
  SemanticState& s = p.semantics;
  // A constant with a pointer type is not shared with the plain numbers of its value.
  const bool shared = base < BT_Float && !e.descriptor_length;
  if (OperandNode* hit = shared ? cache_find_constant(p, low, base) : nullptr) {
    ++hit->uses;
    s.current_node = hit;
    s.current_value = hit->value;
    return;
  }
  OperandNode* n = new_operand_node(p);
  n->node_class = NC_Constant;
  n->value->kind = VK_Constant;
  n->value->word[0] = low;
  n->value->word[1] = base >= BT_Double ? high : 0;
  describe_operand(p, e);
  if (shared) {
    // Looked up again so that the cache slot is the one for this value when the new node is
    // inserted.
    cache_find_constant(p, low, base);
    cache_insert(p, "");
  }
}

void push_int_constant(Pass1& p, std::uint32_t value) {
  SemanticEntry e;
  e.flags = BT_Int;
  e.scalar_size = 2;
  find_constant_node(p, value, 0, BT_Int, e);
  e.node = p.semantics.current_node;
  e.value = p.semantics.current_value;
  e.node->op = 0;
  push_operand(p, e);
}

void find_variable_node(Pass1& p, SemanticEntry& e) {
  OperandNode* n = new_operand_node(p);
  n->node_class = NC_Variable;
  n->value->name = e.name;
  n->value->kind = VK_Variable;
  describe_operand(p, e);
  // describe_operand has to run before this test, as it sets VF_Volatile. A volatile variable
  // stays out of the cache, so this leaf cannot stand in for a later read.
  if (!(n->value->flags & VF_Volatile)) {
    cache_find_variable(p, e);
    p.semantics.current_node = n;
    p.semantics.current_value = n->value;
    cache_insert(p, e.name);
  }
}

void load_symbol_operand(Pass1&, SymbolRecord& s, SemanticEntry& e) {
  e = SemanticEntry{};
  e.name = s.name;
  e.descriptor = s.descriptor;
  e.descriptor_length = s.descriptor_length;
  std::uint8_t b = kClassBase[base_class_of(s)];
  // Each signed code is followed by its unsigned one: char 1 becomes 2, int 3 becomes 4, long 6
  // becomes 7.
  if ((s.flags & SF_Unsigned) && (b == BT_Char || b == BT_Int || b == BT_Long)) ++b;
  // The storage class must be 1 to 4: less one it fills the two bits at EF_StorageShift, and any
  // other value would spill into the flags above.
  e.flags = b | (static_cast<std::uint32_t>(storage_of(s) - 1) << EF_StorageShift);
  if (s.flags & SF_Const) e.flags |= EF_Const;
  if (s.flags & SF_Volatile) e.flags |= EF_Volatile;
  if (kBaseUnsigned[b < 8 ? b : 0] || (s.flags & SF_Unsigned)) e.flags |= EF_Unsigned;
  if (s.flags & SF_BitField) e.flags |= EF_BitField;
  if (s.attributes & SA_Near) e.flags |= OPF_Near;
  if (s.attributes & SA_Far) e.flags |= OPF_Far;
  if (s.attributes & SA_Huge) e.flags |= OPF_Huge;
  if (s.attributes & SA_Noreg) e.flags |= OPF_Noreg;
  if (storage_of(s) == SC_Register) e.flags |= EF_RegisterAttribute;
  e.scalar_size = s.base_size;
  e.tag = s.tag;
  e.symbol = &s;
  // Of the derived types just a pointer counts as an lvalue; arrays and functions get 0, and so do
  // plain structures and unions.
  e.lvalue = e.descriptor_length == 0 ? b < BT_Struct : e.descriptor[0] == DV_Pointer;
}

void mark_error(SemanticEntry& e) {
  e.flags |= EF_Error;
  e.flags &= ~EF_ReadOnly;
}

// ---- Statements ----

void append_tree(Pass1& p, OperandNode* node) {
  SemanticState& s = p.semantics;
  if (node->node_class == NC_Constant) node->op = 1;
  if (scope_level(p) == 0 || s.unevaluated_depth) return;
  check_reachable_statement(p, node);
  // A tree is kept when it is a control node or higher, has a destination to store to, or is an
  // argument, call or branch (codes 31 to 38). For a + b with no destination nothing is appended,
  // but the statement number still advances. The class is tested first, so value is not read for
  // control nodes.
  const bool kept = node->node_class >= NC_Control || node->value->next ||
                    (node->node_class == NC_Operator && node->op >= OP_Argument && node->op <= OP_BranchLast);
  if (kept) append_tree_item(p, node);
  // Both change after the append, because append_tree_item takes its sequence from the number and
  // compares the token's line with previous_line.
  ++s.statement_number;
  s.previous_line = last_shifted(p).line;
}

TreeItem* append_tree_item(Pass1& p, OperandNode* node) {
  SemanticState& s = p.semantics;
  if (scope_level(p) == 0) return nullptr;
  TreeItem* t = compiler::pool_new_as<TreeItem>(p.pools.pools, PK_TreeItems);
  const ShiftedToken& last = last_shifted(p);
  t->tree = node;
  t->sequence = s.statement_number;
  t->line = last.line;
  t->new_line = last.line != s.previous_line;
  t->first_column = t->last_column = 0;
  t->file_position = last.line_start;
  t->file = p.writer.token_file;
  take_for_header_span(p, *t);
  t->code_position = p.semantics.ir_insertion;
  *s.tree_tail = t;
  // tree_tail holds the address of the link to fill next, so it moves on to the new item's own
  // link.
  s.tree_tail = &t->next;
  return t;
}

bool check_operand(Pass1& p) {
  SemanticEntry& e = top_operand(p);
  if ((e.flags & EF_Error) || p.diag.syntax_reported) return false;
  e.flags |= EF_ValueUsed;
  return true;
}

bool check_operands(Pass1& p) {
  SemanticEntry& right = operand_at(p, 0);
  SemanticEntry& left = operand_at(p, 1);
  // The left slot becomes the result's, so it inherits the right operand's side effects before
  // that entry can be popped.
  left.flags |= EF_ValueUsed | (right.flags & EF_SideEffect);
  right.flags |= EF_ValueUsed;
  // One bad operand spoils the result: left is marked and the right entry popped, so a false
  // return leaves one entry and a true return both. The reference to left survives the pop, but
  // right must not be used after it.
  if ((left.flags | right.flags) & EF_Error) {
    mark_error(left);
    pop_operand(p);
    return false;
  }
  if (!p.diag.syntax_reported) return true;
  // The action stops here; its result stands for the phrase.
  mark_error(left);
  pop_operand(p);
  return false;
}

}  // namespace yelta
