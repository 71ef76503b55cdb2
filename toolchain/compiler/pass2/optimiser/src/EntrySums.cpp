// A block entered from one block only starts from the registers that block ends with, so a
// sum it begins with is already made when that block made it too:
//   mov S, D; add D, #k; ... bgts L   ...   L: mov D, S; add D, #k
// (`n <= 1 ? 1 : n * f(n - 1)` compares n - 1 with 0 and then computes it again.) The two
// records at L go when neither D nor S changes between, and the flags are the sum's either
// way, or nothing reads them.
#include <vector>

#include "FlowGraph.h"
#include "FlowPasses.h"
#include "Pass2.h"
#include "RegisterContents.h"
#include "RegisterUse.h"
#include "TargetInsns.h"
#include "TargetPasses.h"

namespace yorva {

namespace {

bool isShortNumber(const TargetOperand& o) {
  return kind_of(o) == OK_Immediate && !is_symbolic(o) && !sub_of(o) && !(o.kind & kQualMask) && !o.frame;
}

// mov D, S followed by add D, #k: D and S, else false.
bool sumPair(Pass2& p, TargetInsn* move, unsigned& d, unsigned& s) {
  if (!move || move->opcode != IO_Mov) return false;
  TargetInsn* add = insn_next_significant(p, move);
  d = plain_word_register(p, move->op1);
  s = plain_word_register(p, move->op2);
  return d && s && d != s && add && add->opcode == IO_Add && plain_word_register(p, add->op1) == d && isShortNumber(add->op2);
}

// A block with no label and no instruction that no edge enters (and not the entry): no
// way leads through it.
bool unreachableAndEmpty(Pass2& p, std::uint16_t b, std::uint16_t entry) {
  const BlockRecord* record = block_record(p, b);
  if (b == entry || record->switch_target || !block_predecessors(p, b).empty()) return false;
  if (!record->first_marker || !record->last_marker) return false;
  for (TargetInsn* r = insn_next(p, insn_at(p, record->first_marker)); r && r->self != record->last_marker; r = insn_next(p, r))
    if (insn_is_significant(r) || r->opcode == IO_NamedLabel) return false;
  return true;
}

// The only block that enters `b`, or -1.
int onlyPredecessor(Pass2& p, std::uint16_t b, std::uint16_t entry) {
  int only = -1;
  for (std::uint16_t from : block_predecessors(p, b)) {
    if (unreachableAndEmpty(p, from, entry)) continue;
    if (only >= 0 || from == b) return -1;
    only = from;
  }
  return only;
}

// Whether the block from `first` to `last` ends with D = S + k made by its last write of D:
// add D, #k after a move between D and S, neither written again, no call after. `setsFlags`
// tells whether a record after the addition sets a flag.
bool endsWithSum(Pass2& p, const TargetInsn* first, TargetInsn* last, unsigned d, unsigned s, std::int32_t k,
                 bool& setsFlags) {
  setsFlags = false;
  const RegisterMask both = overlap_mask(d) | overlap_mask(s);
  for (TargetInsn* r = insn_prev(p, last); r && r != first; r = insn_prev(p, r)) {
    if (!insn_is_significant(r)) continue;
    if (!insn_is_real(r) || r->opcode == IO_Bl || r->opcode == IO_RoutineCall || r->opcode == IO_NamedLabel) return false;
    if (r->opcode == IO_Add && plain_word_register(p, r->op1) == d && isShortNumber(r->op2) && r->op2.value == k) {
      const TargetInsn* move = insn_prev_real(p, r);
      if (!move || move == first || move->opcode != IO_Mov) return false;
      const unsigned to = plain_word_register(p, move->op1), from = plain_word_register(p, move->op2);
      return (to == d && from == s) || (to == s && from == d);
    }
    if (insn_defs(p, r) & both) return false;
    if (insn_flag_effect(r).sets) setsFlags = true;
  }
  return false;
}

bool dropEntrySum(Pass2& p, std::uint16_t b, std::uint16_t entry) {
  const int from = onlyPredecessor(p, b, entry);
  const BlockRecord* record = block_record(p, b);
  if (from < 0 || !record->first_marker) return false;
  const BlockRecord* pred = block_record(p, static_cast<std::uint16_t>(from));
  if (!pred->first_marker || !pred->last_marker) return false;
  TargetInsn* move = insn_next_significant(p, insn_at(p, record->first_marker));
  while (move && move->opcode == IO_NamedLabel) move = insn_next_significant(p, move);
  unsigned d = 0, s = 0;
  if (!sumPair(p, move, d, s)) return false;
  TargetInsn* add = insn_next_significant(p, move);
  bool setsFlags = false;
  if (!endsWithSum(p, insn_at(p, pred->first_marker), insn_at(p, pred->last_marker), d, s, add->op2.value, setsFlags))
    return false;
  if (setsFlags && flags_needed_later(p, add, insn_flag_effect(add).sets)) return false;
  insn_kill(move);
  insn_kill(add);
  return true;
}

}  // namespace

void drop_entry_sums(Pass2& p) {
  if (table_count(p, TK_Blocks) == 0) return;
  const std::vector<std::uint16_t> layout = blocks_in_layout(p);
  const std::vector<bool> edgesOnly = blocks_entered_by_edges_only(p, layout);
  for (std::uint16_t b : layout)
    if (edgesOnly[b]) dropEntrySum(p, b, layout.front());
}

}  // namespace yorva
