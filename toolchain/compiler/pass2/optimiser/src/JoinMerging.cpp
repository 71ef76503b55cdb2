// Merging at joins. A join is a block that two or more blocks with no other successor run
// into. Statements that every path into it ends with, equal in tree and destinations, run
// once at the start of the join instead; each path is followed back through the blocks
// above it (a single predecessor with a single successor) as their statements run out.
// Only whole statements move whose nodes no other statement reads, with no store through
// memory and no volatile access. A call moves only together with every statement from its
// first argument's push on, since code selection counts the pushes up to the call; the
// join is then split behind the call, which ends its block.
//
// Then a computation that every path into the join makes by the same statement moves into
// the join as well, when nothing after it on its path reads or changes its variable or
// anything it reads.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Expressions.h"
#include "OptimiserSteps.h"
#include "Pass2.h"
#include "TreeEdits.h"

namespace yorva {

namespace {

constexpr std::size_t kJoinLimit = 1023;
constexpr std::uint16_t kNoBlock = 0xFFFF;

bool isJoin(const compiler::BlockGraph& g, std::uint16_t b) {
  const std::vector<std::uint16_t>& preds = g.predecessors[b];
  if (preds.size() < 2 || preds.size() >= kJoinLimit) return false;
  for (std::uint16_t pr : preds)
    if (pr == b || g.successors[pr].size() != 1 || g.successors[pr][0] != b) return false;
  return true;
}

// The block that runs into this one and nowhere else, when it is the only way in.
std::uint16_t blockAbove(const compiler::BlockGraph& g, std::uint16_t b) {
  if (g.predecessors[b].size() != 1) return kNoBlock;
  const std::uint16_t above = g.predecessors[b][0];
  return above != b && g.successors[above].size() == 1 ? above : kNoBlock;
}

// The statements of a block between its leading label and its closing jump.
std::vector<StatementItem*> statementsOf(Pass2& p, std::uint16_t block) {
  std::vector<StatementItem*> items;
  for (StatementItem* s = block_statements(p, block); s; s = s->next)
    if (is_walkable(s->tree)) items.push_back(s);
  return items;
}

// By block: pushed arguments wait for their call where the block begins.
std::vector<bool> argumentsPending(Pass2& p) {
  const compiler::BlockGraph& g = p.dataflow.graph;
  enum Tail : std::uint8_t { Passes, Clear, Pushes };
  std::vector<Tail> tail(g.successors.size(), Passes);
  for (std::uint16_t b : g.order)
    for (StatementItem* s : statementsOf(p, b)) {
      if (is_call_statement(s)) tail[b] = Clear;
      else if (is_argument_statement(s)) tail[b] = Pushes;
    }
  std::vector<bool> in(g.successors.size(), false);
  for (bool changed = true; changed;) {
    changed = false;
    for (std::uint16_t b : g.order) {
      const bool out = tail[b] == Pushes || (tail[b] == Passes && in[b]);
      if (!out) continue;
      for (std::uint16_t s : g.successors[b])
        if (!in[s]) in[s] = changed = true;
    }
  }
  return in;
}

// The blocks that hold a call, which the data flow ends the call's effects at.
void listCallBlocks(Pass2& p) {
  p.trees.call_blocks.clear();
  for (std::uint16_t i = 0; i < block_count(p); ++i) {
    const std::uint16_t b = p.tables.block_order.blocks[i];
    for (StatementItem* s = block_statements(p, b); s; s = s->next)
      if (is_call_statement(s)) {
        p.trees.call_blocks.push_back(b);
        break;
      }
  }
}

// One path back from a join: the statements of its current block that are still in place.
struct Cursor {
  std::uint16_t block;
  std::vector<StatementItem*> items;
  std::size_t end;  // items[0, end) are in place
};

struct TailMerging {
  Pass2& p;
  ExpressionKeyer& keyer;
  const std::vector<bool>& pending;
  std::vector<bool> marked;  // the join and the blocks the cursors entered
  unsigned splits = 0;

  // The cursor has a statement before its end, in its block or in one above; false when
  // the path runs out.
  bool ready(Cursor& c) {
    while (c.end == 0) {
      const std::uint16_t above = blockAbove(p.dataflow.graph, c.block);
      if (above == kNoBlock || marked[above]) return false;
      marked[above] = true;
      c.block = above;
      c.items = statementsOf(p, above);
      c.end = c.items.size();
    }
    return true;
  }

  // The keys of what moves as one from the cursor's end (a call from its first argument
  // on, else the last statement), its first index in `first`; empty when nothing may move.
  std::vector<std::uint16_t> unitKeys(const Cursor& c, std::size_t& first) {
    StatementItem* last = c.items[c.end - 1];
    first = c.end - 1;
    if (!is_call_statement(last)) {
      const std::uint16_t k = movable_statement_key(keyer, last);
      return k ? std::vector<std::uint16_t>{k} : std::vector<std::uint16_t>{};
    }
    // A block that a split made after the pushes were followed: nothing moves from it.
    if (c.block >= pending.size() || pending[c.block]) return {};
    for (std::size_t i = first; i-- > 0;)
      if (is_argument_statement(c.items[i])) first = i;
    std::vector<std::uint16_t> keys;
    for (std::size_t i = first; i < c.end; ++i) {
      StatementItem* s = c.items[i];
      const std::uint16_t k =
          is_call_statement(s) || is_argument_statement(s) ? call_part_key(keyer, s) : movable_statement_key(keyer, s);
      if (!k) return {};
      keys.push_back(k);
    }
    return keys;
  }

  unsigned merge(std::uint16_t join) {
    const std::vector<std::uint16_t> preds = p.dataflow.graph.predecessors[join];
    marked.assign(p.dataflow.graph.successors.size(), false);
    marked[join] = true;
    std::vector<Cursor> cursors;
    for (std::uint16_t b : preds) {
      marked[b] = true;
      cursors.push_back({b, statementsOf(p, b), 0});
      cursors.back().end = cursors.back().items.size();
    }
    unsigned moved = 0;
    for (;;) {
      std::vector<std::size_t> first(cursors.size());
      std::vector<std::uint16_t> keys;
      for (std::size_t i = 0; i < cursors.size(); ++i) {
        if (!ready(cursors[i])) return moved;
        const std::vector<std::uint16_t> k = unitKeys(cursors[i], first[i]);
        if (k.empty() || (i && k != keys)) return moved;
        keys = k;
      }
      Cursor& lead = cursors[0];
      StatementItem* call = is_call_statement(lead.items[lead.end - 1]) ? lead.items[lead.end - 1] : nullptr;
      for (std::size_t k = keys.size(); k-- > 0;) {
        for (std::size_t i = 0; i < cursors.size(); ++i) unlink_statement(p, cursors[i].block, cursors[i].items[first[i] + k]);
        insert_at_front(p, join, lead.items[first[0] + k]);
      }
      if (call) {
        split_block_after(p, join, call);
        ++splits;
      }
      for (std::size_t i = 0; i < cursors.size(); ++i) cursors[i].end = first[i];
      moved += static_cast<unsigned>(keys.size());
    }
  }
};

struct Sinking {
  Pass2& p;
  ExpressionKeyer& keyer;
  ExpressionCollection c;
  std::vector<std::vector<std::size_t>> computed;  // by block: its candidate computations' events
  std::vector<bool> escaping;
  std::unordered_set<const StatementItem*> gone;

  Sinking(Pass2& pass, ExpressionKeyer& k) : p(pass), keyer(k) {}

  // The path back from the predecessor, nearest block first.
  std::vector<std::uint16_t> pathFrom(std::uint16_t pred, std::uint16_t join) {
    std::vector<std::uint16_t> path{pred};
    for (std::uint16_t b = blockAbove(p.dataflow.graph, pred); b != kNoBlock && b != join;
         b = blockAbove(p.dataflow.graph, b)) {
      if (std::find(path.begin(), path.end(), b) != path.end()) break;
      path.push_back(b);
    }
    return path;
  }

  struct Path {
    std::vector<std::uint16_t> blocks;  // nearest the join first
    std::unordered_map<std::uint16_t, std::pair<std::uint16_t, StatementItem*>> last;  // by expression: its last computation
  };

  Path pathOf(std::uint16_t pred, std::uint16_t join) {
    Path path{pathFrom(pred, join), {}};
    for (std::uint16_t b : path.blocks)
      for (std::size_t i = computed[b].size(); i-- > 0;)
        path.last.emplace(c.events[computed[b][i]].expression, std::make_pair(b, c.sites[computed[b][i]].statement));
    return path;
  }

  // Whether the statement may move from its place to the path's end: past the statements
  // after it in its block and those of the blocks below it on the path.
  bool reachesEnd(StatementItem* s, std::uint16_t block, const std::vector<std::uint16_t>& path) {
    const StatementEffects moving = effects_of(s);
    bool after = false;
    for (auto b = std::find(path.begin(), path.end(), block) + 1; b-- != path.begin();)
      for (StatementItem* t = block_statements(p, *b); t; t = t->next) {
        if (*b == block && !after) {
          after = t == s;
          continue;
        }
        if (is_walkable(t->tree) && !may_pass(moving, effects_of(t), escaping)) return false;
      }
    return true;
  }

  bool sink(std::uint16_t join, std::uint16_t e, const std::vector<Path>& paths) {
    std::vector<std::pair<std::uint16_t, StatementItem*>> found;
    std::uint16_t key = 0;
    for (const Path& path : paths) {
      auto it = path.last.find(e);
      if (it == path.last.end() || gone.count(it->second.second)) return false;
      auto [block, s] = it->second;
      const std::uint16_t k = movable_statement_key(keyer, s);
      if (!k || (key && k != key) || !singleDestination(s) || !reachesEnd(s, block, path.blocks)) return false;
      key = k;
      found.emplace_back(block, s);
    }
    for (auto [block, s] : found) {
      unlink_statement(p, block, s);
      gone.insert(s);
    }
    insert_at_front(p, join, found[0].second);
    return true;
  }

  static bool singleDestination(const StatementItem* s) {
    unsigned n = 0;
    for (const OperandValueRecord* r = s->tree->value->next; r; r = r->next) n += belongs_to(r, s);
    return n == 1;
  }

  unsigned run() {
    collect_expressions(p, keyer, c);
    if (c.count == 0) return 0;
    DataFlowState& d = p.dataflow;
    size_expression_sets(p, c);
    compiler::apply_expression_events(d.sets, c.events, d.nvars);
    compiler::solve_available(d.sets, d.graph, false);
    escaping = escaping_variables(p);
    computed.assign(d.graph.successors.size(), {});
    for (std::size_t i = 0; i < c.events.size(); ++i)
      if (c.events[i].kind == compiler::EE_Computed && c.events[i].candidate) computed[c.events[i].block].push_back(i);
    unsigned moved = 0;
    for (std::uint16_t b : d.graph.order) {
      if (!isJoin(d.graph, b)) continue;
      const std::uint8_t* in = d.sets.row(compiler::FS_DefIn, b);
      std::vector<Path> paths;
      for (std::uint16_t pred : d.graph.predecessors[b]) paths.push_back(pathOf(pred, b));
      for (std::uint16_t e = 1; e <= c.count; ++e)
        if (compiler::test_bit(in, e) && sink(b, e, paths)) ++moved;
    }
    return moved;
  }
};

}  // namespace

void merge_join_statements(Pass2& p) {
  if (keeps_expressions_in_place(p)) return;
  recount_uses(p);
  describe_block_graph(p);
  DataFlowState& d = p.dataflow;
  d.keys.reset();
  ExpressionKeyer keyer(d.keys);
  const std::vector<bool> pending = argumentsPending(p);
  TailMerging tails{p, keyer, pending, {}};
  unsigned moved = 0;
  const std::vector<std::uint16_t> order = d.graph.order;
  for (std::uint16_t b : order) {
    if (!isJoin(d.graph, b)) continue;
    const unsigned splits = tails.splits;
    moved += tails.merge(b);
    if (tails.splits != splits) describe_block_graph(p);
  }
  if (tails.splits) listCallBlocks(p);
  if (moved) recount_uses(p);
  d.keys.reset();
  ExpressionKeyer sinking_keyer(d.keys);
  Sinking sinking(p, sinking_keyer);
  moved += sinking.run();
  if (!moved) return;
  build_dataflow(p);
  if (tails.splits) ComputeDominators(p);
}

}  // namespace yorva
