// The statement visitor that both passes' optimisers share: over the blocks in block
// order, a block callback, then for every statement an item callback and the node
// callback on each node that the visitor's walk mode yields, from the statement's tree
// and from the tree of each of its own destination records (followed by the destination
// callback), then an end-of-block callback. A callback sets `skip` to pass over the rest
// of the block (block callback) or the walk of the statement (item callback). The sum of
// the callbacks' results is returned.
//
// Walk modes: 0 variable leaves, once per occurrence; 1 operator nodes, children first,
// shared ones once; 2 every node so; 3 none; 4 constant leaves, once per occurrence;
// 5 the tree itself when a jump; 6 when a control node; 7 when a label; 8 every node but
// constants, children first; 9 the tree itself when an inline-assembly statement.
//
// The pass gives an adapter with its types and tables: Function, Node, Item, Record;
//   block_count(f), block_at(f, pos), first_item(f, block), next_item(item), tree(item),
//   number(item), first_record(node), next_record(record), record_statement(record),
//   record_tree(record) (null unless the destination is itself a tree), kind(node)
//   (0 variable, 1 constant, 2 operator, 3 control, 4 inline assembly), op(node), and the
//   TreeWalk access (left, right, is_operator, is_constant, marks);
//   start_operator_walk(f) (run as each mode 1 walk starts); and the constant
//   kMode9SkipsOperator1 (whether mode 9 leaves out inline assembly of operator 1).
#pragma once

#include <cstdint>
#include <functional>

#include "compiler/TreeWalk.h"

namespace compiler {

template <class Pass>
struct FlowVisitor {
  using Node = typename Pass::Node;
  using Item = typename Pass::Item;
  using Record = typename Pass::Record;
  using Callback = std::function<std::uint16_t(FlowVisitor&)>;

  std::uint16_t mode = 3;
  std::uint16_t block_position = 0;
  std::uint16_t statement = 0;
  std::uint16_t skip = 0;
  Node* node = nullptr;
  Item* item = nullptr;
  Record* record = nullptr;
  void* user = nullptr;
  Callback block, item_callback, node_callback, end_of_block, destination;
};

namespace visitor_detail {

template <class Pass, class Visit>
std::uint16_t walkNodes(typename Pass::Function& f, std::uint16_t mode, typename Pass::Node* root, Visit visit) {
  using Node = typename Pass::Node;
  unsigned sum = 0;
  auto marking = [&](auto& walk) {
    if (Pass::kind(root) >= 3) return;
    walk.begin(root);
    while (Node* n = walk.next()) sum += visit(n);
  };
  auto itself = [&](bool yes) {
    if (yes) sum += visit(root);
  };
  switch (mode) {
    case 0: sum += for_each_leaf<Node, Pass>(root, [](Node* n) { return Pass::kind(n) == 0; }, visit); break;
    case 1: {
      Pass::start_operator_walk(f);
      TreeWalk<Node, Pass, WalkYield::Operators> walk;
      marking(walk);
      break;
    }
    case 2: {
      TreeWalk<Node, Pass, WalkYield::Nodes> walk;
      marking(walk);
      break;
    }
    case 4: sum += for_each_leaf<Node, Pass>(root, [](Node* n) { return Pass::kind(n) == 1; }, visit); break;
    case 5: itself(Pass::kind(root) == 3 && Pass::op(root) != 0); break;
    case 6: itself(Pass::kind(root) == 3); break;
    case 7: itself(Pass::kind(root) == 3 && Pass::op(root) == 0); break;
    case 8: {
      TreeWalk<Node, Pass, WalkYield::NonConstants> walk;
      marking(walk);
      break;
    }
    case 9: itself(Pass::kind(root) == 4 && (Pass::op(root) != 1 || !Pass::kMode9SkipsOperator1)); break;
    default: break;
  }
  return static_cast<std::uint16_t>(sum);
}

template <class V>
std::uint16_t call(const typename V::Callback& c, V& v) {
  return c ? c(v) : 0;
}

}  // namespace visitor_detail

template <class Pass>
std::uint16_t walk_function(typename Pass::Function& f, FlowVisitor<Pass>& v) {
  using Node = typename Pass::Node;
  using visitor_detail::call;
  unsigned sum = 0;
  auto walk = [&](Node* root) {
    sum += visitor_detail::walkNodes<Pass>(f, v.mode, root, [&](Node* n) {
      v.node = n;
      return static_cast<unsigned>(call(v.node_callback, v));
    });
  };
  for (std::uint16_t pos = 0; pos < Pass::block_count(f); ++pos) {
    v.block_position = pos;
    v.skip = 0;
    sum += call(v.block, v);
    if (v.skip) continue;
    for (auto* item = Pass::first_item(f, Pass::block_at(f, pos)); item; item = Pass::next_item(item)) {
      Node* tree = Pass::tree(item);
      if (!tree) continue;
      v.item = item;
      v.statement = Pass::number(item);
      sum += call(v.item_callback, v);
      if (!v.skip && !(v.mode == 3 && !v.destination)) {
        v.node = tree;
        walk(tree);
        for (auto* r = Pass::first_record(tree); r; r = Pass::next_record(r)) {
          if (Pass::record_statement(r) != v.statement) continue;
          v.record = r;
          if (Node* t = Pass::record_tree(r)) walk(t);
          sum += call(v.destination, v);
        }
      }
      v.skip = 0;
    }
    sum += call(v.end_of_block, v);
  }
  return static_cast<std::uint16_t>(sum);
}

}  // namespace compiler
