/*
 * Builds each subtree's fact from its node and its operands' finished facts, through subtree_fact,
 * which remembers them by node. Record ranges lie in that memo itself; read sets lie in sets_ and
 * the memo holds indexes, so nodes can share one. Neither memo drops an entry: a node changed
 * after its first query keeps its old fact.
 */
#include "SubtreeFacts.h"

#include <algorithm>
#include <iterator>

namespace yelta {

const SubtreeRecords& SubtreeRecordTable::of(OperandNode* root) {
  return subtree_fact(facts_, root, [](const OperandNode* n, const SubtreeRecords* left, const SubtreeRecords* right) {
    SubtreeRecords f;
    f.calls = n->node_class == NC_Operator && n->op == OP_Call;
    f.firstNumbered = f.lastNumbered = n->value->statement;
    for (const ValueRecord* r = n->value->next; r; r = r->next) {
      f.first = std::min(f.first, r->statement);
      f.last = std::max(f.last, r->statement);
    }
    for (const SubtreeRecords* of : {left, right})
      if (of) {
        // The range is an envelope: records of statements 3 and 9 give 3..9, so 5 also tests as
        // possible.
        f.first = std::min(f.first, of->first);
        f.last = std::max(f.last, of->last);
        f.calls = f.calls || of->calls;
        f.firstNumbered = std::min(f.firstNumbered, of->firstNumbered);
        f.lastNumbered = std::max(f.lastNumbered, of->lastNumbered);
      }
    return f;
  });
}

// The reference holds until a query adds a set, since push_back may move them.
const std::vector<std::uint16_t>& SubtreeReads::of(OperandNode* root) {
  const auto make = [this](const OperandNode* n, const std::uint32_t* l, const std::uint32_t* r) { return unite(n, l, r); };
  return sets_[subtree_fact(index_, root, make)];
}

std::uint32_t SubtreeReads::unite(const OperandNode* n, const std::uint32_t* left, const std::uint32_t* right) {
  // Index 0 is the empty set that sets_ starts with.
  const std::uint32_t a = left ? *left : 0, b = right ? *right : 0;
  scratch_.clear();
  std::set_union(sets_[a].begin(), sets_[a].end(), sets_[b].begin(), sets_[b].end(), std::back_inserter(scratch_));
  if (n->node_class == NC_Variable) {
    const std::uint16_t v = n->value->variable;
    const auto at = std::lower_bound(scratch_.begin(), scratch_.end(), v);
    if (at == scratch_.end() || *at != v) scratch_.insert(at, v);
  }
  // The union contains both sets, so equal size means equal content: {2, 5} with {5} gives size 2
  // and returns a.
  for (std::uint32_t known : {a, b})
    if (scratch_.size() == sets_[known].size()) return known;
  sets_.push_back(scratch_);
  return static_cast<std::uint32_t>(sets_.size() - 1);
}

}  // namespace yelta
