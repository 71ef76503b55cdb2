// Constants that many statements store. The block's operand cache gives every `x = 1` of a
// block the one node of the constant 1, so that node carries the records of all of those
// statements, and each pass that looks for a statement's own records walks all of them:
// 8,000 such automatics took seconds per pass. Each statement whose whole tree is such a
// shared constant gets a node of its own with its own records. A constant reads the same
// wherever its node lies, and the trees that read the constant keep the shared node.
#include <unordered_map>
#include <vector>

#include "Optimiser.h"
#include "Pass1.h"
#include "Pools.h"

namespace yelta {

namespace {

// The node pools must keep room for the passes: a function that fills them this far keeps
// its shared constants.
constexpr std::uint32_t kRoomLeft = 16384;

bool hasRoomFor(Pass1& p, std::uint32_t copies) {
  const std::uint32_t limit = compiler::ObjectPools::kMaxItems - kRoomLeft;
  return p.pools.pools.pool_count(PK_OperandNodes) + copies <= limit &&
         p.pools.pools.pool_count(PK_ValueRecords) + copies <= limit;
}

}  // namespace

unsigned separate_stored_constants(Pass1& p) {
  // The statements whose tree is a constant with records, by the node they share, the
  // nodes in the order met (the copies are made in source order).
  std::vector<OperandNode*> order;
  std::unordered_map<OperandNode*, std::vector<TreeItem*>> rooted;
  for (std::uint16_t b : p.semantics.flow.layout)
    for (TreeItem* t = block_at(p, b).trees; t; t = t->next) {
      if (!t->tree || t->tree->node_class != NC_Constant || !t->tree->value->next) continue;
      std::vector<TreeItem*>& items = rooted[t->tree];
      if (items.empty()) order.push_back(t->tree);
      items.push_back(t);
    }
  unsigned copies = 0;
  for (OperandNode* shared : order) {
    const std::vector<TreeItem*>& items = rooted[shared];
    if (items.size() < 2 || !hasRoomFor(p, static_cast<std::uint32_t>(items.size()))) continue;
    std::unordered_map<std::uint16_t, OperandNode*> own;
    for (TreeItem* t : items) {
      OperandNode* c = copy_node(p, *shared);
      own.emplace(t->sequence, c);
      t->tree = c;
      ++copies;
    }
    // Each record moves to its statement's node, in chain order; records of statements
    // that read the constant inside a larger tree stay.
    std::unordered_map<OperandNode*, ValueRecord**> tails;
    ValueRecord** keep = &shared->value->next;
    for (ValueRecord* r = shared->value->next; r;) {
      ValueRecord* next = r->next;
      r->next = nullptr;
      const auto it = own.find(r->statement);
      if (it == own.end()) {
        *keep = r;
        keep = &r->next;
      } else {
        ValueRecord**& tail = tails.try_emplace(it->second, &it->second->value->next).first->second;
        *tail = r;
        tail = &r->next;
      }
      r = next;
    }
    *keep = nullptr;
    if (shared->uses >= items.size()) shared->uses = static_cast<std::uint16_t>(shared->uses - items.size());
  }
  return copies;
}

}  // namespace yelta
