// The iterations of the general branch optimisation over each code segment's branch
// points (see G_branch.cpp for the idea), the label moves and segment sizes that follow,
// and the source-order list of decided branches that pass 2 reads. Part of G_branch.
#include <algorithm>
#include <cstdint>

#include "Asm.h"
#include "G_branch.h"

namespace kasmo {

namespace {

constexpr const char* kModule = "g_branch.c";
constexpr std::int64_t kShortSize = 2;

std::int64_t longSize(const BranchPoint& p) { return p.condition == 0 ? 4 : 6; }

struct Iteration {
  Asm& a;
  GBranchState& g;
  bool final;
  std::int64_t grow = 0;    // G
  std::int64_t shrink = 0;  // S

  void trace(const char* text) const {
    if (a.opt.traceBranches) std::fprintf(a.console, "%s\n", text);
  }

  int decideLong(BranchPoint& r, const char* why) {
    trace(why);
    r.form = BF_Long;
    grow += longSize(r) - kShortSize;
    return 0;
  }

  // Decides r when it can; returns 1 when it stays undecided.
  int decide(BranchPoint& r) {
    auto found = g.labelPoint.find(r.symbol);
    const BranchPoint* t = found == g.labelPoint.end() ? nullptr : &g.points[static_cast<std::size_t>(found->second)];
    if (!t || t->list != r.list)
      return decideLong(r, "::optimizing to LONG(different segment and different phy-seg)");
    if (final) return decideLong(r, "::optimizing to LONG (Last try)");
    if (t->area != r.area) return decideLong(r, "::optimizing to LONG (same segment but different ORG area)");
    std::int64_t d1 = static_cast<std::int64_t>(t->optimistic) - r.optimistic - kShortSize + (r.forward ? grow : 0);
    if (d1 < -256 || d1 > 254) return decideLong(r, "::optimizing to LONG (same segment but out of short range)");
    std::int64_t d2 = r.forward ? static_cast<std::int64_t>(t->pessimistic) - r.pessimistic - shrink - longSize(r)
                                : static_cast<std::int64_t>(t->pessimistic) - r.pessimistic - kShortSize;
    if (d2 >= -256 && d2 <= 254) {
      trace("::optimizing to SHORT(-256<=disp<=+254)");
      r.form = BF_Short;
      shrink += longSize(r) - kShortSize;
      return 0;
    }
    trace("::cannot fix branch instruction");
    return 1;
  }

  void move(BranchPoint& p) const {
    p.optimistic = static_cast<std::uint32_t>(p.optimistic + grow);
    p.pessimistic = static_cast<std::uint32_t>(p.pessimistic - shrink);
  }

  int run(const BranchList& list) {
    int undecided = 0;
    for (int index : list.points) {
      BranchPoint& p = g.points[static_cast<std::size_t>(index)];
      switch (p.type) {
        case BP_Branch:
          move(p);
          if (p.form == BF_Undecided) undecided += decide(p);
          break;
        case BP_Label:
          move(p);
          p.symbol->val.value = static_cast<std::uint32_t>(p.symbol->val.value + grow);
          break;
        case BP_AreaStart: grow = shrink = 0; break;
        case BP_AreaEnd: move(p); break;
      }
    }
    return undecided;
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
  int previous = -1;
  for (int n = 1;; ++n) {
    if (a.opt.traceBranches) std::fprintf(a.console, "\n---- Try Optimizing : %d times -------\n", n);
    Iteration it{a, a.gbranch, false};
    int undecided = it.run(l);
    if (undecided == 0 || undecided == previous) break;
    previous = undecided;
  }
  if (a.opt.traceBranches) std::fputs("\n---- Try Final Optimizing -----\n", a.console);
  Iteration last{a, a.gbranch, true};
  if (last.run(l) != 0) reportInternal(a, "Try_Optimizing() defined by ", kModule);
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
