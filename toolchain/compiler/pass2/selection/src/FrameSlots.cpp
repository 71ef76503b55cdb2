/*
 * Gives variables and temporaries their places in the stack frame by moving one running offset,
 * frame_top, and recording the highest point each group reaches. A variable's place is fixed once:
 * its entry then carries kPlaced and later requests return the stored offset. Sharing depends on
 * the first and last use numbers in the variable entries, so compute_variable_lifetimes has to run
 * before share_frame_slots.
 */
#include "FrameSlots.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "DataFlow.h"
#include "Pass2.h"

namespace yorva {

namespace {

using NameWalk = compiler::TreeWalk<OperandTreeNode, TreeNodeAccess, compiler::WalkYield::NonConstants>;

// A value of VariableEntry::kind meaning that offset is final; being above 3, it also keeps the
// entry out of share_frame_slots.
constexpr std::uint8_t kPlaced = 255;

std::uint16_t slotSize(const VariableEntry* e) { return e->width == 3 ? 4 : e->width; }

void markUse(Pass2& p, std::uint16_t v, std::uint16_t n) {
  if (!v || v >= variable_count(p)) return;
  VariableEntry* e = variable_entry(p, v);
  e->used = 1;
  // 0 stands for "no use yet", so statement numbers must start at 1.
  if (!e->first_use) e->first_use = n;
  e->last_use = n;
}

void markTree(Pass2& p, NameWalk& walk, OperandTreeNode* tree, std::uint16_t n) {
  walk.begin(tree);
  while (OperandTreeNode* node = walk.next())
    if (node->kind == NK_Name && node->value) markUse(p, node->value->var, n);
}

bool isShared(const VariableEntry* e) {
  const char* name = e->name;
  // An empty name is refused too, since strchr finds the terminating zero.
  if (!name || std::strchr("_$al%", name[0]) || std::strcmp(name, "@ret") == 0) return false;
  return e->kind != 26;
}

struct Candidate {
  std::uint16_t v, size, offset, first, last;
};

// Both ends count: 1..5 and 5..9 overlap, as statement 5 uses both variables.
bool overlaps(const Candidate& a, const Candidate& b) { return a.first <= b.last && b.first <= a.last; }

void place(Pass2& p, Candidate& c, std::uint16_t offset) {
  VariableEntry* e = variable_entry(p, c.v);
  e->offset = offset;
  e->kind = kPlaced;
  c.offset = offset;
}

// A slot that v can take from the earlier candidates, 0 when it needs its own.
std::uint16_t reusableOffset(const std::vector<Candidate>& earlier, const Candidate& v) {
  std::vector<const Candidate*> overlapping, apart;
  std::uint16_t first_reusable = 0;
  for (const Candidate& c : earlier) {
    if (overlaps(c, v)) {
      overlapping.push_back(&c);
    } else {
      apart.push_back(&c);
      if (!first_reusable && c.size >= v.size) first_reusable = c.offset;
    }
  }
  if (apart.empty()) return 0;
  if (overlapping.empty()) return first_reusable;
  // Equal offsets mean the same slot, so one held by an overlapping candidate is taken. With A at
  // offset 2 living 1..3 and B at offset 4 living 2..6, a v living 4..8 overlaps B and gets A's
  // offset 2.
  for (auto it = apart.rbegin(); it != apart.rend(); ++it) {
    const bool held = std::any_of(overlapping.begin(), overlapping.end(), [&](const Candidate* o) { return o->offset == (*it)->offset; });
    if (!held && (*it)->size >= v.size) return (*it)->offset;
  }
  return 0;
}

}  // namespace

std::uint16_t allocate_frame_bytes(Pass2& p, std::uint16_t n) {
  std::uint16_t& top = p.frame.frame_top;
  // From top 5, n = 3 goes to 6, then 9, then 10, and 10 is returned; n = 1 just gives 6.
  if (n > 1) top = static_cast<std::uint16_t>((top + 1) & ~1u);
  top = static_cast<std::uint16_t>(top + n);
  if (n >= 2) top = static_cast<std::uint16_t>((top + 1) & ~1u);
  return top;
}

std::uint16_t allocate_variable_slot(Pass2& p, std::uint16_t n) {
  const std::uint16_t offset = allocate_frame_bytes(p, n);
  // The maximum is kept because a reset can move frame_top back below an earlier slot.
  p.frame.variable_mark = std::max(p.frame.variable_mark, offset);
  return offset;
}

std::uint16_t allocate_temporary_slot(Pass2& p, std::uint16_t n) {
  const std::uint16_t offset = allocate_frame_bytes(p, n);
  p.frame.temporary_mark = std::max(p.frame.temporary_mark, offset);
  return offset;
}

std::uint16_t frame_offset_of_variable(Pass2& p, std::uint16_t v) {
  VariableEntry* e = variable_entry(p, v);
  if (e->kind == kPlaced) return e->offset;
  // A copy for a group of the variable's definitions: the groups never hold a value at one
  // time, so they share the variable's slot.
  e->offset = e->slot_of ? frame_offset_of_variable(p, e->slot_of) : allocate_variable_slot(p, slotSize(e));
  e->kind = kPlaced;
  return e->offset;
}

void reset_frame_top(Pass2& p, FrameReset to) {
  FrameState& f = p.frame;
  switch (to) {
    case FrameReset::ToFrameSize: f.frame_top = f.frame_size; break;
    case FrameReset::ToVariables: f.frame_top = f.variable_mark; break;
    case FrameReset::ToHighest: f.frame_top = std::max(f.temporary_mark, f.variable_mark); break;
  }
}

void reset_frame_top_to(Pass2& p, std::uint16_t value) { p.frame.frame_top = value; }

void compute_variable_lifetimes(Pass2& p) {
  NameWalk walk;
  std::uint16_t n = 0;
  const BlockOrder& order = p.tables.block_order;
  for (std::uint16_t i = 0; i < order.used; ++i) {
    for (StatementItem* s = block_statements(p, order.blocks[i]); s; s = s->next) {
      // Stops before the 16-bit number wraps to 0, which would read as "no use yet".
      if (n == 0xFFFF) report_fatal(p, F1003);
      ++n;
      if (!is_walkable(s->tree)) continue;
      markTree(p, walk, s->tree, n);
      for (OperandValueRecord* r = s->tree->value ? s->tree->value->next : nullptr; r; r = r->next) {
        if (!belongs_to(r, s)) continue;
        if (r->value_kind == VK_Expression) markTree(p, walk, r->tree, n);
        else markUse(p, r->var, n);
      }
    }
  }
}

void share_frame_slots(Pass2& p) {
  std::vector<Candidate> candidates;
  std::uint16_t area = 0;
  for (std::uint16_t v = 1; v < variable_count(p); ++v) {
    const VariableEntry* e = variable_entry(p, v);
    if (!isShared(e) || !e->used || e->kind > 3) continue;
    Candidate c{v, slotSize(e), 0, e->first_use, e->last_use};
    // A slot wider than the sum of all slots made so far cannot exist, and values over 4 bytes get
    // their own.
    const std::uint16_t reuse = candidates.empty() || c.size > area || c.size > 4 ? 0 : reusableOffset(candidates, c);
    if (reuse) {
      place(p, c, reuse);
    } else {
      c.offset = frame_offset_of_variable(p, v);
      area = static_cast<std::uint16_t>(area + c.size);
    }
    // Reusers are listed too, so their lifetimes also block the slot for later variables.
    candidates.push_back(c);
  }
  // Temporaries allocated after a reset to either mark start above the variables placed here.
  p.frame.variable_mark = p.frame.temporary_mark = p.frame.frame_top;
}

}  // namespace yorva
