// The operand cache: the block's local value numbering. Variables are kept under their
// name in chains ordered by name; constants and operator results under the empty key, in
// the bucket of their value or of their operator and operands. A lookup leaves the slot
// where the item was found or where a new one belongs, for the insertion that follows.
#include <cstring>

#include "Pass1.h"
#include "Pools.h"
#include "SemanticStack.h"

namespace yelta {

static_assert(sizeof(CacheEntry) <= kCacheEntrySize);

namespace {

OperandCacheState& cache(Pass1& p) { return p.semantics.cache; }

// The running name hash before it is cut to a bucket.
std::uint16_t runningHash(const char* name) {
  std::uint16_t h = 0;
  for (const char* c = name; *c; ++c) {
    h = static_cast<std::uint16_t>(h * 4 + static_cast<signed char>(*c));
    if (h & 0xC000) h = static_cast<std::uint16_t>(h ^ ((h & 0xC000) >> 12));
  }
  return h;
}

std::uint32_t operandKey(const OperandNode* n) {
  if (!n) return 0;
  if (n->node_class == NC_Constant) return n->value->word[0];
  if ((n->node_class == NC_Variable || n->node_class == NC_Operator) && n->value->name) return runningHash(n->value->name);
  return 0;
}

bool commutative(std::uint8_t op) {
  return op == OP_Add || op == OP_Multiply || op == OP_BitAnd || op == OP_BitOr || op == OP_Xor || op == 20 || op == 21 ||
         op == 37 || op == 38;
}

bool sameOperatorNode(Pass1& p, const OperandNode* n, std::uint8_t op, const OperandNode* l, const OperandNode* r) {
  if (n->node_class != NC_Operator) return false;
  const bool arrayForIndirect = op == OP_Indirect && n->op == OP_ArrayElement;
  if (n->op != op && !arrayForIndirect) return false;
  const bool same = (n->left == l && n->right == r) || (commutative(op) && n->left == r && n->right == l);
  if (same && arrayForIndirect) cache(p).indirect_match = true;
  return same;
}

bool readsThroughPointer(const OperandNode* n) {
  if (!n || n->node_class != NC_Operator) return false;
  if (n->op == OP_Indirect || n->op == OP_ArrayElement || n->op == OP_BitFieldNear || n->op == OP_BitFieldFar) return true;
  return readsThroughPointer(n->left) || readsThroughPointer(n->right);
}

template <class Drop>
void removeEntries(Pass1& p, Drop drop) {
  if (!cache(p).filled) return;
  for (CacheEntry*& head : cache(p).buckets)
    for (CacheEntry** link = &head; *link;) {
      if (drop(**link)) *link = (*link)->next;
      else link = &(*link)->next;
    }
}

}  // namespace

// Every block starts with a cleared cache: the buckets are cleared only when something
// was added since.
void clear_operand_cache(Pass1& p) {
  if (cache(p).filled) cache(p).buckets.fill(nullptr);
  cache(p).filled = false;
  cache(p).slot = nullptr;
}

OperandNode* cache_find_variable(Pass1& p, const SemanticEntry& e) {
  SemanticState& s = p.semantics;
  if (s.unevaluated_depth) return nullptr;
  CacheEntry** link = &cache(p).buckets[runningHash(e.name) & 0x7FF];
  for (; *link; link = &(*link)->next) {
    const int c = std::strcmp((*link)->key, e.name);
    if (c == 0) break;
    if (c > 0) {
      cache(p).slot = link;
      return nullptr;
    }
  }
  cache(p).slot = link;
  if (!*link) return nullptr;
  OperandNode* n = (*link)->node;
  for (ValueRecord* v = n->value; v; v = v->next)
    if (v->name == e.name) {
      s.current_value = v;
      break;
    }
  return n;
}

OperandNode* cache_find_constant(Pass1& p, std::uint32_t value, std::uint8_t base) {
  CacheEntry** link = &cache(p).buckets[value & 0x7FF];
  cache(p).slot = link;
  if (p.semantics.unevaluated_depth) return nullptr;
  for (CacheEntry* c = *link; c; c = c->next) {
    const OperandNode* n = c->node;
    if (n->node_class == NC_Constant && value_base(*n->value) == base && base < BT_Float && n->value->word[0] == value)
      return c->node;
  }
  return nullptr;
}

OperandNode* cache_find_expression(Pass1& p, std::uint8_t op, OperandNode* left, OperandNode* right) {
  OperandCacheState& c = cache(p);
  const std::uint8_t counted = c.indirect_match ? static_cast<std::uint8_t>(OP_Indirect) : op;
  c.indirect_match = false;
  const std::uint32_t bucket = (counted + operandKey(left) + operandKey(right)) % 2047u;
  c.slot = &c.buckets[bucket];
  if (p.semantics.unevaluated_depth) return nullptr;
  for (CacheEntry* e = *c.slot; e; e = e->next)
    if (sameOperatorNode(p, e->node, op, left, right)) {
      p.semantics.current_value = e->node->value;
      return e->node;
    }
  return nullptr;
}

void cache_insert(Pass1& p, const char* key) {
  OperandCacheState& c = cache(p);
  if (p.semantics.unevaluated_depth || !c.slot) return;
  if (*c.slot && *key && std::strcmp((*c.slot)->key, key) == 0) {
    (*c.slot)->node = p.semantics.current_node;
    return;
  }
  CacheEntry* e = compiler::pool_new_as<CacheEntry>(p.pools.pools, PK_CacheEntries);
  e->key = key;
  e->next = *c.slot;
  e->node = p.semantics.current_node;
  *c.slot = e;
  c.filled = true;
}

void cache_set_variable(Pass1& p, const char* name, OperandNode* node) {
  if (p.semantics.unevaluated_depth) return;
  SemanticEntry probe;
  probe.name = name;
  OperandNode* const savedNode = p.semantics.current_node;
  ValueRecord* const savedValue = p.semantics.current_value;
  const bool found = cache_find_variable(p, probe) != nullptr;
  p.semantics.current_value = savedValue;
  if (!node) {
    if (found) *cache(p).slot = (*cache(p).slot)->next;
    return;
  }
  p.semantics.current_node = node;
  cache_insert(p, name);
  p.semantics.current_node = savedNode;
}

void cache_forget_indirections(Pass1& p) {
  removeEntries(p, [](const CacheEntry& e) { return readsThroughPointer(e.node); });
}

// A stored operator node keeps the value it was computed with; a leaf reads its variable
// again wherever it is used.
void cache_forget_copies_of(Pass1& p, const char* name) {
  if (!name || p.semantics.unevaluated_depth) return;
  removeEntries(p, [name](const CacheEntry& e) {
    const OperandNode* n = e.node;
    return *e.key && std::strcmp(e.key, name) != 0 && n->node_class == NC_Variable && n->value->name &&
           std::strcmp(n->value->name, name) == 0;
  });
  cache(p).slot = nullptr;
}

}  // namespace yelta
