#include "RegisterContents.h"

#include <array>
#include <set>
#include <string>
#include <vector>

#include "FlowGraph.h"
#include "FlowPasses.h"
#include "Pass2.h"
#include "RegisterUse.h"
#include "TargetInsns.h"
#include "VariableRegisters.h"

namespace yorva {

namespace {

constexpr std::uint32_t kValueBits = kKindMask | kSubMask | kSymbolicBit | kBitnoMask | kBytePartBit;
constexpr std::uint8_t kZeroSign = kFlagZ | kFlagS;
constexpr unsigned kUnknownWidth = 8;

unsigned widthOf(unsigned reg) {
  if (reg == PR_Qr0) return 8;
  const std::uint16_t bytes = register_bytes(reg);
  return bytes ? static_cast<unsigned>(__builtin_popcount(bytes)) : 2;
}

bool isMemory(const TargetOperand& o) {
  const unsigned k = operand_kind(o);
  return k == OK_Direct || k == OK_RegisterBased || k == OK_Based || k == OK_Indirect || k == OK_IndirectDebug ||
         k == OK_FarDirect || k == OK_NearDirect || k == OK_FarPointer || k == OK_Direct2;
}
bool isDirect(const TargetOperand& o) {
  const unsigned k = operand_kind(o);
  return k == OK_Direct || k == OK_FarDirect || k == OK_NearDirect || k == OK_Direct2;
}
bool onFrame(const TargetOperand& o) {
  return !isDirect(o) && operand_kind(o) != OK_FarPointer && phys_of(o) == PR_Fp && !is_symbolic(o);
}

struct Content {
  bool valid = false;
  TargetOperand value{};
  std::uint8_t loader = 0;
  bool from_entry = false;  // known where the block starts, from the paths into it
};

using Knowledge = std::array<Content, 32>;

struct Tracker {
  Pass2& p;
  Knowledge regs{};
  TargetInsn* previous = nullptr;  // the last record that survived, in the same straight line
  // Copy tracking: a store leaves its register holding the memory, a load from memory that
  // another register holds becomes a move from it, and a load right after a branch may go.
  bool copies = false;
  // A walk that only follows the knowledge changes nothing.
  bool edit = true;

  bool sameValue(const TargetOperand& a, const TargetOperand& b) const {
    if ((a.kind & kValueBits) != (b.kind & kValueBits) || phys_of(a) != phys_of(b) || a.sym != b.sym || a.value != b.value)
      return false;
    if (a.seg != b.seg || a.frame != b.frame || a.stack_argument != b.stack_argument) return false;
    if (operand_kind(a) == OK_FarPointer && segmentOf(a) != segmentOf(b)) return false;
    const bool named = a.name || b.name;
    return !named || (a.name && b.name && names_equal(*a.name, *b.name));
  }
  unsigned segmentOf(const TargetOperand& o) const { return o.seg_vreg ? physical_register_of(p, o.seg_vreg) : 0; }

  // The registers a content reads: its own, or the base of its memory.
  RegisterMask readsOf(const TargetOperand& o) const {
    RegisterMask m = 0;
    const unsigned k = operand_kind(o);
    if (k == OK_Register || isMemory(o)) m |= overlap_mask(phys_of(o));
    if (k == OK_FarPointer && segmentOf(o)) m |= overlap_mask(segmentOf(o));
    return m;
  }

  void invalidate(unsigned reg) {
    if (reg == PR_None || reg >= 32) {
      if (reg == PR_Qr0) {
        invalidate(PR_Xr0);
        invalidate(PR_Xr4);
      }
      return;
    }
    const RegisterMask hit = overlap_mask(reg) | single_mask(reg);
    for (unsigned r = 0; r < 32; ++r) {
      Content& c = regs[r];
      if (!c.valid) continue;
      // Registers share a byte when one holds the other: two bytes of one XR do not.
      if ((hit & single_mask(r)) || (readsOf(c.value) & single_mask(reg))) c.valid = false;
    }
  }
  void invalidateAll() {
    for (Content& c : regs) c.valid = false;
  }
  template <class Pred>
  void forget(Pred pred) {
    for (Content& c : regs)
      if (c.valid && pred(c.value)) c.valid = false;
  }
  void forgetMemory() {
    forget([](const TargetOperand& o) { return isMemory(o); });
  }

  // A store to `m` of `width` bytes: every memory content it may overlap is forgotten.
  void forgetOverlapping(const TargetOperand& m, unsigned width) {
    if (!isDirect(m) && !onFrame(m)) return forgetMemory();  // through a pointer: anything
    for (unsigned r = 0; r < 32; ++r) {
      Content& c = regs[r];
      if (!c.valid || !isMemory(c.value)) continue;
      const TargetOperand& o = c.value;
      const unsigned w = widthOf(r);
      bool apart = false;
      if (isDirect(m) && isDirect(o) && is_symbolic(m) && is_symbolic(o) && m.name && o.name && !names_equal(*m.name, *o.name))
        apart = true;
      else if ((isDirect(m) && onFrame(o)) || (onFrame(m) && isDirect(o)))
        apart = true;
      else if (is_symbolic(m) == is_symbolic(o) && (isDirect(m) ? isDirect(o) : onFrame(o)) && m.frame == o.frame &&
               (!is_symbolic(m) || names_equal(*m.name, *o.name))) {
        const std::int32_t a = m.value + static_cast<std::int16_t>(m.sym), b = o.value + static_cast<std::int16_t>(o.sym);
        apart = a + static_cast<std::int32_t>(width) <= b || b + static_cast<std::int32_t>(w) <= a;
      }
      if (!apart) c.valid = false;
    }
  }

  bool qualified(const TargetInsn* r) const { return ((r->op1.kind | r->op2.kind) & (3u << kQualAShift)) != 0; }
  bool isRegister(const TargetOperand& o) const { return kind_of(o) == OK_Register && phys_of(o) && phys_of(o) < 32; }

  // What every record does to the knowledge, whatever its class.
  void writes(const TargetInsn* r) {
    const OpcodeInfo& info = opcode_info(r->opcode);
    for (int i = 0; i < 2; ++i) {
      const TargetOperand& o = i ? r->op2 : r->op1;
      OperandUse use = i ? info.use2 : info.use1;
      if (r->opcode == IO_Extbw && i == 0) use = OU_ReadWritten;
      if (!(use & OU_Written)) continue;
      if (kind_of(o) == OK_Register) invalidate(phys_of(o));
      else if (isMemory(o)) forgetOverlapping(o, r->opcode == IO_St ? widthOf(phys_of(r->op2)) : kUnknownWidth);
    }
    for (const TargetOperand* o : {&r->op1, &r->op2})
      if (moves_ea(p, *o)) invalidate(PR_Ea);
  }

  void byClass(const TargetInsn* r) {
    switch (opcode_info(r->opcode).cls) {
      case CL_Divide:
        invalidate(phys_of(r->op1));
        invalidate(phys_of(r->op2));
        break;
      case CL_Pop:
      case CL_Push:
        forget([](const TargetOperand& o) { return phys_of(o) == PR_Sp; });
        break;
      case CL_Branch:
        if (!op_is_conditional(r->opcode)) invalidateAll();
        break;
      case CL_NamedLabel:
        invalidateAll();
        break;
      case CL_Call:
        for (unsigned reg = 1; reg < 32; ++reg)
          if (call_clobber_mask(p, r) & single_mask(reg)) invalidate(reg);
        forgetMemory();
        break;
      case CL_RoutineCall:
        for (unsigned reg = 1; reg < 32; ++reg)
          if (kCallClobbered & single_mask(reg)) invalidate(reg);
        if (r->op1.sym == kIndirectCallRoutine) forgetMemory();
        forget([](const TargetOperand& o) { return phys_of(o) == PR_Sp || operand_kind(o) == OK_Unprinted8; });
        break;
      case CL_Stasm:
        if (sub_of(r->op1) == 3) invalidateAll();  // the assembly may change any register or memory
        else forget([](const TargetOperand& o) { return is_symbolic(o); });
        break;
      default:
        break;
    }
  }

  bool compatible(const TargetInsn* r, const Content& c) const {
    return (r->opcode != IO_L && r->opcode != IO_Mov) || c.loader == r->opcode;
  }

  // A store of a register back to where it was loaded from.
  bool storeIsRedundant(TargetInsn* r) {
    const TargetOperand &d = r->op1, &s = r->op2;
    if (!isRegister(s) || qualified(r)) return false;
    const Content& c = regs[phys_of(s)];
    return c.valid && sameValue(c.value, d) && !flags_needed_later(p, r, kZeroSign);
  }

  // A load or move into a register that already holds the value.
  bool loadIsRedundant(TargetInsn* r) {
    const TargetOperand &d = r->op1, &s = r->op2;
    if (!isRegister(d) || phys_of(d) == PR_Dsr || qualified(r) || sameValue(d, s)) return false;
    if (movesBackACopy(r)) return !flags_needed_later(p, r, kZeroSign) || zeroSignAlreadyOf(d);
    const Content& c = regs[phys_of(d)];
    if (!c.valid || !sameValue(c.value, s) || !compatible(r, c) || (!previous && !copies)) return false;
    if (phys_of(d) == PR_Ea || !reusableSource(s)) return false;
    return !flags_needed_later(p, r, kZeroSign) || zeroSignAlreadyOf(d);
  }

  // A move from a register that a block before this one copied from the destination, neither
  // having changed since (mov er4, er0; cmp r0, #2; bges L; ... L: mov er0, er4). Within one
  // block the copy's reads take the register it was copied from instead, so that the copy dies.
  bool movesBackACopy(const TargetInsn* r) const {
    if (r->opcode != IO_Mov || !isRegister(r->op2) || !sameClass(phys_of(r->op1), phys_of(r->op2))) return false;
    const Content& c = regs[phys_of(r->op2)];
    return c.valid && c.from_entry && c.loader == IO_Mov && isRegister(c.value) && phys_of(c.value) == phys_of(r->op1);
  }

  // Whether the record before left zero and sign as a move or load of `reg` sets them: it
  // moved or loaded into `reg`, or moved `reg` into a register of its width.
  bool zeroSignAlreadyOf(const TargetOperand& reg) const {
    const TargetInsn* q = previous;
    if (!q || (q->opcode != IO_Mov && q->opcode != IO_L) || qualified(q) || !isRegister(q->op1)) return false;
    // psw, sp, ea and dsr: a move into psw sets the flags themselves.
    if (phys_of(q->op1) < PR_Xr8 || phys_of(reg) < PR_Xr8 || widthOf(phys_of(q->op1)) != widthOf(phys_of(reg))) return false;
    if (phys_of(q->op1) == phys_of(reg)) return true;
    return q->opcode == IO_Mov && isRegister(q->op2) && phys_of(q->op2) == phys_of(reg);
  }

  // A source whose value a register may stand for: not far, not behind a pointer (read each
  // time) unless on the frame.
  bool reusableSource(const TargetOperand& s) const {
    if (s.seg == 2 || operand_kind(s) == OK_FarDirect || operand_kind(s) == OK_FarPointer) return false;
    const bool indirect = isMemory(s) && !isDirect(s);
    return !indirect || onFrame(s);
  }

  // Two registers a move joins: both bytes or both words (no move joins two long registers).
  static bool sameClass(unsigned a, unsigned b) {
    if (a == PR_Dsr || b == PR_Dsr) return false;
    return (is_byte_register(a) && is_byte_register(b)) || (is_word_register(a) && is_word_register(b));
  }

  // Copy tracking: the register, other than the load's own, that holds the memory it loads.
  unsigned holderOf(const TargetInsn* r) const {
    const TargetOperand &d = r->op1, &s = r->op2;
    if (r->opcode != IO_L || !isRegister(d) || phys_of(d) == PR_Ea || !isMemory(s) || qualified(r)) return PR_None;
    if (!reusableSource(s) || (kind_of(s) == OK_Based && phys_of(s) == PR_Ea)) return PR_None;
    for (unsigned e = 1; e < 32; ++e) {
      const Content& c = regs[e];
      if (c.valid && e != phys_of(d) && c.loader == IO_L && sameClass(e, phys_of(d)) && sameValue(c.value, s)) return e;
    }
    return PR_None;
  }

  // Copy tracking: after a store the register holds the memory it wrote.
  void recordStore(const TargetInsn* r) {
    const TargetOperand &d = r->op1, &s = r->op2;
    if (!isRegister(s) || phys_of(s) == PR_Ea || phys_of(s) == PR_Dsr || !isMemory(d) || qualified(r)) return;
    if (!reusableSource(d) || (readsOf(d) & (overlap_mask(phys_of(s)) | single_mask(phys_of(s))))) return;
    if (kind_of(d) == OK_Based && phys_of(d) == PR_Ea) return;
    if (readsOf(d) & (single_mask(PR_Psw) | single_mask(PR_Sp))) return;
    regs[phys_of(s)] = {true, d, IO_L};
  }

  void record(const TargetInsn* r) {
    const TargetOperand &d = r->op1, &s = r->op2;
    if (!isRegister(d) || phys_of(d) == PR_Ea || phys_of(d) == PR_Dsr || r->opcode == IO_Lea) return;
    if (sameValue(d, s) || (readsOf(s) & (overlap_mask(phys_of(d)) | single_mask(phys_of(d))))) return;
    if (kind_of(s) == OK_Based && phys_of(s) == PR_Ea && s.value == 1) return;
    if (operand_kind(s) == OK_Stacked || operand_kind(s) == OK_None) return;
    // psw and sp change without being named.
    if (readsOf(s) & (single_mask(PR_Psw) | single_mask(PR_Sp))) return;
    regs[phys_of(d)] = {true, s, r->opcode};
    if (r->opcode == IO_Mov && kind_of(s) == OK_Immediate && !is_symbolic(s) && !sub_of(s)) recordHalves(d, s);
  }

  // The byte halves of a word immediate, and a word built from a byte immediate over a zero.
  // A word register takes the immediate's low byte sign-extended ("mov er6, #-14" leaves
  // FFh in r7), so only a byte below 80h over a zero reads as the same word immediate.
  void recordHalves(const TargetOperand& d, const TargetOperand& s) {
    const unsigned reg = phys_of(d);
    auto immediate = [&](std::int32_t v) {
      TargetOperand o = s;
      o.value = v;
      return o;
    };
    if (p.target_passes.opt_phase == 3 && is_word_register(reg) && reg != PR_Bp) {
      const std::int32_t word = static_cast<std::int8_t>(s.value & 0xFF);
      regs[low_part_of(reg)] = {true, immediate(word & 0xFF), IO_Mov};
      regs[high_part_of(reg)] = {true, immediate((word >> 8) & 0xFF), IO_Mov};
    }
    if (reg >= PR_R15 && reg <= PR_R0 && s.value >= 0 && s.value < 0x80) {
      const PhysicalRegister word = low_part_of(reg);
      if (!word || low_part_of(word) != reg) return;
      const Content& high = regs[high_part_of(word)];
      if (high.valid && high.loader == IO_Mov && kind_of(high.value) == OK_Immediate && high.value.value == 0 && !sub_of(high.value))
        regs[word] = {true, immediate(s.value), IO_Mov};
    }
  }

  // A register that a move of a number (not an address's part) filled.
  bool holdsPlainNumber(unsigned reg) const {
    const Content& c = regs[reg];
    return c.valid && c.loader == IO_Mov && kind_of(c.value) == OK_Immediate && !is_symbolic(c.value) && !sub_of(c.value);
  }

  // Copy tracking: a move from a register known to hold a short number moves the number
  // itself (as short, with the same flags), so that the register it came from may die.
  void moveKnownNumber(TargetInsn* r) {
    if (r->opcode != IO_Mov || !isRegister(r->op1) || !isRegister(r->op2) || qualified(r)) return;
    const unsigned d = phys_of(r->op1), s = phys_of(r->op2);
    if (!holdsPlainNumber(s)) return;
    const Content& c = regs[s];
    if (!sameClass(d, s) || (is_word_register(d) && (c.value.value < -64 || c.value.value > 63))) return;
    r->op2 = c.value;
  }

  // Copy tracking: an operation on a byte with a byte register known to hold a number
  // takes the number (cmp r4, r2 after mov r2, #2Dh gives cmp r4, #2Dh), so that the move
  // may die; the operations with a byte immediate form only.
  void operateWithKnownByte(TargetInsn* r) {
    switch (r->opcode) {
      case IO_Add: case IO_Addc: case IO_And: case IO_Or: case IO_Xor: case IO_Cmp: case IO_Cmpc:
        break;
      default:
        return;
    }
    if (!isRegister(r->op1) || !isRegister(r->op2) || qualified(r)) return;
    const unsigned d = phys_of(r->op1), s = phys_of(r->op2);
    if (d == s || d == PR_Dsr || s == PR_Dsr || !is_byte_register(d) || !is_byte_register(s)) return;
    if (holdsPlainNumber(s)) r->op2 = regs[s].value;
  }

  // The move that undoes the one before it.
  bool undoesPrevious(const TargetInsn* r) const {
    const TargetInsn* q = previous;
    if (!q || opcode_info(q->opcode).cls != CL_Move || q->opcode != r->opcode || qualified(q) || qualified(r)) return false;
    if (kind_of(q->op2) != OK_Register || !isRegister(r->op1) || phys_of(r->op1) != phys_of(q->op2)) return false;
    return sameValue(r->op2, q->op1);
  }

  void kill(TargetInsn* r) {
    if (edit) insn_kill(r);
  }

  // One record; false when it went.
  bool step(TargetInsn* r, bool& at_entry) {
    if (!insn_is_significant(r) && r->opcode != IO_NamedLabel) return true;
    const OpcodeInfo& info = opcode_info(r->opcode);
    if (info.cls == CL_NamedLabel && at_entry) return true;  // the block's own label: the entry knowledge holds
    at_entry = false;
    if (info.cls == CL_Move && r->opcode != IO_Lea) {
      if ((r->opcode == IO_St && storeIsRedundant(r)) || (r->opcode != IO_St && loadIsRedundant(r)) || undoesPrevious(r)) {
        kill(r);
        return false;
      }
    }
    const unsigned holder = copies ? holderOf(r) : unsigned{PR_None};
    const TargetOperand loaded = r->op2;
    if (holder && edit) {
      r->opcode = IO_Mov;
      r->op2 = register_operand(p, holder);
    } else if (copies && edit) {
      moveKnownNumber(r);
      operateWithKnownByte(r);
    }
    writes(r);
    byClass(r);
    if (holder) regs[phys_of(r->op1)] = {true, loaded, IO_L};
    else if (info.cls == CL_Move && r->opcode != IO_St) record(r);
    else if (copies && r->opcode == IO_St) recordStore(r);
    const bool straight = info.cls != CL_NamedLabel && !(info.cls == CL_Branch && !op_is_conditional(r->opcode));
    previous = straight ? r : nullptr;
    if (info.cls == CL_Branch) previous = nullptr;
    return true;
  }

  void walk() {
    bool at_entry = false;
    for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) step(r, at_entry);
    invalidateAll();
  }

  // The records strictly after `first` up to `last`, starting from `entry`; the knowledge
  // at the end is left in `regs`.
  void walkBlock(std::uint16_t first, std::uint16_t last, const Knowledge& entry) {
    regs = entry;
    for (Content& c : regs) c.from_entry = c.valid;
    previous = nullptr;
    bool at_entry = true;
    for (TargetInsn* r = insn_next(p, insn_at(p, first)); r && r->self != last; r = insn_next(p, r)) step(r, at_entry);
  }
};

bool sameKnowledge(const Tracker& t, const Knowledge& a, const Knowledge& b) {
  for (unsigned r = 0; r < 32; ++r) {
    if (a[r].valid != b[r].valid) return false;
    if (a[r].valid && (a[r].loader != b[r].loader || !t.sameValue(a[r].value, b[r].value))) return false;
  }
  return true;
}

// What every predecessor's end holds alike.
void meet(const Tracker& t, Knowledge& into, const Knowledge& other) {
  for (unsigned r = 0; r < 32; ++r)
    if (into[r].valid && (!other[r].valid || other[r].loader != into[r].loader || !t.sameValue(into[r].value, other[r].value)))
      into[r].valid = false;
}

// A register that the edge's zero test leaves 0 holds the number 0, unless the knowledge
// already has a content for it.
void knowZeroOnEdge(Pass2& p, Knowledge& k, std::uint16_t from, std::uint16_t to) {
  const unsigned reg = register_zero_on_edge(p, from, to);
  if (reg == PR_None || k[reg].valid) return;
  TargetOperand zero{};
  zero.kind = OK_Immediate;
  k[reg] = {true, zero, IO_Mov};
}

// The names that some record other than a branch names: a label among them may be entered
// from a table, so its block starts from nothing.
std::set<std::string> namesOutsideBranches(Pass2& p) {
  std::set<std::string> names;
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
    if (r->opcode == IO_NamedLabel || op_is_branch(r->opcode)) continue;
    for (const TargetOperand* o : {&r->op1, &r->op2})
      if (o->name && *o->name) names.insert(*o->name);
  }
  return names;
}

}  // namespace

// The blocks that only their recorded edges enter: not the entry, not a switch table's
// target, not a label that is public or named outside a branch.
std::vector<bool> blocks_entered_by_edges_only(Pass2& p, const std::vector<std::uint16_t>& layout) {
  std::vector<bool> only(table_count(p, TK_Blocks), false);
  const std::set<std::string> named = namesOutsideBranches(p);
  const FlowState& flow = p.target_passes.flow;
  for (std::size_t i = 1; i < layout.size(); ++i) {
    const std::uint16_t b = layout[i];
    const BlockRecord* record = block_record(p, b);
    if (!record->first_marker || !record->last_marker || record->switch_target || block_predecessors(p, b).empty()) continue;
    only[b] = true;
    for (TargetInsn* r = insn_next(p, insn_at(p, record->first_marker)); r && r->self != record->last_marker; r = insn_next(p, r)) {
      if (r->opcode != IO_NamedLabel) continue;
      const char* name = insn_name_of(r);
      if (!name || named.count(name) || flow.public_names.count(name)) only[b] = false;
    }
  }
  return only;
}

void track_copies_per_block(Pass2& p) {
  Tracker t{p};
  t.copies = true;
  for (std::uint16_t b : blocks_in_layout(p)) {
    const BlockRecord* record = block_record(p, b);
    if (!record->first_marker || !record->last_marker) continue;
    t.walkBlock(record->first_marker, record->last_marker, Knowledge{});
    copy_walk_aliases(p, record->first_marker, record->last_marker);
  }
}

void propagate_copies(Pass2& p) {
  const std::vector<std::uint16_t> layout = blocks_in_layout(p);
  if (layout.empty()) return;
  const std::vector<bool> edgesOnly = blocks_entered_by_edges_only(p, layout);
  Tracker t{p};
  t.copies = true;
  t.edit = false;
  // What each block's end holds; a block not yet walked holds everything (it takes no part
  // in the meet).
  std::vector<Knowledge> out(edgesOnly.size());
  std::vector<bool> walked(edgesOnly.size(), false);
  auto entryOf = [&](std::uint16_t b) {
    Knowledge in{};
    if (!edgesOnly[b]) return in;
    bool first = true;
    for (std::uint16_t pred : block_predecessors(p, b)) {
      if (!walked[pred]) continue;
      Knowledge edge = out[pred];
      knowZeroOnEdge(p, edge, pred, b);
      if (first) in = edge;
      else meet(t, in, edge);
      first = false;
    }
    return in;
  };
  constexpr int kMaxRounds = 64;
  bool stable = false;
  for (int round = 0; round < kMaxRounds && !stable; ++round) {
    stable = true;
    for (std::uint16_t b : layout) {
      const BlockRecord* record = block_record(p, b);
      if (!record->first_marker || !record->last_marker) continue;
      t.walkBlock(record->first_marker, record->last_marker, entryOf(b));
      if (!walked[b] || !sameKnowledge(t, t.regs, out[b])) stable = false;
      out[b] = t.regs;
      walked[b] = true;
    }
  }
  if (!stable) return;  // no fixed point in reach: nothing is known across blocks
  std::vector<Knowledge> in(out.size());
  for (std::uint16_t b : layout) in[b] = entryOf(b);
  t.edit = true;
  for (std::uint16_t b : layout) {
    const BlockRecord* record = block_record(p, b);
    if (record->first_marker && record->last_marker) t.walkBlock(record->first_marker, record->last_marker, in[b]);
  }
}

void track_register_contents(Pass2& p) {
  Tracker t{p};
  t.walk();
}

}  // namespace yorva
