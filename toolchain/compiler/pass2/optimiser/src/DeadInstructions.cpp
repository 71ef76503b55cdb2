// Instructions whose results nothing reads: the registers and flags live at each block's
// end are solved over the blocks, and each block is walked backwards deleting a register
// write whose register and flags no later instruction reads. Writes that a branch may test
// through their flags, stack adjustments, calls through registers and qualified operands
// stay.
#include "FlowGraph.h"
#include "FlowPasses.h"
#include "FunctionText.h"
#include "Pass2.h"
#include "RegisterUse.h"

namespace yorva {

namespace {

// Registers in bits 0-31, the six flags above them.
using Resources = std::uint64_t;
constexpr unsigned kFlagShift = 32;
// Bit 0 is left out because register number 0 means no register, as in the result of
// deletableTarget.
constexpr Resources kEverything = (Resources{kAllFlags} << kFlagShift) | 0xFFFFFFFEu;

Resources usedBy(Pass2& p, const TargetInsn* r) {
  return insn_uses(p, r) | (Resources{insn_flag_effect(r).reads} << kFlagShift);
}
Resources setBy(Pass2& p, const TargetInsn* r) {
  return insn_defs(p, r) | (Resources{insn_flag_effect(r).sets} << kFlagShift);
}

template <class Visit>
void forEachRecord(Pass2& p, std::uint16_t block, Visit visit) {
  const BlockRecord* b = block_record(p, block);
  if (!b->first_marker || !b->last_marker) return;
  for (TargetInsn* r = insn_at(p, b->first_marker); r; r = insn_next(p, r)) {
    visit(r);
    if (r->self == b->last_marker) break;
  }
}

void writeRow(std::uint8_t* row, Resources v) {
  // Five bytes hold the 32 registers and six flags, lowest bits first: bit 33, the second flag,
  // becomes 0x02 in byte 4.
  for (unsigned i = 0; i < 5; ++i) row[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
Resources readRow(const std::uint8_t* row) {
  Resources v = 0;
  for (unsigned i = 0; i < 5; ++i) v |= Resources{row[i]} << (8 * i);
  return v;
}

// The registers and flags live at the end of each block, by block number.
std::vector<Resources> solveLiveOut(Pass2& p, const std::vector<std::uint16_t>& layout) {
  const std::uint16_t count = table_count(p, TK_Blocks);
  // The rows are shared with the intermediate passes, so what build_dataflow solved in them is
  // lost here. The graph is local, and p.dataflow.graph stays as it was.
  compiler::FlowSets& sets = p.dataflow.sets;
  sets.size_for(compiler::FlowCounts{39, 1, count, 0});
  sets.clear();
  compiler::BlockGraph graph;
  graph.order = layout;
  graph.successors.resize(count);
  graph.predecessors.resize(count);
  for (std::uint16_t b = 0; b < count; ++b) {
    graph.successors[b] = block_successors(p, b);
    graph.predecessors[b] = block_predecessors(p, b);
    Resources use = 0, def = 0;
    forEachRecord(p, b, [&](TargetInsn* r) {
      if (is_inline_assembly(r)) use |= kEverything & ~def;
      if (!insn_is_real(r)) return;
      // Reads are taken before writes, so a record that reads and writes the same register leaves
      // it live at the block's start unless an earlier record set it.
      use |= usedBy(p, r) & ~def;
      def |= setBy(p, r) & ~use;
    });
    writeRow(sets.row(compiler::FS_LiveUse, b), use);
    writeRow(sets.row(compiler::FS_LiveDef, b), def);
  }
  // PR_Fp is seeded as live at the end of the first block in layout order that holds a real IO_Rt.
  // Without a seed, a write that restores it before the return could look dead.
  if (!is_main_function(p) && reg_in_mask(PR_Fp, p.writer.function.used_regs)) {
    for (std::uint16_t b : layout) {
      bool exit = false;
      forEachRecord(p, b, [&](TargetInsn* r) { exit |= insn_is_real(r) && r->opcode == IO_Rt; });
      if (!exit) continue;
      writeRow(sets.row(compiler::FS_LiveOut, b), single_mask(PR_Fp));
      break;
    }
  }
  compiler::solve_liveness(sets, graph);
  std::vector<Resources> out(count);
  for (std::uint16_t b = 0; b < count; ++b) out[b] = readRow(sets.row(compiler::FS_LiveOut, b));
  return out;
}

bool qualified(const TargetInsn* r) { return ((r->op1.kind | r->op2.kind) >> kQualAShift) & 3; }

// The register the record writes as its first operand, 0 when it has none to delete for.
unsigned deletableTarget(Pass2& p, const TargetInsn* r) {
  const OpcodeClass cls = opcode_info(r->opcode).cls;
  // Pops, pushes and branches do more than write a register, so they yield 0 and isDead keeps
  // them, as it does records whose first operand is memory.
  if (cls == CL_Pop || cls == CL_Branch || cls == CL_Push) return 0;
  if (operand_kind(r->op1) == OK_Register) return bound_register(p, r->op1);
  if (kind_of(r->op1) == OK_Dsr && bound_register(p, r->op1) == PR_Dsr) return PR_Dsr;
  return 0;
}

bool flagsDecideNext(Pass2& p, const TargetInsn* r, Resources live) {
  const TargetInsn* next = insn_next_real(p, r);
  if (!next) return false;
  const std::uint8_t sets = insn_flag_effect(r).sets;
  if (bound_register(p, r->op1) == PR_Psw) return true;
  if (r->opcode == IO_Add && bound_register(p, r->op1) == PR_Sp) return true;
  if (r->opcode == IO_Bl && kind_of(r->op1) == OK_Register) return true;
  if (sets && next->opcode == IO_Beq) return true;
  // Before these opcodes the record stays whatever flags it sets, even none. Elsewhere it stays
  // for its flags only if one of them is live.
  if (next->opcode == IO_Bne || next->opcode == IO_Bps || next->opcode == IO_Bns || next->opcode == IO_Cmpc) return true;
  return sets && (live & (Resources{sets} << kFlagShift));
}

bool isDead(Pass2& p, const TargetInsn* r, Resources live) {
  const unsigned target = deletableTarget(p, r);
  // Both masks are needed: insn_defs covers everything the record writes, and overlap_mask covers
  // registers that share bytes with the target, such as a word register still live around a
  // written byte.
  if (!target || (insn_defs(p, r) & live) || (overlap_mask(target) & live)) return false;
  return !qualified(r) && !flagsDecideNext(p, r, live);
}

bool isEaAccess(const TargetOperand& o, std::int32_t value) {
  return kind_of(o) == OK_Based && phys_of(o) == PR_Ea && o.value == value;
}

// A load through [ea] that goes leaves ea where the access just before it moved it: when
// nothing reads ea later, that access moves it no more.
void deleteInstruction(Pass2& p, TargetInsn* r, Resources live) {
  // Offset value 1 marks the access that moves ea and 0 the plain one. For l R0,[ea+] followed by
  // a dead l R1,[ea], the second load goes and the first becomes l R0,[ea], provided ea is not
  // live after the pair.
  const TargetOperand& mem = r->opcode == IO_L ? r->op2 : r->op1;
  if ((r->opcode == IO_L || r->opcode == IO_St) && isEaAccess(mem, 0) && !(live & single_mask(PR_Ea))) {
    TargetInsn* before = insn_prev_real(p, r);
    if (before && before->opcode == r->opcode) {
      TargetOperand& at = before->opcode == IO_L ? before->op2 : before->op1;
      if (isEaAccess(at, 1)) at.value = 0;
    }
  }
  insn_kill(r);
}

}  // namespace

std::vector<RegisterMask> solve_block_live_out(Pass2& p) {
  const std::vector<Resources> live = solveLiveOut(p, blocks_in_layout(p));
  // The conversion to RegisterMask drops the flag bits, so callers get registers only, indexed by
  // block number.
  return std::vector<RegisterMask>(live.begin(), live.end());
}

void rewrite_with_liveness(Pass2& p, BlockRewrite rule) {
  if (table_count(p, TK_Blocks) == 0) return;
  const std::vector<RegisterMask> liveOut = solve_block_live_out(p);
  for (std::uint16_t b : blocks_in_layout(p)) {
    const BlockRecord* record = block_record(p, b);
    if (!record->first_marker || !record->last_marker) continue;
    TargetInsn* first = insn_at(p, record->first_marker);
    TargetInsn* last = insn_at(p, record->last_marker);
    block_live_walk(p, first, last, liveOut[b]);
    // Liveness over the blocks is solved once, and a rewrite refreshes only its own block. A rule
    // must therefore not make a register newly live at a block's start. The loop also steps on
    // from r after the rule may have killed it, so a killed record must keep its link.
    for (TargetInsn* r = insn_next(p, first); r && r != last; r = insn_next(p, r))
      if (insn_is_real(r) && rule(p, r, last, liveOut[b])) block_live_walk(p, first, last, liveOut[b]);
  }
}

void remove_dead_instructions(Pass2& p) {
  if (table_count(p, TK_Blocks) == 0) return;
  const std::vector<std::uint16_t> layout = blocks_in_layout(p);
  const std::vector<Resources> liveOut = solveLiveOut(p, layout);
  FlowState& flow = p.target_passes.flow;
  flow.live_out.assign(liveOut.size(), 0);
  for (std::uint16_t b : layout) {
    flow.live_out[b] = static_cast<RegisterMask>(liveOut[b]);
    const BlockRecord* block = block_record(p, b);
    if (!block->first_marker || !block->last_marker) continue;
    Resources live = liveOut[b];
    for (TargetInsn* r = insn_at(p, block->last_marker); r; r = insn_prev(p, r)) {
      if (is_inline_assembly(r)) live = kEverything;
      if (insn_is_real(r)) {
        // Stores what is live after the record, before the record's own reads and writes are
        // applied.
        r->live = static_cast<RegisterMask>(live) & ~1u;
        // A deleted record does not add its reads to live, so a chain goes in one walk: with R1
        // dead, mov R1, R0 goes, and then mov R0, #1 before it can go too. Reads deleted in a
        // later block still count in liveOut, which is not solved again here.
        if (isDead(p, r, live)) deleteInstruction(p, r, live);
        else live = (live & ~setBy(p, r)) | usedBy(p, r);
      }
      if (r->self == block->first_marker) break;
    }
  }
}

}  // namespace yorva
