#include "OperandTrees.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "AddressedLocals.h"
#include "AssemblyFile.h"
#include "ConstantFolding.h"
#include "Diag.h"
#include "FlowGraph.h"
#include "Labels.h"
#include "Operations.h"
#include "Options.h"
#include "Pass2.h"
#include "Tables.h"

namespace yorva {

namespace {

constexpr std::uint8_t kAlwaysCondition = 11;
constexpr std::size_t kSharedWalk = 256;  // nodes of a name's value that later reads may share
constexpr std::uint16_t kClassWidth[11] = {0, 1, 1, 2, 2, 4, 4, 2, 4, 8, 0};

std::uint16_t bucketOf(const char* name) { return table_name_hash16(name) & (kCacheHeads - 1); }

char* copyName(Pass2& p, const char* text) {
  const std::size_t n = std::strlen(text) + 1;
  char* s = function_arena_alloc(p, n);
  std::memcpy(s, text, n);
  return s;
}

OperandValueRecord* newValue(Pass2& p) { return table_new_as<OperandValueRecord>(p, TK_ValueRecords); }

// Whether a store through memory may change the variable: any but a compiler temporary or
// register whose address no operand has formed yet, and, for `by_function`, a local whose
// address no line of the function forms. A local counts by the whole function, not by
// what the block has read so far: in a loop, the pointer may come round from the turn
// before.
bool mayLiveInMemory(Pass2& p, const char* name, std::uint16_t var = 0, bool by_function = true) {
  if (!name || !*name) return false;
  if (name[0] != '@') return !by_function || memory_may_change(p, name);
  return variable_entry(p, var ? var : variable_of(p, name))->address_taken;
}

// A product, quotient or remainder costs a run-time routine's call to make again, and a
// name whose value is a plain leaf costs nothing to keep: those stay shared across a store
// through memory that cannot change what they read (the product's operands must stay
// shared for a later line to find it). Anything else is cheaper to make again than to keep
// in a register meanwhile, and is forgotten at such a store when it reads a variable of
// the program.
bool worthKeeping(const CacheLink* link) {
  const OperandTreeNode* n = link->node;
  if (link->name[0]) return n->kind == NK_Name;
  return n->kind == NK_Operator && (n->op == TO_Multiply || n->op == TO_Divide || n->op == TO_Remainder);
}

// Every cached link is filed under the variables that its tree reads, so that a store
// forgets exactly the links it makes stale. A tree too large to list, or one that reads
// memory or a variable that memory may hold, is filed apart: a store through memory
// forgets those. Trees share their nodes, so the walk visits each node once: walked as a
// tree, a chain of sums that each read the one before would take time doubling with
// every link.
void fileCacheLink(Pass2& p, CacheLink* link) {
  TreeState& t = p.trees;
  constexpr std::size_t kListed = 64;
  std::vector<const OperandTreeNode*> seen, stack{link->node};
  std::vector<std::uint16_t> vars;
  const bool by_function = worthKeeping(link);
  bool outside = mayLiveInMemory(p, link->name, 0, by_function);
  while (!stack.empty()) {
    const OperandTreeNode* n = stack.back();
    stack.pop_back();
    if (std::find(seen.begin(), seen.end(), n) != seen.end()) continue;
    if (seen.size() == kListed) {
      t.unlisted_links.push_back(link);
      return;
    }
    seen.push_back(n);
    if (n->kind == NK_Name && n->value->var) {
      if (std::find(vars.begin(), vars.end(), n->value->var) == vars.end()) vars.push_back(n->value->var);
      outside = outside || mayLiveInMemory(p, n->value->name, n->value->var, by_function);
    }
    if (n->kind != NK_Operator) continue;
    if (n->op == TO_Indirect || n->op == TO_BitAccess) outside = true;
    if (n->left) stack.push_back(n->left);
    if (n->right) stack.push_back(n->right);
  }
  if (outside) t.outside_links.push_back(link);
  for (std::uint16_t v : vars) {
    if (t.links_reading.size() <= v) t.links_reading.resize(v + 1u);
    t.links_reading[v].push_back(link);
  }
}

void addCacheLink(Pass2& p, std::uint16_t bucket, const char* name, OperandTreeNode* node) {
  auto* link = table_new_as<CacheLink>(p, TK_CacheLinks);
  link->name = name;
  link->node = node;
  link->next = p.trees.cache[bucket];
  p.trees.cache[bucket] = link;
  if (name[0] || node->kind != NK_Constant) fileCacheLink(p, link);  // a constant's own link never goes stale
}

// A forgotten link stays in its chain without a node: a lookup by name stops there (the
// links behind it hold older values), one by expression passes over it.
void forgetLinks(std::vector<CacheLink*>& links) {
  for (CacheLink* l : links) l->node = nullptr;
  links.clear();
}

void settleRegisters(Pass2& p, const std::vector<RegisterRecord*>& stale, std::uint16_t var, bool through_memory);

// After a store, no cached node may stand for a value that the store changed; a store
// through memory may change every variable that memory may hold. A register whose tree
// the store makes stale is settled.
void forgetCached(Pass2& p, std::uint16_t var, bool through_memory) {
  TreeState& t = p.trees;
  std::vector<RegisterRecord*> watched;
  for (RegisterRecord* head : t.registers)
    for (RegisterRecord* r = head; r; r = r->next)
      if (r->watch && r->watch->node && !r->read_as && r->block == t.block) watched.push_back(r);
  forgetLinks(t.unlisted_links);
  if (var && var < t.links_reading.size()) forgetLinks(t.links_reading[var]);
  if (through_memory) forgetLinks(t.outside_links);
  std::vector<RegisterRecord*> stale;
  for (RegisterRecord* r : watched)
    if (!r->watch->node) stale.push_back(r);
  if (!stale.empty()) settleRegisters(p, stale, var, through_memory);
}

std::uint16_t newBlock(Pass2& p) {
  TreeState& t = p.trees;
  table_new(p, TK_Blocks);
  const std::uint16_t b = static_cast<std::uint16_t>(table_count(p, TK_Blocks) - 1);
  reserve_block_order(p, 1);
  p.tables.block_order.blocks[p.tables.block_order.used++] = b;
  t.block = b;
  t.block_open = true;
  clear_operand_cache(p);
  return b;
}

// The block after one that a jump or a call ended; falls through unless the jump is
// unconditional.
void endBlock(Pass2& p, bool falls_through) {
  const std::uint16_t from = p.trees.block;
  const std::uint16_t to = newBlock(p);
  if (falls_through) add_flow_edge(p, from, to);
  p.trees.after_jump = !falls_through;
}

OperandTreeNode* newConstantLeaf(Pass2& p, std::uint64_t value, std::uint16_t cls, std::uint16_t width) {
  OperandTreeNode* n = new_tree_node(p, NK_Constant);
  n->value->value_kind = VK_Constant;
  n->value->constant = value;
  n->value->flags = cls | ((cls == 2 || cls == 4 || cls == 6) ? kUnsignedBit : 0);
  n->value->width = width;
  n->value->stmt = p.trees.statement_counter;
  addCacheLink(p, static_cast<std::uint16_t>(value & (kCacheHeads - 1)), "", n);
  return n;
}

OperandTreeNode* findCachedConstant(Pass2& p, std::uint64_t value, std::uint16_t cls) {
  for (CacheLink* l = p.trees.cache[value & (kCacheHeads - 1)]; l; l = l->next) {
    const OperandTreeNode* n = l->node;
    if (!n || l->name[0] || n->kind != NK_Constant || (n->value->flags & kClassMask) != cls) continue;
    const bool same = cls == OC_Double ? n->value->constant == value
                                       : static_cast<std::uint32_t>(n->value->constant) == static_cast<std::uint32_t>(value);
    if (same) return l->node;
  }
  return nullptr;
}

std::uint32_t expressionHash(const OperandTreeNode* n) {
  if (!n) return 0;
  if (n->kind == NK_Constant) return static_cast<std::uint32_t>(n->value->constant);
  return n->value->name ? table_name_hash16(n->value->name) : 0;
}

// Whether a tree, counted as the passes walk it (a shared node once per path to it), has more
// than `limit` nodes.
bool walksLongerThan(const OperandTreeNode* root, std::size_t limit) {
  std::vector<const OperandTreeNode*> stack{root};
  for (std::size_t count = 0; !stack.empty(); ++count) {
    if (count == limit) return true;
    const OperandTreeNode* n = stack.back();
    stack.pop_back();
    if (n->kind != NK_Operator) continue;
    if (n->left) stack.push_back(n->left);
    if (n->right) stack.push_back(n->right);
  }
  return false;
}

bool isCommutative(std::uint8_t op) {
  return op == TO_Add || op == TO_Multiply || op == TO_And || op == TO_Or || op == TO_Xor || op == TO_Equal ||
         op == TO_NotEqual;
}

constexpr std::uint32_t kShapeBits = kClassMask | kUnsignedBit;

// Whether a value has the class, sign and width of an access.
bool hasShape(const OperandValueRecord* v, std::uint32_t shape, std::uint16_t width) {
  return (v->flags & kShapeBits) == shape && v->width == width;
}

// An access through memory (`shaped`) is shared only with one of the same class, sign and
// width: a byte read and a word store through one pointer are two accesses.
OperandTreeNode* findCachedExpression(Pass2& p, std::uint8_t op, OperandTreeNode* l, OperandTreeNode* r,
                                      std::uint16_t& bucket, const OperandValueRecord* shaped = nullptr,
                                      std::uint8_t source_class = 0, std::uint32_t operation_shape = 0) {
  bucket = static_cast<std::uint16_t>((op + expressionHash(l) + expressionHash(r)) % 2047);
  for (CacheLink* c = p.trees.cache[bucket]; c; c = c->next) {
    OperandTreeNode* n = c->node;
    if (!n || c->name[0] || n->kind != NK_Operator || n->op != op) continue;
    if (shaped && !hasShape(n->value, shaped->flags & kShapeBits, shaped->width)) continue;
    // A relation's own class is its bit: its sign is the compare's.
    const std::uint32_t compared = is_relational_operator(op) ? kUnsignedBit : kShapeBits;
    if (operation_shape && (n->value->flags & compared) != (operation_shape & compared)) continue;
    if (op == TO_Convert && n->source_class != source_class) continue;
    if ((n->left == l && n->right == r) || (isCommutative(op) && n->left == r && n->right == l)) return n;
  }
  return nullptr;
}

// A far pointer is the one value of 3 bytes (a number added to one may be written as wide).
bool isFarPointerValue(const OperandTreeNode* n) { return n && n->kind != NK_Constant && n->value && n->value->width == 3; }

OperandTreeNode* newOperatorNode(Pass2& p, std::uint8_t op, OperandTreeNode* l, OperandTreeNode* r, std::uint32_t shape = 0) {
  OperandTreeNode* n = new_tree_node(p, NK_Operator);
  // An index plus a far pointer is a far pointer, whichever operand comes first.
  const bool far_right = op == TO_Add && isFarPointerValue(r) && !isFarPointerValue(l);
  *n->value = *(far_right ? r : l)->value;
  if (shape) n->value->flags = (n->value->flags & ~kShapeBits) | shape;
  n->op = op;
  n->left = l;
  n->right = r;
  n->value->next = nullptr;
  n->value->tree = nullptr;
  n->value->var = 0;
  n->value->value_kind = VK_Expression;
  n->value->stmt = p.trees.statement_counter;
  char name[16];
  std::snprintf(name, sizeof name, "$T%u", ++p.trees.temporary_counter);
  n->value->name = copyName(p, name);
  // A relation's value and a logical not's are one bit, as their destinations are: a later
  // read of that shares it, and a conversion widens the byte that holds it.
  if (is_relational_operator(op) || op == TO_LogicalNot) n->value->flags = (n->value->flags & ~kClassMask) | OC_Bit, n->value->width = 1;
  // Two far pointers differ by a number, not by a far pointer: an int, or a long when it
  // is scaled afterwards ("diff."), so that the shift keeps the sign of a difference of
  // more than 32K bytes.
  if (op == TO_Subtract && isFarPointerValue(l) && isFarPointerValue(r)) {
    const bool scaled = p.reader.pointer_difference == 2;
    n->value->flags = (n->value->flags & ~kShapeBits) | (scaled ? OC_SignedLong : OC_SignedWord);
    n->value->width = scaled ? 4 : 2;
  }
  return n;
}

// A folded result takes the place of the operator node: a constant leaf, shared as any other.
OperandTreeNode* tryFold(Pass2& p, std::uint8_t op, OperandTreeNode* l, OperandTreeNode* r,
                         bool unsigned_operation = false) {
  const FoldResult f = fold_constants(p, op, l, r, unsigned_operation);
  if (!f.folded) return nullptr;
  if (OperandTreeNode* cached = findCachedConstant(p, f.value, f.result_class)) return cached;
  return newConstantLeaf(p, f.value, f.result_class, kClassWidth[f.result_class]);
}

// Whether sum's left operand still reads what a new read would: a constant, a node of this
// line, or a name no store has written since (its cache link still leads to the leaf).
bool stillCurrent(Pass2& p, const OperandTreeNode* sum) {
  const OperandTreeNode* x = sum->left;
  if (sum->value->stmt == p.trees.statement_counter || x->kind == NK_Constant) return true;
  if (x->kind != NK_Name || !x->value->name) return false;
  for (const CacheLink* l = p.trees.cache[bucketOf(x->value->name)]; l; l = l->next)
    if (std::strcmp(l->name, x->value->name) == 0) return l->node == x;
  return false;
}

// Constants go right of a commutative operator, names right of operator nodes, and of two
// names the greater text goes right; (x + c1) + c2 folds its constants together while x
// is still current: after a store to x, an earlier x + c1 stands for the value read
// before it (x = x + 5; x = x + 7 is not x + 12).
void orderOperands(Pass2& p, std::uint8_t op, OperandTreeNode*& l, OperandTreeNode*& r) {
  if (!r || !isCommutative(op)) return;
  const bool swap = (l->kind == NK_Constant && r->kind != NK_Constant) ||
                    (l->kind == NK_Name && r->kind == NK_Operator) ||
                    (l->kind == NK_Name && r->kind == NK_Name && std::strcmp(l->value->name, r->value->name) > 0);
  if (swap) std::swap(l, r);
  if ((op == TO_Add || op == TO_Multiply) && r->kind == NK_Constant && l->kind == NK_Operator && l->op == op &&
      l->right && l->right->kind == NK_Constant && stillCurrent(p, l)) {
    if (OperandTreeNode* c = tryFold(p, op, l->right, r)) {
      r = c;
      l = l->left;
    }
  }
}

}  // namespace

bool is_register_name(const char* text) { return text[0] == '@' && text[1] == 'R'; }
bool is_temporary_name(const char* text) { return text[0] == '@' && text[1] == 'T'; }

void end_function_trees(Pass2& p) {
  const std::uint32_t at = p.trees.at_temporary;
  p.trees = TreeState{};
  p.trees.at_temporary = at;
}

void start_function_trees(Pass2& p) {
  // A function that never reached its ENDFN leaves its tables: the entry is block 0 again.
  if (table_count(p, TK_Blocks) != 0) reset_function_tables(p);
  end_function_trees(p);
  reset_argument_copies(p);
  p.tables.block_order.used = 0;
  // The names that lines outside a function entered (an initialising move's "#$_c") are
  // none of its variables, and variable 0 must be none: no name lookup finds it.
  set_table_count(p, TK_Variables, 0);
  table_new(p, TK_Variables);  // variable 0 is none
  read_addressed_locals(p);
  newBlock(p);
}

namespace {

bool hasSideEffects(const OperandTreeNode* root) {
  return any_tree_node(root, [](const OperandTreeNode* n) {
    return (n->value->flags & kVolatileBit) || (n->kind == NK_Operator && n->op == TO_Call);
  });
}

// A register result that no line read: at the line that wrote it.
void checkResultUse(Pass2& p) {
  const std::uint32_t line = p.diag.token_line;
  std::vector<const RegisterRecord*> unread;
  for (const RegisterRecord* head : p.trees.registers)
    for (const RegisterRecord* r = head; r; r = r->next)
      if (!r->reads) unread.push_back(r);
  std::sort(unread.begin(), unread.end(), [](auto* a, auto* b) { return a->line < b->line; });
  for (const RegisterRecord* r : unread) {
    p.diag.token_line = r->line;
    report_warning_at_token(p, hasSideEffects(r->node) ? W5023 : W5024);
  }
  p.diag.token_line = line;
}

}  // namespace

void finish_function_trees(Pass2& p) {
  TreeState& t = p.trees;
  if (!t.block_open) return;
  checkResultUse(p);
  release_argument_copies(p);
  for (const TreeState::PendingJump& j : t.jumps)
    if (j.label->block) add_flow_edge(p, j.block, static_cast<std::uint16_t>(j.label->block - 1));
  if (!t.returned) t.exit_block = t.block;
  t.block_open = false;
}

TreeOperandEntry& push_operand(Pass2& p) {
  TreeState& t = p.trees;
  if (t.count >= kOperandLimit) report_fatal(p, F4005);
  TreeOperandEntry& e = t.stack[++t.count];
  e = TreeOperandEntry{};
  return e;
}

TreeOperandEntry& operand_entry(Pass2& p, std::uint32_t i) { return p.trees.stack[i]; }

void drop_operands(Pass2& p, std::uint32_t n) { p.trees.count = n > p.trees.count ? 0 : p.trees.count - n; }

void push_constant_operand(Pass2& p, std::uint64_t value, std::uint16_t constant_class) {
  TreeOperandEntry& e = push_operand(p);
  const OperationInfo& info = operation_info(p.reader.operation);
  std::uint16_t cls = constant_class;
  if (cls <= OC_Bit && info.operand_class >= OC_SignedByte && info.operand_class <= OC_Bit) cls = info.operand_class;
  e.flags = cls | p.trees.pending_qualifiers;
  p.trees.pending_qualifiers = 0;
  e.width = info.width && p.reader.operation < 233 ? info.width : kClassWidth[cls];
  e.is_constant = true;
  OperandTreeNode* n = findCachedConstant(p, value, cls);
  e.node = n ? n : newConstantLeaf(p, value, cls, e.width);
  if (n) ++n->uses;
  else e.node->uses = 1;
}

namespace {

OperandTreeNode* newNameNode(Pass2& p, const TreeOperandEntry& e, std::uint16_t var, std::uint32_t shape, std::uint16_t width) {
  OperandTreeNode* n = new_tree_node(p, NK_Name);
  VariableEntry* v = variable_entry(p, var);
  n->value->name = v->name;
  n->value->var = var;
  n->value->flags = (e.flags & ~kClassMask) | shape | kNameMarkBit;
  n->value->width = width;
  n->value->far_mark = e.far_mark;
  n->value->stmt = p.trees.statement_counter;
  n->uses = 1;
  if (width > v->width) v->width = width;
  return n;
}

}  // namespace

namespace {
void readName(Pass2& p, TreeOperandEntry& e);
}  // namespace

void push_name_operand(Pass2& p, const char* name) {
  name = read_temporary_name(p, name);
  TreeOperandEntry& e = push_operand(p);
  const OperationInfo& info = operation_info(p.reader.operation);
  e.name = copyName(p, name);
  // A "retval" line reads its operand with the class of the return value.
  const bool retval = p.reader.operation == kRetvalOperation && p.reader.return_value_size;
  e.flags = (retval ? class_of_size(p.reader.return_value_size) : info.operand_class) | p.trees.pending_qualifiers;
  e.far_mark = p.trees.pending_far ? kFarAccess : 0;
  // A far pointer is its 3 bytes, whatever the line reads through it.
  const bool far_pointer = p.trees.pending_far_pointer;
  p.trees.pending_qualifiers = 0;
  p.trees.pending_far = false;
  p.trees.pending_far_pointer = false;
  e.width = retval ? p.reader.return_value_size : info.width ? info.width : kClassWidth[info.operand_class];
  e.mark = 1;
  e.far_pointer = far_pointer;
  // Labels and called functions are no variables of the function; a call's result is. A
  // register or temporary called holds the function's address: it is read.
  const bool first_of_call = p.reader.operation >= 210 && p.reader.operation <= 224 && p.trees.count == 1;
  if (first_of_call && !is_register_name(name) && !is_temporary_name(name)) {
    e.node = new_tree_node(p, NK_Name);
    e.node->value->name = e.name;
    e.node->uses = 1;
    e.callee_name = true;
    return;
  }
  readName(p, e);
}

void read_called_pointer(Pass2& p) {
  TreeState& t = p.trees;
  if (!t.count) return;
  TreeOperandEntry& e = operand_entry(p, t.count);
  if (!e.callee_name) return;
  // "call [f]": f is no function but the pointer to one, read like any variable.
  e.callee_name = false;
  --e.node->uses;
  e.node = nullptr;
  readName(p, e);
}

namespace {

void readName(Pass2& p, TreeOperandEntry& e) {
  const OperationInfo& info = operation_info(p.reader.operation);
  const char* name = e.name;
  e.is_register = is_register_name(name);
  if (is_temporary_name(name)) note_temporary_number(p, name);
  if (e.is_register) return;  // bound when the line knows whether it reads or writes it
  note_argument_reference(p, e.name);
  const std::uint16_t var = variable_of(p, e.name);
  const std::uint16_t bucket = bucketOf(e.name);
  const bool far_pointer = e.far_pointer;
  const std::uint32_t shape = far_pointer ? std::uint32_t{OC_SignedLong} : (e.flags & kClassMask) | (info.is_unsigned ? kUnsignedBit : 0);
  const std::uint16_t width = far_pointer ? 3 : e.width;
  for (CacheLink* l = p.trees.cache[bucket]; l && !(e.flags & kVolatileBit); l = l->next) {
    if (std::strcmp(l->name, e.name) != 0) continue;
    // The newest link of the name holds its value; once forgotten, the links behind it are
    // older values (a = n; a = x + [q]; a store through memory: a is not n).
    if (!l->node) break;
    // A value read from a volatile object was read once: the name holds it, the object
    // is not read again for it.
    if (l->node->value->flags & kVolatileBit) break;
    // The name's current value; read with another class or width, it is read afresh.
    if (!hasShape(l->node->value, shape, width)) break;
    // A large value is read back from the name: shared, every expression that read the one
    // before would walk that one's tree again, so the walks would grow exponentially.
    if (walksLongerThan(l->node, kSharedWalk)) break;
    e.node = l->node;
    ++e.node->uses;
    if (e.node->kind == NK_Name) e.node->value->far_mark |= e.far_mark;
    return;
  }
  e.node = newNameNode(p, e, var, shape, width);
  // A volatile read is its own leaf: never shared.
  if (!(e.flags & kVolatileBit)) addCacheLink(p, bucket, variable_entry(p, var)->name, e.node);
}

}  // namespace

namespace {

void readAsIndex(Pass2& p, TreeOperandEntry& e) {
  if (!e.name || e.is_register || e.far_pointer || !e.node || e.node->kind != NK_Name || e.node->value->width != 3) return;
  // No number is 3 bytes wide: only lines like this one made the variable so.
  VariableEntry* v = variable_entry(p, e.node->value->var);
  if (v->width == 3) v->width = 2;
  --e.node->uses;
  e.node = nullptr;
  e.flags = (e.flags & ~kClassMask) | OC_SignedWord;
  e.width = 2;
  readName(p, e);
}

}  // namespace

void read_far_pointer_index(Pass2& p, TreeOperandEntry& first, TreeOperandEntry& second) {
  // A register's value has its own width: a far pointer there makes the first the index.
  if (second.is_register && isFarPointerValue(second.node)) readAsIndex(p, first);
  else if (isFarPointerValue(first.node)) readAsIndex(p, second);
}

void name_itself(Pass2& p, TreeOperandEntry& e) {
  if (!e.node || e.node->kind == NK_Name || !e.name) return;
  const std::uint16_t var = variable_of(p, e.name);
  if (!var) return;
  --e.node->uses;
  const std::uint32_t shape = (e.flags & kClassMask) | (operation_info(p.reader.operation).is_unsigned ? kUnsignedBit : 0);
  e.node = newNameNode(p, e, var, shape, e.width);
}

FoldResult fold_constants(Pass2& p, std::uint8_t op, const OperandTreeNode* l, const OperandTreeNode* r,
                          bool unsigned_operation) {
  if (l->kind != NK_Constant || (r && r->kind != NK_Constant) || (!r && !is_unary_operator(op))) return {};
  if (!is_foldable_operator(op)) return {};
  const auto cls = static_cast<std::uint8_t>(l->value->flags & kClassMask);
  const std::uint64_t b = r ? r->value->constant : 0;
  FoldResult f;
  if (cls == OC_Float || cls == OC_Double) {
    f = fold_floating(op, cls, l->value->constant, b);
  } else {
    bool difference = p.reader.pointer_difference != 0;
    f = fold_integer(op, cls, static_cast<std::uint32_t>(l->value->constant), static_cast<std::uint32_t>(b), difference,
                     unsigned_operation);
    if (!difference) p.reader.pointer_difference = 0;
  }
  if (f.folded && f.warn) {
    if (f.warning == W5017) report_warning_at_token(p, f.warning, {f.operator_text});
    else report_warning_at_token(p, f.warning);
  }
  return f;
}

std::uint16_t operand_class_bytes(std::uint32_t cls) { return cls < 11 ? kClassWidth[cls] : 0; }

OperandTreeNode* new_tree_node(Pass2& p, std::uint8_t kind) {
  auto* n = table_new_as<OperandTreeNode>(p, TK_TreeNodes);
  n->kind = kind;
  n->value = newValue(p);
  return n;
}

OperandTreeNode* build_operator_node(Pass2& p, std::uint8_t op, OperandTreeNode* l, OperandTreeNode* r,
                                    std::uint32_t shape) {
  if (OperandTreeNode* folded = tryFold(p, op, l, r, (shape & kUnsignedBit) != 0)) return p.trees.current = folded;
  orderOperands(p, op, l, r);
  if (op == TO_Subtract && r->kind == NK_Constant) {
    // x - c is x + (-c), so that the sum regroups with other constants.
    if (OperandTreeNode* negated = tryFold(p, TO_Negate, r, nullptr)) return build_operator_node(p, TO_Add, l, negated, shape);
  }
  std::uint16_t bucket = 0;
  if (OperandTreeNode* cached = findCachedExpression(p, op, l, r, bucket, nullptr, 0, shape)) {
    ++cached->uses;
    return p.trees.current = cached;
  }
  OperandTreeNode* n = newOperatorNode(p, op, l, r, shape);
  n->uses = 1;
  const bool is_volatile = (n->value->flags & kVolatileBit) || (r && (r->value->flags & kVolatileBit));
  if (op != TO_Argument && op != TO_Call && !is_volatile) addCacheLink(p, bucket, "", n);
  return p.trees.current = n;
}

namespace {

// A unary node of op over source with its own class and width: shared only with one of
// the same source, class, sign, width and source class.
OperandTreeNode* shapedNode(Pass2& p, std::uint8_t op, OperandTreeNode* source, std::uint32_t shape, std::uint16_t width,
                            std::uint8_t source_class = 0) {
  OperandValueRecord wanted{};
  wanted.flags = shape;
  wanted.width = width;
  std::uint16_t bucket = 0;
  if (OperandTreeNode* cached = findCachedExpression(p, op, source, nullptr, bucket, &wanted, source_class)) {
    ++cached->uses;
    return p.trees.current = cached;
  }
  OperandTreeNode* n = newOperatorNode(p, op, source, nullptr);
  n->uses = 1;
  n->value->flags = (n->value->flags & ~kShapeBits) | shape;
  n->value->width = width;
  n->source_class = source_class;
  if (!(n->value->flags & kVolatileBit)) addCacheLink(p, bucket, "", n);
  return p.trees.current = n;
}

}  // namespace

void widen_to_block(Pass2& p, OperandValueRecord* value, std::uint16_t var, std::uint16_t size) {
  if (value) {
    value->flags = (value->flags & ~(kClassMask | kUnsignedBit)) | OC_Block;
    if (value->width < size) value->width = size;
  }
  VariableEntry* entry = var ? variable_entry(p, var) : nullptr;
  if (entry && entry->width < size) entry->width = size;
}

OperandTreeNode* build_conversion_node(Pass2& p, OperandTreeNode* source, std::uint32_t cls, std::uint16_t width,
                                       std::uint8_t source_class) {
  if (OperandTreeNode* folded = tryFold(p, TO_Convert, source, nullptr)) {
    folded->value->flags = (folded->value->flags & ~kShapeBits) | cls;
    folded->value->width = width;
    return p.trees.current = folded;
  }
  // Conversions of one operand to other classes or widths are other values; the result
  // has the sign of its own class, not of its source.
  return shapedNode(p, TO_Convert, source, cls, width, source_class);
}

OperandTreeNode* build_indirection(Pass2& p, OperandTreeNode* address, std::uint32_t flags, std::uint16_t width) {
  return shapedNode(p, TO_Indirect, address, flags & (kShapeBits | kVolatileBit), width);
}

OperandTreeNode* dummy_operand(Pass2& p) {
  OperandTreeNode* n = new_tree_node(p, NK_Name);
  n->value->name = "dummy";
  n->value->flags = OC_SignedWord;
  n->value->width = 2;
  n->value->stmt = p.trees.statement_counter;
  return n;
}

void clear_operand_cache(Pass2& p) {
  TreeState& t = p.trees;
  t.cache.fill(nullptr);
  t.links_reading.clear();
  t.outside_links.clear();
  t.unlisted_links.clear();
}

OperandTreeNode* copy_node(Pass2& p, const OperandTreeNode* n) {
  OperandTreeNode* c = new_tree_node(p, n->kind);
  OperandValueRecord* v = c->value;
  *c = *n;
  *v = *n->value;
  c->value = v;
  v->next = nullptr;
  c->marks = 0;
  c->uses = 1;
  return c;
}

OperandTreeNode* copy_tree(Pass2& p, const OperandTreeNode* root, std::uint16_t stmt) {
  if (!root) return nullptr;
  std::unordered_map<const OperandTreeNode*, OperandTreeNode*> copies;
  std::vector<const OperandTreeNode*> order, stack{root};
  while (!stack.empty()) {
    const OperandTreeNode* n = stack.back();
    stack.pop_back();
    if (!n || copies.count(n)) continue;
    OperandTreeNode* c = copy_node(p, n);
    c->value->stmt = stmt;
    c->uses = 0;
    copies.emplace(n, c);
    order.push_back(n);
    stack.push_back(n->right);
    stack.push_back(n->left);
  }
  // Each copy is used by as many parents as its original has inside the tree.
  for (const OperandTreeNode* n : order) {
    OperandTreeNode* c = copies[n];
    if (n->left) ++(c->left = copies[n->left])->uses;
    if (n->right) ++(c->right = copies[n->right])->uses;
  }
  OperandTreeNode* copy = copies[root];
  copy->uses = 1;
  return copy;
}

std::size_t substitute_value(OperandTreeNode* tree, std::uint16_t var, const OperandValueRecord& by) {
  std::vector<OperandTreeNode*> leaves;
  any_tree_node(tree, [&](const OperandTreeNode* n) {
    if (n->kind == NK_Name && n->value->var == var) leaves.push_back(const_cast<OperandTreeNode*>(n));
    return false;
  });
  for (OperandTreeNode* leaf : leaves) {
    leaf->value->var = by.var;
    leaf->value->name = by.name;
  }
  return leaves.size();
}

void build_line_assignment(Pass2& p, TreeOperandEntry& destination, OperandTreeNode* source) {
  TreeState& t = p.trees;
  OperandValueRecord* d = newValue(p);
  d->stmt = static_cast<std::uint16_t>(t.statement_counter + 1);
  d->flags = destination.flags;
  d->width = destination.width;
  d->far_mark = destination.far_mark;
  // A store through memory names an indirection written as the operand (in brackets: the
  // entry then stands for that node, by its name). A variable whose value a computed node
  // holds is still a variable, also when that node is a load through memory: after
  // "movi [@R5], _g3" a store to _g3 is no store through @R5.
  const OperandTreeNode* place = destination.node;
  const bool through_memory = place && place->kind == NK_Operator && (place->op == TO_Indirect || place->op == TO_BitAccess) &&
                              destination.name == place->value->name;
  if (through_memory) {
    // The store's own node: what the passes make of an earlier read of the same memory,
    // which the cache gave the line, never changes where the store goes. Its address stays
    // shared, so it is computed once.
    d->value_kind = VK_Expression;
    d->tree = copy_node(p, destination.node);
    d->tree->value->stmt = d->stmt;
  } else {
    d->name = is_register_argument_name(p, destination.name) ? argument_copy(p, destination.name) : destination.name;
    d->var = variable_of(p, d->name);
  }
  OperandValueRecord** end = &source->value->next;
  while (*end) end = &(*end)->next;
  *end = d;
  append_statement(p, source);
  // Later reads of the name share the node; nothing cached may stand for its old value.
  // Registers are read through their records, never by name, so no cached tree reads one.
  if (!destination.is_register) forgetCached(p, d->var, through_memory);
  if (!through_memory && !destination.is_register) addCacheLink(p, bucketOf(d->name), d->name, source);
  if (destination.is_register) record_register_operand(p, destination.name, source);
}

void append_statement(Pass2& p, OperandTreeNode* node) {
  TreeState& t = p.trees;
  if (!t.block_open) return;
  if (node->kind == NK_Constant) node->op = 1;
  if (t.after_jump && node->kind != NK_Control) report_warning_at_token(p, W6001);
  if (node->kind <= NK_Operator) process_statement_arguments(p, node);
  t.after_jump = false;
  auto* item = table_new_as<StatementItem>(p, TK_StatementItems);
  item->tree = node;
  item->line = p.diag.token_line;
  // The source line comment read last: code selection echoes it before the statement.
  item->mark = statement_mark(p);
  item->block_seq = t.statement_counter;
  item->number = ++t.statement_counter;
  StatementItem* tail = block_statements(p, t.block);
  // Blocks are filled in turn from empty: the statement appended last ends this one.
  if (tail && t.last_statement) tail = t.last_statement;
  t.last_statement = item;
  if (!tail) return set_block_statements(p, t.block, item);
  while (tail->next) tail = tail->next;
  tail->next = item;
}

void place_label(Pass2& p, LabelEntry* label) {
  TreeState& t = p.trees;
  if (!t.block_open) return;
  const std::uint16_t from = t.block;
  const bool falls_through = !t.after_jump;
  const bool empty = !block_statements(p, from);
  // A label on an empty block that nothing jumped to yet names that block.
  const std::uint16_t b = empty && from != 0 ? from : newBlock(p);
  if (b != from && falls_through) add_flow_edge(p, from, b);
  clear_operand_cache(p);
  t.call_result = {};
  label->block = static_cast<std::uint16_t>(b + 1);
  t.after_jump = false;
  OperandTreeNode* n = new_tree_node(p, NK_Control);
  n->op = CO_Label;
  n->label = label;
  append_statement(p, n);
}

void append_jump(Pass2& p, LabelEntry* label, std::uint8_t condition) {
  TreeState& t = p.trees;
  if (!t.block_open) return;
  OperandTreeNode* n = new_tree_node(p, NK_Control);
  const bool conditional = condition != kAlwaysCondition;
  n->op = conditional ? CO_ConditionalJump : CO_Jump;
  n->condition = condition;
  n->label = label;
  append_statement(p, n);
  t.jumps.push_back({t.block, label});
  endBlock(p, conditional);
}

namespace {

// The call's value is its result, stored into the result's destination within the call's
// own statement: the call ends its block, so later lines read the result from there.
OperandValueRecord* callResultAssignment(Pass2& p, OperandTreeNode* call, const TreeOperandEntry& result,
                                         std::uint16_t size) {
  const std::uint32_t cls = class_of_size(size);
  call->value->flags = (call->value->flags & ~(kClassMask | kUnsignedBit)) | cls;
  call->value->width = size;
  OperandValueRecord* d = newValue(p);
  d->stmt = static_cast<std::uint16_t>(p.trees.statement_counter + 1);
  d->flags = cls;
  d->width = size;
  d->name = result.is_register ? new_temporary(p) : result.name;
  d->var = variable_of(p, d->name);
  VariableEntry* v = variable_entry(p, d->var);
  if (v->width < size) v->width = size;
  call->value->next = d;
  return d;
}

OperandTreeNode* resultLeaf(Pass2& p, const OperandValueRecord* d) {
  OperandTreeNode* leaf = new_tree_node(p, NK_Name);
  *leaf->value = *d;
  leaf->value->next = nullptr;
  leaf->value->flags |= kNameMarkBit;
  leaf->value->stmt = p.trees.statement_counter;
  return leaf;
}

}  // namespace

void append_call(Pass2& p, OperandTreeNode* callee, TreeOperandEntry* result, std::uint16_t size) {
  TreeState& t = p.trees;
  if (!t.block_open) return;
  OperandTreeNode* call = new_tree_node(p, NK_Operator);
  *call->value = *callee->value;
  call->value->next = nullptr;
  call->value->var = 0;
  call->value->value_kind = VK_Expression;
  call->op = TO_Call;
  const std::uint16_t line = p.reader.operation;  // call, callnr, swi, swinr
  call->call_form = static_cast<std::uint8_t>((line == 222 || line == 224 ? kCallStackArguments : 0) |
                                              (line == 223 || line == 224 ? kCallSoftwareInterrupt : 0));
  call->left = callee;
  call->uses = 1;
  OperandValueRecord* d = result ? callResultAssignment(p, call, *result, size) : nullptr;
  append_statement(p, call);
  t.call_blocks.push_back(t.block);
  endBlock(p, true);
  if (!d) return;
  if (!result->is_register) return forgetCached(p, d->var, false);
  // The register stands for the call (its warnings name a call); reads give the temporary.
  OperandTreeNode* leaf = resultLeaf(p, d);
  record_register_operand(p, result->name, call)->read_as = leaf;
  t.call_result = {d, leaf, 0};
}

bool connect_call_result(Pass2& p, const TreeOperandEntry& source, const TreeOperandEntry& destination) {
  TreeState::PendingResult& pending = p.trees.call_result;
  if (!pending.destination || pending.lines != 1 || !source.is_register || source.node != pending.leaf) return false;
  const OperandTreeNode* place = destination.node;
  const bool through_memory = place && place->kind == NK_Operator && (place->op == TO_Indirect || place->op == TO_BitAccess);
  if (destination.is_register || through_memory || !destination.name || (destination.flags & kVolatileBit) ||
      destination.width != pending.destination->width || is_register_argument_name(p, destination.name))
    return false;
  OperandValueRecord* d = pending.destination;
  d->name = destination.name;
  d->var = variable_of(p, d->name);
  d->flags = (d->flags & ~kClassMask) | (destination.flags & kClassMask);
  d->far_mark = destination.far_mark;
  // Should the register be read again, it reads the variable that now holds the result.
  pending.leaf->value->name = d->name;
  pending.leaf->value->var = d->var;
  pending = {};
  forgetCached(p, d->var, false);
  return true;
}

void note_line_start(Pass2& p) {
  TreeState::PendingResult& pending = p.trees.call_result;
  if (pending.destination && ++pending.lines > 1) pending = {};
}

std::uint32_t class_of_size(std::uint16_t size) {
  switch (size) {
    case 1: return OC_SignedByte;
    case 2: return OC_SignedWord;
    case 3: case 4: return OC_SignedLong;
    case 8: return OC_Double;
    default: return OC_Block;
  }
}

void append_return(Pass2& p) {
  if (!p.trees.block_open) return;
  OperandTreeNode* n = new_tree_node(p, NK_Control);
  n->op = CO_Return;
  append_statement(p, n);
  // The first pass may lay the return out before other code: control never falls from it
  // into the next label, and its block, not the last one, is where the function ends.
  TreeState& t = p.trees;
  if (!t.returned) t.exit_block = t.block;
  t.returned = true;
  t.after_jump = true;
}

std::uint16_t variable_of(Pass2& p, const char* name) {
  TreeState& t = p.trees;
  const std::uint16_t bucket = bucketOf(name);
  for (std::uint16_t v = t.variable_heads[bucket]; v; v = variable_entry(p, v)->next)
    if (std::strcmp(variable_entry(p, v)->name, name) == 0) return v;
  auto* e = table_new_as<VariableEntry>(p, TK_Variables);
  const auto v = static_cast<std::uint16_t>(table_count(p, TK_Variables) - 1);
  e->name = copyName(p, name);
  e->next = t.variable_heads[bucket];
  // The return value is read by the caller, after the function's end.
  e->external = name[0] == '_' || std::strcmp(name, kReturnValueName) == 0;
  t.variable_heads[bucket] = v;
  return v;
}

VariableEntry* variable_entry(Pass2& p, std::uint16_t var) { return table_item_as<VariableEntry>(p, TK_Variables, var); }
std::uint16_t variable_count(const Pass2& p) { return table_count(p, TK_Variables); }

void note_temporary_number(Pass2& p, const char* name) {
  char* end = nullptr;
  const unsigned long n = std::strtoul(name + 2, &end, 10);
  if (end == name + 2 || *end != '\0' || n >= 0xFFFFFFFFul) return;
  if (n >= p.trees.at_temporary) p.trees.at_temporary = static_cast<std::uint32_t>(n + 1);
}

const char* new_temporary(Pass2& p) {
  char name[16];
  std::snprintf(name, sizeof name, "@T%u", p.trees.at_temporary++);
  const char* made = copyName(p, name);
  p.trees.made_temporaries.emplace(made, nullptr);
  return made;
}

// The counter is raised only by the numbers read so far: a temporary of the first pass
// with a number this pass already gave one of its own in the function is another
// variable, read under a name of its own.
const char* read_temporary_name(Pass2& p, const char* name) {
  if (!is_temporary_name(name)) return name;
  note_temporary_number(p, name);
  auto it = p.trees.made_temporaries.find(name);
  if (it == p.trees.made_temporaries.end()) return name;
  if (!it->second) it->second = new_temporary(p);
  return it->second;
}

RegisterRecord* find_register_record(Pass2& p, const char* name) {
  for (RegisterRecord* r = p.trees.registers[table_name_hash16(name) & 0xFF]; r; r = r->next)
    if (std::strcmp(r->name, name) == 0) return r;
  return nullptr;
}

namespace {

// A link that no lookup finds: the store that makes the tree stale forgets it.
CacheLink* watchTree(Pass2& p, OperandTreeNode* tree) {
  auto* link = table_new_as<CacheLink>(p, TK_CacheLinks);
  link->name = "";
  link->node = tree;
  fileCacheLink(p, link);
  return link;
}

// The operator nodes that statements compute, each with the place of the last statement
// that computes it, counted along the block from the statement the walk starts after. A
// shared node keeps the value it was computed with, where a leaf reads its variable again
// wherever it stands. A line that writes a register computes nothing: it goes before code
// selection. One walk from the earliest write serves every register that a store settles:
// walked again for each, a long expression of registers took time growing with the square
// of its length.
struct ComputedNodes {
  std::unordered_map<const StatementItem*, std::size_t> place;
  std::unordered_map<const OperandTreeNode*, std::size_t> last;
};

ComputedNodes computedAfter(const StatementItem* start) {
  ComputedNodes c;
  auto writesRegister = [](const StatementItem* s) {
    for (const OperandValueRecord* d = s->tree->value->next; d; d = d->next)
      if (d->stmt == s->number && d->name && is_register_name(d->name)) return true;
    return false;
  };
  std::size_t at = 0;
  c.place.emplace(start, at);
  for (const StatementItem* s = start->next; s; s = s->next) {
    c.place.emplace(s, ++at);
    if (!s->tree || s->tree->kind > NK_Operator || writesRegister(s)) continue;
    any_tree_node(s->tree, [&](const OperandTreeNode* n) {
      if (n->kind == NK_Operator) c.last[n] = at;
      return false;
    });
  }
  return c;
}

// Whether a statement after the register's write, up to the one just appended, computes
// the node; `since` walked from the register's write or from one before it.
bool computedSinceWrite(const ComputedNodes& since, const RegisterRecord* r, const OperandTreeNode* n) {
  if (!r->written_by) return false;
  const auto write = since.place.find(r->written_by);
  const auto computed = since.last.find(n);
  return computed != since.last.end() && computed->second > write->second;
}

// Whether the register's tree, below the nodes computed since its write, reads what the
// store changed: the variable, and where the store goes through memory or the variable may
// lie in memory, memory and the variables that memory may hold. A tree too large to look
// through counts as changed.
bool readsChangedValue(Pass2& p, const RegisterRecord* r, const ComputedNodes& since, std::uint16_t var,
                       bool through_memory) {
  constexpr std::size_t kLooked = 64;
  const bool memory = through_memory || (var && mayLiveInMemory(p, variable_entry(p, var)->name, var, false));
  std::vector<const OperandTreeNode*> stack{r->node};
  std::unordered_set<const OperandTreeNode*> seen;
  while (!stack.empty()) {
    const OperandTreeNode* n = stack.back();
    stack.pop_back();
    if (!n || computedSinceWrite(since, r, n) || !seen.insert(n).second) continue;
    if (seen.size() > kLooked) return true;
    if (n->kind == NK_Name && n->value->var && (n->value->var == var || (through_memory && mayLiveInMemory(p, n->value->name, n->value->var, false))))
      return true;
    if (n->kind != NK_Operator) continue;
    if (memory && (n->op == TO_Indirect || n->op == TO_BitAccess || n->op == TO_Call)) return true;
    stack.push_back(n->left);
    stack.push_back(n->right);
  }
  return false;
}

// From now on the register is read from a temporary that the line which wrote it stores:
// its tree computed there has the value the register was given.
void keepRegisterValue(Pass2& p, RegisterRecord* r) {
  OperandValueRecord* d = nullptr;
  for (OperandValueRecord* v = r->node->value->next; v; v = v->next)
    if (v->value_kind != VK_Expression && v->name && std::strcmp(v->name, r->name) == 0) d = v;
  if (!d) return;
  d->name = new_temporary(p);
  d->var = variable_of(p, d->name);
  VariableEntry* e = variable_entry(p, d->var);
  if (e->width < d->width) e->width = d->width;
  r->read_as = resultLeaf(p, d);
}

// An object read through a pointer stands for itself in every read of the register, and
// code selection reads memory at each: read again, the register keeps the value it was
// given in a temporary instead. A volatile object is always so kept: the register was
// written by one access, and it must stay one.
// It pays where the register's value was stored on since its write (a copy into a
// compiler temporary already keeps it) and fits a word register.
bool storedOnSinceWrite(const RegisterRecord* r) {
  const OperandTreeNode* n = r->node;
  for (const StatementItem* s = r->written_by ? r->written_by->next : nullptr; s; s = s->next) {
    if (s->tree != n) continue;
    for (const OperandValueRecord* d = n->value->next; d; d = d->next)
      if (d->stmt == s->number && (d->value_kind == VK_Expression || (d->name && !is_register_name(d->name)))) return true;
  }
  return false;
}

bool readsObjectAgain(const RegisterRecord* r) {
  const OperandTreeNode* n = r->node;
  if (!r->reads || !n) return false;
  if (n->value->flags & kVolatileBit) return true;  // read once as written, whatever it costs
  return n->kind == NK_Operator && n->op == TO_Indirect && n->value->width <= 2 && storedOnSinceWrite(r);
}

// The statements since the register's write that copied the object on as it stands (the
// object is their tree) copy the kept value instead, so that the object is read once. One
// that writes a register keeps the object: that register's record stands for it.
void copyKeptValue(Pass2& p, RegisterRecord* r) {
  OperandTreeNode* n = r->node;
  for (StatementItem* s = r->written_by ? r->written_by->next : nullptr; s; s = s->next) {
    if (s->tree != n) continue;
    bool registerWritten = false;
    for (const OperandValueRecord* d = n->value->next; d; d = d->next)
      if (d->stmt == s->number && d->name && is_register_name(d->name)) registerWritten = true;
    if (registerWritten) continue;
    OperandTreeNode* leaf = new_tree_node(p, NK_Name);
    *leaf->value = *r->read_as->value;
    leaf->value->next = nullptr;
    leaf->value->stmt = s->number;
    OperandValueRecord** from = &n->value->next;
    OperandValueRecord** to = &leaf->value->next;
    while (*from) {
      if ((*from)->stmt != s->number) {
        from = &(*from)->next;
        continue;
      }
      *to = *from;
      *from = (*from)->next;
      to = &(*to)->next;
      *to = nullptr;
    }
    s->tree = leaf;
    ++leaf->uses;
    --n->uses;
  }
}

// A store may have changed what the register's tree reads. Computed since its write, the
// tree keeps its value for later reads in the block. Where only the parts that read the
// changed value were computed, later stores are watched for afresh. Otherwise the register
// stays stale, and a later read keeps its value in a temporary.
void settleRegister(Pass2& p, RegisterRecord* r, const ComputedNodes& since, std::uint16_t var, bool through_memory) {
  if (computedSinceWrite(since, r, r->node)) r->watch = nullptr;
  else if (!readsChangedValue(p, r, since, var, through_memory)) r->watch = watchTree(p, r->node);
}

// Settles the registers whose trees a store made stale, walking the block once from the
// earliest of their writes; a write the walk does not pass gets a walk of its own.
void settleRegisters(Pass2& p, const std::vector<RegisterRecord*>& stale, std::uint16_t var, bool through_memory) {
  const StatementItem* earliest = nullptr;
  for (const RegisterRecord* r : stale)
    if (r->written_by && (!earliest || r->written_by->number < earliest->number)) earliest = r->written_by;
  const ComputedNodes walked = earliest ? computedAfter(earliest) : ComputedNodes{};
  for (RegisterRecord* r : stale) {
    if (!r->written_by || walked.place.count(r->written_by)) settleRegister(p, r, walked, var, through_memory);
    else settleRegister(p, r, computedAfter(r->written_by), var, through_memory);
  }
}

}  // namespace

RegisterRecord* record_register_operand(Pass2& p, const char* name, OperandTreeNode* node) {
  static_assert(sizeof(RegisterRecord) <= 56, "the register table's items are 56 bytes");
  TreeState& t = p.trees;
  RegisterRecord* r = find_register_record(p, name);
  if (r) {
    report_warning_at_token(p, W8071, {name});
  } else {
    r = table_new_as<RegisterRecord>(p, TK_RegisterNames);
    RegisterRecord*& head = t.registers[table_name_hash16(name) & 0xFF];
    r->name = name;
    r->next = head;
    head = r;
  }
  r->node = node;
  r->line = p.diag.token_line;
  r->block = t.block;
  r->read_as = nullptr;
  r->watch = watchTree(p, node);
  r->written_by = t.last_statement;
  return r;
}

OperandTreeNode* register_value(Pass2& p, const char* name) {
  RegisterRecord* r = find_register_record(p, name);
  if (!r) {
    report_error_at_token(p, E6015);
    return nullptr;
  }
  // A read after a store made the tree stale, or from another block, must see the value
  // written: a loop may run a store between the write and the read, and a node computed in
  // one block is computed afresh in another.
  const bool stale = (r->watch && !r->watch->node) || r->block != p.trees.block;
  if (!r->read_as && stale && r->node && r->node->kind != NK_Constant) {
    keepRegisterValue(p, r);
  } else if (!r->read_as && readsObjectAgain(r)) {
    keepRegisterValue(p, r);
    if (r->read_as) copyKeptValue(p, r);
  }
  OperandTreeNode* n = r->read_as ? r->read_as : r->node;
  ++n->uses;
  ++r->reads;
  return n;
}

std::uint16_t block_count(Pass2& p) { return p.tables.block_order.used; }

StatementItem* block_statements(Pass2& p, std::uint16_t block) {
  return static_cast<StatementItem*>(block_record(p, block)->stmts);
}

void set_block_statements(Pass2& p, std::uint16_t block, StatementItem* first) { block_record(p, block)->stmts = first; }

}  // namespace yorva
