// Rewrites of single tree nodes: algebraic identities, pairs of conversions that cancel,
// narrowing of operations to the width their result needs (C widens char and bit operands
// to int; the target computes on bytes), compares of widened bytes with constants done on
// the bytes, and the order of commutative operands. Every rule keeps the value: a node
// shared by several parents may change in place only into something equal; a node that
// is retyped is made private first.
#include <algorithm>
#include <array>
#include <unordered_set>
#include <vector>

#include "ConstantFolding.h"
#include "FlowFacts.h"
#include "Optimiser.h"
#include "Options.h"
#include "Pass1.h"

namespace yelta {

namespace {

std::uint8_t baseOf(const OperandNode* n) { return value_base(*n->value); }
bool isConstant(const OperandNode* n) { return n && n->node_class == NC_Constant; }
bool isOperator(const OperandNode* n) { return n && n->node_class == NC_Operator; }
bool isLeaf(const OperandNode* n) { return n && (n->node_class == NC_Variable || n->node_class == NC_Constant); }
bool isVolatile(const OperandNode* n) { return n->value->flags & VF_Volatile; }
bool plainType(const OperandNode* n) { return n->value->type_length == 0; }
bool isIntegerBase(std::uint8_t b) { return (b >= BT_Char && b <= BT_UnsignedLong && b != BT_FarAddress) || b == BT_Bit; }
bool isFloating(std::uint8_t b) { return b == BT_Float || b == BT_Double; }
bool isUnsignedBase(std::uint8_t b) { return b == BT_UnsignedChar || b == BT_UnsignedInt || b == BT_UnsignedLong || b == BT_Bit; }
bool isBranch(std::uint8_t op) { return op >= OP_BranchFirst && op <= OP_BranchLast; }
bool isRelation(std::uint8_t op) { return op >= OP_Less && op <= OP_Less + 5; }

bool isCommutative(std::uint8_t op) {
  switch (op) {
    case 1: case 2: case 11: case 12: case 13: case 20: case 21: case 37: case 38: return true;
    default: return false;
  }
}

// Operations that may be given a narrower result type.
bool isRetypable(std::uint8_t op) {
  return op == 0 || op == 7 || (op >= 26 && op <= 30) || op == 40 || (op >= 43 && op <= 46) || op == 49 || op == 50 ||
         (op >= 52 && op <= 56) || (op >= 64 && op <= 74);
}

bool isNarrowingConversion(std::uint8_t op) {
  switch (op) {
    case 47: case 48: case 51: case 62: case 63: case 68: case 70: return true;
    default: return false;
  }
}

bool isConversion(const OperandNode* n, std::initializer_list<std::uint8_t> ops) {
  if (!isOperator(n)) return false;
  for (std::uint8_t op : ops)
    if (n->op == op) return true;
  return false;
}

// Bits of a value of the base type, 0 for the types without a mask.
unsigned bitWidth(std::uint8_t b) {
  switch (b) {
    case BT_Char: case BT_UnsignedChar: return 8;
    case BT_Int: case BT_UnsignedInt: return 16;
    case BT_Long: case BT_UnsignedLong: return 32;
    case BT_Bit: return 1;
    default: return 0;
  }
}

std::uint32_t maskOf(std::uint8_t b) {
  const unsigned w = bitWidth(b);
  return w >= 32 ? 0xFFFFFFFFu : (1u << w) - 1;
}

// N takes another base type, with that type's sign and the given size.
void retype(OperandNode* n, std::uint8_t base, std::uint16_t size, bool isUnsigned) {
  ValueRecord& v = *n->value;
  v.flags = (v.flags & ~(VF_BaseMask | VF_Unsigned)) | base | (isUnsigned ? VF_Unsigned : 0u);
  v.size = size;
}
void retypeLike(OperandNode* n, const OperandNode* like) {
  retype(n, baseOf(like), like->value->size, like->value->flags & VF_Unsigned);
}

// N becomes the constant c of its own type; its destination records stay.
void becomeConstant(OperandNode* n, std::uint32_t c, bool root) {
  ValueRecord& v = *n->value;
  n->node_class = NC_Constant;
  n->op = root ? 1 : 0;
  n->left = n->right = nullptr;
  v.kind = VK_Constant;
  v.word[0] = c;
  v.word[1] = 0;
  v.name = nullptr;
  v.symbol = nullptr;
  v.variable = 0;
  v.type = nullptr;
  v.type_length = 0;
  v.flags &= VF_BaseMask | VF_Unsigned;
}

// N becomes a copy of L in place, keeping its own type facts (but for an array's leaf,
// which keeps the type that makes it its address) and destination records.
void becomeCopyOf(Pass1& p, OperandNode* n, const OperandNode* l) {
  ValueRecord* v = copy_value_record(p, *l->value);
  const ValueRecord& old = *n->value;
  v->flags = (v->flags & ~(VF_BaseMask | VF_Unsigned)) | (old.flags & (VF_BaseMask | VF_Unsigned));
  if (!is_array_leaf(*l)) {
    v->type = old.type;
    v->type_length = old.type_length;
  }
  v->size = old.size;
  v->next = old.next;
  v->statement = old.statement;
  n->value = v;
  n->op = l->op;
  n->node_class = l->node_class;
  n->left = l->left;
  n->right = l->right;
  n->difference = l->difference;
  n->explicit_cast = l->explicit_cast;
}

OperandNode* privateCopy(Pass1& p, OperandNode* shared) {
  OperandNode* c = copy_node(p, *shared);
  if (shared->uses) --shared->uses;
  for (OperandNode* o : {c->left, c->right})
    if (o) ++o->uses;
  return c;
}

struct QuietSubtrees;

// What a rule gives for a node: nothing, a node that stands for it, or the node itself
// changed in place.
struct Rewrite {
  Pass1& p;
  OperandNode* root = nullptr;   // the statement (or store target) being rewritten
  const TreeItem* item = nullptr;
  unsigned changes = 0;
  QuietSubtrees* quiet = nullptr;
};

using Rule = OperandNode* (*)(Rewrite&, OperandNode*);
// What a rule reads of the statement around a node, as a small number: a rule that has one
// reads nothing else beyond the node and the nodes below it, and changes only the node.
using RuleContext = unsigned (*)(const OperandNode* root);

// The subtrees in which a rule changed nothing, per context. A statement's tree shares the
// nodes of the earlier statements whose values it reads, so without them every statement
// would walk the whole block again. A rule gives the same on the same nodes in the same
// context, so a quiet subtree stays quiet while its nodes keep their state: they change
// only where the rule acts, which a change in another context or at a root already walked
// may do without the quiet subtrees above seeing it; then they are all forgotten.
struct QuietSubtrees {
  static constexpr unsigned kContexts = 4;
  RuleContext contextOf;
  std::array<std::unordered_set<const OperandNode*>, kContexts> quiet{};
  std::unordered_set<const OperandNode*> walked{};

  bool isQuiet(unsigned context, const OperandNode* n) const { return quiet[context].count(n) != 0; }
  // The rule changed n (in place, or in its parent's operand) in this context.
  void changed(unsigned context, const OperandNode* n) {
    for (unsigned c = 0; c < kContexts; ++c)
      if (c != context) quiet[c].clear();
    quiet[context].erase(n);
  }
  void forgetAll() {
    for (auto& q : quiet) q.clear();
  }
};

bool narrowsRootToByte(const OperandNode* root) { return isOperator(root) && root->op == 47; }
bool inBitContext(const OperandNode* root) {
  return baseOf(root) == BT_Bit && !(isRelation(root->op) || isBranch(root->op));
}

// A conversion between integer types of a constant folds into the constant.
bool foldConstantConversion(OperandNode* n, bool root) {
  if (!isOperator(n) || !isConstant(n->left) || n->right) return false;
  switch (n->op) {
    case 8: case 41: case 25: case 42: case 47: case 48: case 51: case 57: case 58: break;
    default: return false;
  }
  const std::uint8_t from = baseOf(n->left), to = baseOf(n);
  if (!isIntegerBase(from) || !isIntegerBase(to) || !plainType(n)) return false;
  becomeConstant(n, read_constant_as(*n->left, from) & maskOf(to), root);
  return true;
}

// Applies the rule to every operator node of a tree, children first; a node that another
// stands for is replaced in its parent (or, at the root, copied into the root). With quiet
// subtrees, those of the statement's context are passed by.
void rewriteTree(Rewrite& r, OperandNode* root, Rule rule) {
  if (!isOperator(root)) return;
  r.root = root;
  QuietSubtrees* q = r.quiet;
  const unsigned context = q ? q->contextOf(root) : 0;
  const auto quiet = [&](const OperandNode* n) { return q && q->isQuiet(context, n); };
  const bool rootWalked = q && q->walked.count(root);
  std::vector<OperandNode*> order;
  OperatorWalk walk;
  walk.begin(root);
  while (OperandNode* n = walk.next_shallow(quiet))
    if (!quiet(n)) order.push_back(n);
  for (OperandNode* n : order) {
    bool changed = false;
    for (OperandNode** slot : {&n->left, &n->right}) {
      if (!isOperator(*slot)) continue;
      OperandNode* by = rule(r, *slot);
      if (!by) continue;
      ++r.changes;
      changed = true;
      if (q) q->changed(context, *slot);
      if (by == *slot) continue;
      if ((*slot)->value->next) {
        becomeCopyOf(r.p, *slot, by);
        continue;
      }
      ++by->uses;
      if ((*slot)->uses) --(*slot)->uses;
      *slot = by;
    }
    if (!q) continue;
    q->walked.insert(n);
    const auto settled = [&](const OperandNode* o) { return !isOperator(o) || quiet(o); };
    if (!changed && settled(n->left) && settled(n->right)) q->quiet[context].insert(n);
  }
  if (OperandNode* by = rule(r, root)) {
    ++r.changes;
    if (by != root) becomeCopyOf(r.p, root, by);
    if (q && rootWalked) q->forgetAll();
    else if (q) q->changed(context, root);
  }
}

// Every statement tree and every store target of its own records. A rule with a context
// passes by the subtrees it left alone before.
unsigned rewriteFunction(Pass1& p, Rule rule, bool branchesOnly = false, RuleContext contextOf = nullptr) {
  QuietSubtrees quiet{contextOf};
  Rewrite r{p};
  if (contextOf) r.quiet = &quiet;
  for (std::uint16_t b : p.semantics.flow.layout) {
    for (TreeItem* t = block_at(p, b).trees; t; t = t->next) {
      if (!t->tree || t->tree->node_class >= NC_Control) continue;
      if (branchesOnly && !(isOperator(t->tree) && isBranch(t->tree->op))) continue;
      r.item = t;
      rewriteTree(r, t->tree, rule);
      for (ValueRecord* v = t->tree->value->next; v; v = v->next)
        if (record_of(v, t) && v->kind == VK_Result && v->target) rewriteTree(r, v->target, rule);
    }
  }
  return r.changes;
}

unsigned repeat(Pass1& p, Rule rule, RuleContext contextOf = nullptr) {
  unsigned total = 0;
  for (unsigned n; (n = rewriteFunction(p, rule, false, contextOf)) != 0;) {
    total += n;
    if (total > 100000) break;  // every rule shrinks or narrows a tree: never reached
  }
  return total;
}

// ---- Identities ----

// The right constant's value as a double: integers read by the left operand's type.
double constantValue(const OperandNode* right, const OperandNode* left) {
  const std::uint8_t b = baseOf(right);
  if (isFloating(b)) return read_constant_as_double(*right);
  const std::uint8_t lb = baseOf(left);
  if (lb < BT_Long) return static_cast<std::int16_t>(right->value->word[0] & 0xFFFF);
  return static_cast<double>(right->value->word[0]);
}

// The type of n's left operand, seen through a widening of a byte when the statement's
// narrowing to a byte reads n alone: (char)(((int)c | 0xFF) >> 4) keeps more than the low
// byte of the or, and w = (int)c << 8 stored beside (char)w keeps all of it.
std::uint8_t effectiveBase(const Rewrite& r, const OperandNode* n) {
  const OperandNode* left = n->left;
  if (isConversion(left, {8, 41}) && narrowsRootToByte(r.root) && r.root->left == n && n->uses <= 1 && !n->value->next)
    return baseOf(left->left);
  return baseOf(left);
}

std::uint32_t allOnes(std::uint8_t b) {
  switch (b) {
    case BT_Char: case BT_UnsignedChar: return 255;
    case BT_UnsignedInt: return 65535;
    case BT_UnsignedLong: case BT_Int: case BT_Long: return 0xFFFFFFFFu;
    default: return 1;
  }
}

OperandNode* constantResult(Rewrite& r, OperandNode* n, std::uint32_t c) {
  becomeConstant(n, c & (bitWidth(baseOf(n)) ? maskOf(baseOf(n)) : 0xFFFFFFFFu), n == r.root);
  return n;
}

bool addKeepsPointer(const OperandNode* n) {
  const ValueRecord& v = *n->value;
  if (v.type_length && v.type[0] == 1 && !(v.flags & VF_BitField)) return true;
  if (v.type_length && v.type[0] == 2) return true;
  return isConversion(n->left, {OP_ArrayElement, OP_BitFieldNear});
}

// N stands for its operand L, which computes the same bits. A cast may have retyped N in place
// (int to unsigned, or back), and the operation above reads N's sign: L serves only when it
// reads as N does; a leaf of the other sign becomes N's own private read of it; an operation
// of the other sign keeps N.
OperandNode* operandStandingFor(Rewrite& r, OperandNode* n, OperandNode* l) {
  const ValueRecord &nv = *n->value, &lv = *l->value;
  const bool integers = isIntegerBase(baseOf(n)) && isIntegerBase(baseOf(l));
  if (!integers || ((nv.flags ^ lv.flags) & VF_Unsigned) == 0) return l;
  if (!isLeaf(l) || nv.size != lv.size) return nullptr;
  becomeCopyOf(r.p, n, l);
  return n;
}

OperandNode* sameOperandRule(Rewrite& r, OperandNode* n) {
  OperandNode* l = n->left;
  switch (n->op) {
    case OP_Add: {
      if (isFloating(baseOf(l))) return nullptr;
      if (inBitContext(r.root)) return constantResult(r, n, 0);
      n->op = OP_ShiftLeft;
      n->right = constant_like(r.p, l, 1);
      n->right->op = 0;
      n->right->value->flags = (n->right->value->flags & ~VF_BaseMask) | baseOf(l);
      return n;
    }
    case OP_Divide: case 18: case 19: case 20: return constantResult(r, n, 1);
    case OP_Remainder: case OP_Xor: case 16: case 17: case 21: case OP_Subtract: return constantResult(r, n, 0);
    case OP_BitAnd: case OP_BitOr: return operandStandingFor(r, n, l);
    default: return nullptr;
  }
}

// The identities read of the statement only whether it narrows to a byte and whether it
// computes a bit.
unsigned identityContext(const OperandNode* root) {
  return (narrowsRootToByte(root) ? 1u : 0u) | (inBitContext(root) ? 2u : 0u);
}

OperandNode* identityRule(Rewrite& r, OperandNode* n) {
  if (foldConstantConversion(n, n == r.root)) return n;
  OperandNode* l = n->left;
  OperandNode* k = n->right;
  if (!l || !k) return nullptr;
  const bool quiet = !isVolatile(n);
  if (k == l && quiet) return sameOperandRule(r, n);
  if (!isConstant(k)) return nullptr;
  const double value = constantValue(k, l);
  const std::uint8_t op = n->op;
  if (value == 0 && (quiet || (n->value->flags & VF_BitField))) {
    switch (op) {
      case OP_Add:
        if (addKeepsPointer(n)) return nullptr;
        return operandStandingFor(r, n, l);
      case OP_BitOr: case OP_Xor: case OP_ShiftLeft: case OP_ShiftRight: case OP_Subtract:
        return operandStandingFor(r, n, l);
      case OP_Multiply: case OP_BitAnd: case OP_LogicalAnd: return constantResult(r, n, 0);
      default: break;
    }
  }
  if (!quiet) return nullptr;
  if (value == 1) {
    switch (op) {
      case OP_Multiply: case OP_Divide: return operandStandingFor(r, n, l);
      case OP_Remainder: return constantResult(r, n, 0);
      case OP_LogicalOr: return constantResult(r, n, 1);
      default: break;
    }
  }
  const std::uint8_t lb = effectiveBase(r, n);
  if ((op == OP_BitAnd || op == OP_BitOr) && bitWidth(lb) && !isFloating(baseOf(k))) {
    const std::uint32_t mask = maskOf(lb);
    if ((k->value->word[0] & mask) == mask)
      return op == OP_BitAnd ? operandStandingFor(r, n, l) : constantResult(r, n, allOnes(lb));
  }
  const bool shiftsOut = op == OP_ShiftLeft || (op == OP_ShiftRight && isUnsignedBase(lb));
  if (shiftsOut && bitWidth(lb) && value >= bitWidth(lb)) return constantResult(r, n, 0);
  return nullptr;
}

// ---- Conversion pairs ----

OperandNode* conversionPairRule(Rewrite& r, OperandNode* n) {
  OperandNode* a = n->left;
  if (!isOperator(a) || n->right) return nullptr;
  OperandNode* inner = a->left;
  auto innermost = [&](OperandNode* x) -> OperandNode* {
    if (baseOf(x) == baseOf(n) && x->value->size == n->value->size) return x;
    // The same bits in another type: a private node of the outer type.
    if (!isLeaf(x)) return nullptr;
    becomeCopyOf(r.p, n, x);
    return n;
  };
  if (n->op == 51 && isConversion(a, {42, 25})) return innermost(inner);
  if (n->op == 47 && isConversion(a, {41, 8})) return innermost(inner);
  if (n->op == 62 && a->op == 65) return innermost(inner);
  if (n->op == 61 && a->op == 64) return innermost(inner);
  if (n->op == 63 && isConversion(a, {42, 25}) && isConversion(inner, {65})) return innermost(inner->left);
  if (n->op == 48 && isConversion(a, {42, 25}) && isConversion(inner, {8, 41})) return innermost(inner->left);
  if (n->op == 48 && isConversion(a, {42, 25})) {
    n->op = 47;
    n->left = inner;
    return n;
  }
  if (n->op == 47 && a->op == 65 && n == r.root) {
    n->op = 64;
    n->left = inner;
    return n;
  }
  return nullptr;
}

// A narrowing conversion of an operation used once that may compute narrower.
OperandNode* absorbRule(Rewrite&, OperandNode* n) {
  OperandNode* o = n->left;
  if (!isNarrowingConversion(n->op) || !isOperator(o) || n->uses > 1 || o->uses > 1) return nullptr;
  if (!isRetypable(o->op) || !isIntegerBase(baseOf(n)) || o->value->next) return nullptr;
  const bool toChar = n->op == 47 || n->op == 48;
  const bool toBit = n->op == 62 || n->op == 63 || n->op == 68 || n->op == 70;
  if (o->op >= 52 && o->op <= 55) {
    const bool fromFloat = o->op == 52 || o->op == 54;
    if (toChar) o->op = fromFloat ? 49 : 50;
    else if (toBit) o->op = fromFloat ? 68 : 70;
  }
  if (!isIntegerBase(baseOf(o)) && !(o->op == 49 || o->op == 50 || o->op == 68 || o->op == 70)) return nullptr;
  retypeLike(o, n);
  return o;
}

OperandNode* foldConversionsRule(Rewrite& r, OperandNode* n) {
  if (OperandNode* by = conversionPairRule(r, n)) return by;
  return absorbRule(r, n);
}

bool isFromBit(std::uint8_t op) { return op == 64 || op == 65 || op == 66 || op == 67 || op == 69; }

// Two operands converted alike from bits: the operation on the bits, then one conversion.
OperandNode* liftBitsRule(Rewrite& r, OperandNode* n) {
  switch (n->op) {
    case 2: case 9: case 10: case 11: case 12: case 13: case 15: break;
    default: return nullptr;
  }
  OperandNode* a = n->left;
  OperandNode* b = n->right;
  if (n->uses != 1 || !isOperator(a) || !isOperator(b) || a->op != b->op || !isFromBit(a->op)) return nullptr;
  OperandNode* bits = copy_node(r.p, *n);
  bits->value->flags = (bits->value->flags & ~VF_BaseMask) | BT_Bit | VF_Unsigned;
  bits->value->size = 2;
  bits->left = a->left;
  bits->right = b->left;
  n->op = a->op;
  n->left = bits;
  n->right = nullptr;
  return n;
}

OperandNode* codeConversionsRule(Rewrite& r, OperandNode* n) {
  if (OperandNode* by = conversionPairRule(r, n)) return by;
  return liftBitsRule(r, n);
}

// ---- Narrowing of operands ----

// Narrows one operand slot of n; whether something changed.
bool narrowOperand(Rewrite& r, OperandNode* n, OperandNode** slot) {
  OperandNode* o = *slot;
  if (!o) return false;
  const bool bitN = baseOf(n) == BT_Bit;
  const bool bitO = baseOf(o) == BT_Bit;
  if (o->value->size <= n->value->size && !(bitN && !bitO)) return false;
  if (!bitN && bitO && n->value->size == 1) return false;
  if (o->uses != 1) {
    if (bitN && isNarrowingConversion(n->op)) return false;
    OperandNode* c = privateCopy(r.p, o);
    if (isConstant(c) && n->value->size == 1) c->value->word[0] &= 0xFF;
    *slot = c;
    return true;
  }
  if (!bitN) {
    if (isOperator(o)) {
      if (!isRetypable(o->op) && plainType(o)) {
        if (o->value->next) return false;
        const std::uint16_t from = o->value->size;
        const std::uint8_t conv = n->value->size == 1 ? (from == 4 ? 48 : 47) : 51;
        if (n->value->size == 1 && from != 2 && from != 4) return false;
        if (n->value->size == 2 && from != 4) return false;
        OperandNode* inner = copy_node(r.p, *o);
        inner->left = o->left;
        inner->right = o->right;
        o->op = conv;
        o->left = inner;
        o->right = nullptr;
        retypeLike(o, n);
        return true;
      }
      if (isNarrowingConversion(n->op)) return false;
      if (isConversion(o, {8, 25, 41, 42, 64})) {
        *slot = o->left;
        return true;
      }
      if (isConversion(o, {65, 66})) {
        if (n->value->size == 1) o->op = 64, retypeLike(o, n);
        else *slot = o->left;
        return true;
      }
      if (!plainType(o) || !isRetypable(o->op) || o->value->next) return false;
      retypeLike(o, n);
      return true;
    }
    if (o->value->next || !plainType(o)) return false;
    retypeLike(o, n);
    if (isConstant(o) && n->value->size == 1) o->value->word[0] &= 0xFF;
    return true;
  }
  if (isOperator(o) && (isConversion(o, {65, 66}) || (o->op == 25 && isConversion(o->left, {65})))) {
    *slot = o->op == 25 ? o->left->left : o->left;
    return true;
  }
  if (o->value->next) return false;
  if (isOperator(o) && isRetypable(o->op)) {
    retypeLike(o, n);
    return true;
  }
  if (isConstant(o)) {
    o->value->word[0] &= 1;
    retypeLike(o, n);
    return true;
  }
  if (isConversion(o, {8, 41})) o->op = 61;
  else if (isConversion(o, {25, 42})) o->op = 62;
  else {
    OperandNode* bit = new_operand_node(r.p);
    *bit->value = *n->value;
    bit->value->next = nullptr;
    bit->node_class = NC_Operator;
    bit->op = o->value->size == 4 ? 63 : o->value->size == 2 ? 62 : 61;
    bit->left = o;
    *slot = bit;
    return true;
  }
  retypeLike(o, n);
  return true;
}

OperandNode* narrowRule(Rewrite& r, OperandNode* n) {
  if (!isRetypable(n->op) || !plainType(n) || n->uses != 1 || !n->left || !isIntegerBase(baseOf(n->left))) return nullptr;
  if (!isIntegerBase(baseOf(n))) return nullptr;
  if (narrowOperand(r, n, &n->left) || narrowOperand(r, n, &n->right)) return n;
  return nullptr;
}

// ---- Comparisons of widened bytes ----

// The constant fits the narrow type of a widened operand: a narrowed private copy.
OperandNode* narrowedConstant(Rewrite& r, OperandNode* k, const OperandNode* narrow) {
  OperandNode* c = k->uses == 1 && k->value->word[0] <= 255 ? k : privateCopy(r.p, k);
  c->value->word[0] &= 0xFF;
  retypeLike(c, narrow);
  return c;
}

bool constantFits(const OperandNode* k, std::uint8_t widening) {
  const std::uint32_t v = k->value->word[0];
  return widening == 41 ? v <= 127 : widening == 65 ? v <= 1 : v <= 255;
}

// A compare of a widened byte with a constant that fits compares the bytes. The optimiser's
// pass takes a compare-and-branch root whose constant is used once; the rewrite for code
// generation also takes a widened bit and a relation anywhere (which keeps its int result:
// only its operands narrow), and copies a shared constant.
OperandNode* narrowCompare(Rewrite& r, OperandNode* n, bool codeForm) {
  const bool branch = isBranch(n->op);
  if (codeForm ? !branch && !isRelation(n->op) : n != r.root || !branch) return nullptr;
  OperandNode* w = n->left;
  OperandNode* k = n->right;
  if (!(codeForm ? isConversion(w, {8, 41, 65}) : isConversion(w, {8, 41})) || !isConstant(k) ||
      (!codeForm && k->uses != 1) || !constantFits(k, w->op))
    return nullptr;
  // (unsigned)c > 0 of a sign-extended c: its negative values lie above every such
  // constant, where the signed byte compare would put them below.
  const bool equality = n->op == OP_Less + 4 || n->op == OP_Less + 5 || n->op >= OP_BranchLast - 1;
  if (w->op == 41 && !equality && (isUnsignedBase(baseOf(w)) || (w->value->flags & VF_Unsigned))) return nullptr;
  n->left = w->left;
  n->right = narrowedConstant(r, k, w->left);
  if (branch) retype(n, baseOf(w->left), 1, w->op != 41);
  return n;
}

OperandNode* compareRule(Rewrite& r, OperandNode* n) { return narrowCompare(r, n, false); }

// After the main loop only a compare that stores nothing is narrowed.
OperandNode* storelessCompareRule(Rewrite& r, OperandNode* n) {
  for (const ValueRecord* v = r.root->value->next; v; v = v->next)
    if (record_of(v, r.item)) return nullptr;
  return compareRule(r, n);
}

// ---- The rewrite for code generation ----

OperandNode* widenedBitRule(Rewrite&, OperandNode* n) {
  OperandNode* a = n->left;
  if (!isOperator(a)) return nullptr;
  std::uint8_t to = 0;
  if (a->op == 65) {
    if (n->op == 42 || n->op == 25) to = 66;
    else if (n->op == 43 || n->op == 26) to = 67;
    else if (n->op == 44 || n->op == 27) to = 69;
  } else if (a->op == 51 && n->op == 62) {
    to = 63;
  }
  if (!to) return nullptr;
  n->op = to;
  n->left = a->left;
  return n;
}

OperandNode* directConversionRule(Rewrite&, OperandNode* n) {
  OperandNode* a = n->left;
  if (!isConversion(a, {8, 41})) return nullptr;
  const bool fromUnsigned = a->op == 8;
  std::uint8_t to = 0;
  if (n->op == 42 || n->op == 25) to = fromUnsigned ? 57 : 58;
  else if (n->op == 43 || n->op == 26) to = fromUnsigned ? 71 : 72;
  else if (n->op == 44 || n->op == 27) to = fromUnsigned ? 73 : 74;
  if (!to) return nullptr;
  n->op = to;
  n->left = a->left;
  return n;
}

// A compare-and-branch is narrowed only in the statement that the jump deciding on it
// follows (the compare's signedness and width then go with that jump).
bool jumpFollows(const TreeItem* item) {
  for (const TreeItem* t = item->next; t; t = t->next) {
    const OperandNode* n = t->tree;
    if (!n || n->node_class == NC_Scope) continue;
    return n->node_class == NC_Control && n->op != CC_Label && n->op != CC_Return;
  }
  return false;
}

// Compares of two bytes (or bits) widened alike, or of one with a constant that fits.
OperandNode* codeCompareRule(Rewrite& r, OperandNode* n) {
  const bool branch = isBranch(n->op);
  if (!branch && !isRelation(n->op)) return nullptr;
  if (branch && !jumpFollows(r.item)) return nullptr;
  OperandNode* a = n->left;
  OperandNode* b = n->right;
  if (isConversion(a, {8, 41, 65}) && isOperator(b) && b->op == a->op && baseOf(a->left) == baseOf(b->left)) {
    n->left = a->left;
    n->right = b->left;
    if (branch) retype(n, baseOf(a->left), 1, a->op != 41);
    return n;
  }
  return narrowCompare(r, n, true);
}

OperandNode* codeOperatorsRule(Rewrite& r, OperandNode* n) {
  if (OperandNode* by = directConversionRule(r, n)) return by;
  if (OperandNode* by = codeCompareRule(r, n)) return by;
  if (isCommutative(n->op) && !isBranch(n->op) && n->right && n->right->node_class == NC_Variable &&
      plainType(n->right) && (n->right->value->flags & VF_Const) && !(n->left->value->flags & VF_Const)) {
    std::swap(n->left, n->right);
    return n;
  }
  return nullptr;
}

// ---- Stores of another width than the statement's value ----

bool isCharBase(std::uint8_t b) { return b == BT_Char || b == BT_UnsignedChar; }

// A destination that takes the other width than the root gives: a char variable for a
// bit, a store of a bit (through an address) for a char.
bool wantsOtherWidth(const OperandNode* root, const ValueRecord* v) {
  if (baseOf(root) == BT_Bit) return v->kind == VK_Variable && isCharBase(value_base(*v));
  return isCharBase(baseOf(root)) && v->kind == VK_Result && value_base(*v) == BT_Bit;
}

// The stores move to a new conversion over the statement's value, which becomes the
// statement; the value keeps its other stores (and its other users see it unchanged).
void convertStores(Pass1& p, TreeItem* t, const std::vector<ValueRecord*>& moved) {
  OperandNode* root = t->tree;
  const bool toChar = baseOf(root) == BT_Bit;
  OperandNode* conversion = new_operand_node(p);
  conversion->node_class = NC_Operator;
  conversion->op = toChar ? 64 : 61;
  conversion->left = root;
  ValueRecord& v = *conversion->value;
  v = *root->value;
  v.name = new_result_name(p);
  v.kind = VK_Result;
  v.variable = 0;
  v.symbol = nullptr;
  v.next = nullptr;
  v.type = nullptr;
  v.type_length = 0;
  v.statement = t->sequence;
  if (toChar) retype(conversion, BT_UnsignedChar, 1, true);
  else retype(conversion, BT_Bit, moved.front()->size, true);
  ValueRecord** tail = &v.next;
  for (ValueRecord** link = &root->value->next; *link;) {
    ValueRecord* e = *link;
    if (std::find(moved.begin(), moved.end(), e) == moved.end()) {
      link = &e->next;
      continue;
    }
    *link = e->next;
    e->next = nullptr;
    *tail = e;
    tail = &e->next;
  }
  t->tree = conversion;
}

// A statement whose stores all take the other width, or only its first store, converts
// for them.
unsigned convertStoreWidths(Pass1& p) {
  unsigned changes = 0;
  for (std::uint16_t b : p.semantics.flow.layout) {
    for (TreeItem* t = block_at(p, b).trees; t; t = t->next) {
      OperandNode* root = t->tree;
      if (!root || root->node_class >= NC_Control) continue;
      std::vector<ValueRecord*> entries;
      for (ValueRecord* v = root->value->next; v; v = v->next)
        if (record_of(v, t)) entries.push_back(v);
      const auto other = [&](const ValueRecord* v) { return wantsOtherWidth(root, v); };
      if (entries.empty() || !other(entries.front())) continue;
      if (std::all_of(entries.begin(), entries.end(), other)) convertStores(p, t, entries);
      else if (std::none_of(entries.begin() + 1, entries.end(), other)) convertStores(p, t, {entries.front()});
      else continue;
      ++changes;
    }
  }
  return changes;
}

// ---- Operand order ----

std::uint8_t need(const OperandNode* n, bool left) {
  if (!n) return 0;
  if (!isOperator(n)) return left ? 1 : 0;
  return n->need;
}

}  // namespace

unsigned simplify_algebra(Pass1& p) { return repeat(p, identityRule, identityContext); }

unsigned fold_conversions(Pass1& p) { return repeat(p, foldConversionsRule); }

unsigned narrow_operations(Pass1& p) { return repeat(p, narrowRule); }

unsigned narrow_compares(Pass1& p, bool after_loop) {
  return rewriteFunction(p, after_loop ? storelessCompareRule : compareRule, true);
}

unsigned order_operands(Pass1& p) {
  unsigned changes = 0;
  for (std::uint16_t b : p.semantics.flow.layout) {
    for (TreeItem* t = block_at(p, b).trees; t; t = t->next) {
      if (!isOperator(t->tree)) continue;
      std::vector<OperandNode*> order;
      OperatorWalk walk;
      walk.begin(t->tree);
      while (OperandNode* n = walk.next()) order.push_back(n);
      for (OperandNode* n : order) {
        std::uint8_t l = need(n->left, true), r = need(n->right, false);
        if (isCommutative(n->op) && n->left && n->right && (isConstant(n->left) || l <= r) && !isConstant(n->right)) {
          std::swap(n->left, n->right);
          std::swap(l, r);
          l = need(n->left, true);
          r = need(n->right, false);
          ++changes;
        }
        n->need = static_cast<std::uint8_t>(l == r ? l + 1 : (l > r ? l : r));
      }
      for (OperandNode* n : order) n->need = 0;
    }
  }
  return changes;
}

void rewrite_for_code_generation(Pass1& p) {
  // Under /Od the code follows the source as written.
  if (option_given(p, O_Od)) return;
  rewriteFunction(p, widenedBitRule);
  repeat(p, codeConversionsRule);
  rewriteFunction(p, codeOperatorsRule);
  convertStoreWidths(p);
}

}  // namespace yelta
