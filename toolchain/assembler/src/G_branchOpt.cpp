// The iterations of the general branch optimisation over each code segment's branch
// points (see G_branch.cpp for the idea), the label moves and segment sizes that follow,
// and the source-order list of decided branches that pass 2 reads. Part of G_branch.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "Asm.h"
#include "G_branch.h"

namespace kasmo {

namespace {

constexpr const char* kModule = "g_branch.c";
constexpr std::int64_t kShortSize = 2;

std::int64_t longSize(const BranchPoint& p) { return p.condition == 0 ? 4 : 6; }

// Running sums by list position (a Fenwick tree): the bytes the decisions at the positions
// before a point have added to, or taken from, its address.
class PositionSums {
 public:
  explicit PositionSums(std::size_t n) : tree_(n + 1) {}
  void add(std::size_t position, std::int64_t bytes) {
    for (std::size_t i = position + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += bytes;
  }
  // The sum over the positions [from, to).
  std::int64_t between(std::size_t from, std::size_t to) const { return before(to) - before(from); }

 private:
  std::int64_t before(std::size_t position) const {
    std::int64_t sum = 0;
    for (std::size_t i = position; i > 0; i -= i & (~i + 1)) sum += tree_[i];
    return sum;
  }
  std::vector<std::int64_t> tree_;
};

// The iterations over one list. A decision moves every later point of its area, once: a
// long one adds to the optimistic addresses, a short one takes from the pessimistic ones.
// So a point's address at any moment is its pass-1 address moved by the decisions made so
// far before it in its area, which the running sums give without walking the list; each
// round visits only the branches still undecided, in source order, as a walk over the
// whole list would decide them.
struct ListOptimiser {
  Asm& a;
  GBranchState& g;
  const BranchList& l;
  std::vector<std::size_t> areaFrom;  // per position: where the running sums of its area start
  PositionSums grown, shrunk;

  ListOptimiser(Asm& a, const BranchList& l)
      : a(a), g(a.gbranch), l(l), areaFrom(l.points.size()), grown(l.points.size()), shrunk(l.points.size()) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < l.points.size(); ++i) {
      if (point(i).type == BP_AreaStart) from = i;
      areaFrom[i] = from;
    }
  }

  BranchPoint& point(std::size_t position) const { return g.points[static_cast<std::size_t>(l.points[position])]; }
  std::int64_t grownBefore(const BranchPoint& p) const { return grown.between(areaFrom[p.position], p.position); }
  std::int64_t shrunkBefore(const BranchPoint& p) const { return shrunk.between(areaFrom[p.position], p.position); }
  std::int64_t optimistic(const BranchPoint& p) const { return p.optimistic + grownBefore(p); }
  std::int64_t pessimistic(const BranchPoint& p) const { return p.pessimistic - shrunkBefore(p); }

  void trace(const char* text) const {
    if (a.opt.traceBranches) std::fprintf(a.console, "%s\n", text);
  }

  int decideLong(BranchPoint& r, const char* why) {
    trace(why);
    r.form = BF_Long;
    grown.add(r.position, longSize(r) - kShortSize);
    return 0;
  }

  // Decides r when it can; returns 1 when it stays undecided.
  int decide(BranchPoint& r, bool final) {
    auto found = g.labelPoint.find(r.symbol);
    const BranchPoint* t = found == g.labelPoint.end() ? nullptr : &g.points[static_cast<std::size_t>(found->second)];
    if (!t || t->list != r.list)
      return decideLong(r, "::optimizing to LONG(different segment and different phy-seg)");
    if (final) return decideLong(r, "::optimizing to LONG (Last try)");
    if (t->area != r.area) return decideLong(r, "::optimizing to LONG (same segment but different ORG area)");
    std::int64_t d1 = optimistic(*t) - optimistic(r) - kShortSize;
    if (d1 < -256 || d1 > 254) return decideLong(r, "::optimizing to LONG (same segment but out of short range)");
    std::int64_t d2 = pessimistic(*t) - pessimistic(r) - (r.forward ? longSize(r) : kShortSize);
    if (d2 >= -256 && d2 <= 254) {
      trace("::optimizing to SHORT(-256<=disp<=+254)");
      r.form = BF_Short;
      shrunk.add(r.position, longSize(r) - kShortSize);
      return 0;
    }
    trace("::cannot fix branch instruction");
    return 1;
  }

  // One round over the undecided branches (positions in order); keeps those left.
  void round(std::vector<std::size_t>& undecided, bool final) {
    std::vector<std::size_t> left;
    for (std::size_t position : undecided)
      if (decide(point(position), final)) left.push_back(position);
    undecided.swap(left);
  }

  void settle() {
    std::vector<std::size_t> undecided;
    for (std::size_t i = 0; i < l.points.size(); ++i)
      if (point(i).type == BP_Branch && point(i).form == BF_Undecided) undecided.push_back(i);
    std::size_t previous = 0;
    for (int n = 1;; ++n) {
      if (a.opt.traceBranches) std::fprintf(a.console, "\n---- Try Optimizing : %d times -------\n", n);
      round(undecided, false);
      if (undecided.empty() || (n > 1 && undecided.size() == previous)) break;
      previous = undecided.size();
    }
    if (a.opt.traceBranches) std::fputs("\n---- Try Final Optimizing -----\n", a.console);
    round(undecided, true);
    if (!undecided.empty()) reportInternal(a, "Try_Optimizing() defined by ", kModule);
  }

  // Every point takes its final addresses, every label its final value.
  void moveAll() {
    for (std::size_t i = 0; i < l.points.size(); ++i) {
      BranchPoint& p = point(i);
      if (p.type == BP_AreaStart) continue;
      const std::int64_t grow = grownBefore(p);
      const std::int64_t shrink = shrunkBefore(p);
      p.optimistic = static_cast<std::uint32_t>(p.optimistic + grow);
      p.pessimistic = static_cast<std::uint32_t>(p.pessimistic - shrink);
      if (p.type == BP_Label) p.symbol->val.value = static_cast<std::uint32_t>(p.symbol->val.value + grow);
    }
  }
};

void traceSegment(Asm& a, const BranchList& l) {
  if (!a.opt.traceBranches) return;
  const std::string rule(60, '=');
  std::fprintf(a.console, "%s\n    GJMP SEG-ID [%d]   ", rule.c_str(), l.segment ? static_cast<int>(l.segment->val.relocBase) : 0);
  if (l.segment)
    std::fprintf(a.console, "Relocatable[%d]  ", static_cast<int>(l.segment->val.relocBase));
  else
    std::fputs("Absolute  ", a.console);
  if (l.segment && l.segment->val.physState != PS_Known)
    std::fputs("      physical segment : ANY\n", a.console);
  else
    std::fprintf(a.console, "      physical segment : %d\n", static_cast<int>(l.segment ? l.segment->val.physSeg : l.physSeg));
  std::fprintf(a.console, "%s\n", rule.c_str());
}

void optimizeList(Asm& a, const BranchList& l) {
  traceSegment(a, l);
  ListOptimiser list(a, l);
  list.settle();
  list.moveAll();
}

// A segment ends at the highest of its area ends, now that the branches have grown.
void resizeSegment(Asm& a, const BranchList& l) {
  for (int index : l.points) {
    const BranchPoint& p = a.gbranch.points[static_cast<std::size_t>(index)];
    if (p.type != BP_AreaEnd) continue;
    if (l.segment) {
      SegmentRecord& r = *l.segment->segment;
      r.size = std::max(r.size, p.optimistic - r.start);
      continue;
    }
    for (AreaRecord& area : a.seg.areas)
      if (area.usage == U_Code && area.physSeg == l.physSeg && !area.overlay && area.start <= p.passOne &&
          p.passOne <= area.start + area.size)
        area.size = std::max(area.size, p.optimistic - area.start);
  }
}

void orderForPassTwo(GBranchState& g) {
  g.sorted.clear();
  for (std::size_t i = 0; i < g.points.size(); ++i)
    if (g.points[i].type == BP_Branch) g.sorted.push_back(static_cast<int>(i));
  std::stable_sort(g.sorted.begin(), g.sorted.end(), [&g](int x, int y) {
    const BranchPoint& p = g.points[static_cast<std::size_t>(x)];
    const BranchPoint& q = g.points[static_cast<std::size_t>(y)];
    return p.line != q.line ? p.line < q.line : p.index < q.index;
  });
  g.cursor = 0;
}

}  // namespace

void optimizeBranches(Asm& a) {
  for (const BranchList& l : a.gbranch.lists) {
    if (!l.hasBranches) continue;
    optimizeList(a, l);
    resizeSegment(a, l);
  }
  orderForPassTwo(a.gbranch);
}

}  // namespace kasmo
