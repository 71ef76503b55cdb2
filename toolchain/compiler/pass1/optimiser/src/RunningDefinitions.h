// The definitions that reach a point inside a block: the block's reaching definitions at
// its entry, updated statement by statement in the order the definitions were numbered
// (calls and stores through pointers give the variables they may change outside values).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "FlowFacts.h"
#include "SubtreeFacts.h"

namespace yelta {

struct Pass1;

struct RunningDefinitions {
  explicit RunningDefinitions(Pass1& p);
  Pass1& p;
  OptimiserState& d;
  std::unordered_map<const ValueRecord*, std::size_t> numbers;  // definition k of a record
  std::vector<std::uint8_t> reaching;
  // The statements' walks pass by what cannot hold their records; the passes that keep
  // running definitions only take records and calls away, which the facts still cover.
  SubtreeRecordTable subtrees;
  BlockDefinitionKills kills;

  std::size_t bytes() const { return reaching.size(); }
  void enter(std::uint16_t block);
  // After the statement.
  void update(TreeItem* item);
  // The statement definitions of v that reach, by number k; false when v's outside value
  // reaches too.
  bool statement_definitions(std::uint16_t v, std::vector<std::size_t>& out) const;
};

// After a propagation pass: when it rewrote something, the operand cache is dropped and
// the uses and flow facts are read again. Returns `changes`.
unsigned facts_after_rewrites(Pass1& p, unsigned changes);

}  // namespace yelta
