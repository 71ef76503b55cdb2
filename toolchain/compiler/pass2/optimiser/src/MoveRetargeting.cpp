// Values computed in one register only to be moved into another. Four shapes, each inside
// one block and only where the register moved from is dead after the move:
// - mov D, X (or l D, m, or its two bytes moved in), then operations on D alone and
//   stores of D, then mov E, D: the whole chain works on E and the last move goes, when
//   nothing between reads or writes E or D otherwise;
// - mov T, A; mov A, B; op A, T with a commutative op: op A, B, when nothing reads T later
//   (B may hold a variable, and T one whose copy lives only within the line);
// - mov D, S, then records on D, S dead once they are done: the records work on S;
// - op D, E with a commutative op, then mov E, D: op E, D, when D is dead after;
// - a word or long D loaded, then operations on its parts alone, then moved (a long by
//   its two words) into E: the chain works on E and the moves go.
// Liveness comes from the registers live at each block's end, walked back per record.
#include <vector>

#include "FlowGraph.h"
#include "FlowPasses.h"
#include "Pass2.h"
#include "RegisterUse.h"
#include "TargetInsns.h"
#include "TargetPasses.h"

namespace yorva {

namespace {

bool unqualified(const TargetOperand& o) { return !(o.kind & kQualMask); }

bool isGeneral(unsigned reg) { return reg == PR_Bp || (reg >= PR_Er10 && reg <= PR_R0 && reg != PR_R15 && reg != PR_R14); }

bool sameClass(unsigned a, unsigned b) {
  return (is_byte_register(a) && is_byte_register(b)) || (is_word_register(a) && is_word_register(b));
}

// A plain register operand that holds no program variable: its register, else 0.
unsigned plainRegister(Pass2& p, const TargetOperand& o) {
  if (kind_of(o) != OK_Register || !unqualified(o) || (o.kind & (kIsVarBit | kBytePartBit))) return 0;
  const unsigned reg = bound_register(p, o);
  return isGeneral(reg) ? reg : 0;
}

// A plain byte register, also one that holds a byte of a wider value: its register, else 0.
unsigned byteRegister(Pass2& p, const TargetOperand& o) {
  if (kind_of(o) != OK_Register || !unqualified(o) || (o.kind & kIsVarBit)) return 0;
  const unsigned reg = bound_register(p, o);
  return is_byte_register(reg) && isGeneral(reg) ? reg : 0;
}

// Whether the operand is the chain's register D: plain, or for a byte D also a byte of a
// wider value (a byte loaded and stored on).
bool isChainRegister(Pass2& p, const TargetOperand& o, unsigned d) {
  return plainRegister(p, o) == d || (is_byte_register(d) && byteRegister(p, o) == d);
}

// A general register as a whole, a variable's too: its register, else 0.
unsigned wholeRegister(Pass2& p, const TargetOperand& o) {
  if (kind_of(o) != OK_Register || !unqualified(o) || (o.kind & kBytePartBit)) return 0;
  const unsigned reg = bound_register(p, o);
  return isGeneral(reg) ? reg : 0;
}

// mov A, B between two general registers of one class, A plain unless `variable`.
bool isRegisterMove(Pass2& p, const TargetInsn* r, unsigned& a, unsigned& b, bool variable) {
  if (!r || r->opcode != IO_Mov) return false;
  a = variable ? wholeRegister(p, r->op1) : plainRegister(p, r->op1);
  b = wholeRegister(p, r->op2);
  return a && b && a != b && sameClass(a, b);
}

RegisterMask touched(Pass2& p, const TargetInsn* r) { return insn_uses(p, r) | insn_defs(p, r); }

bool isChainOperation(unsigned opcode) {
  switch (opcode) {
    case IO_Add: case IO_Sub: case IO_And: case IO_Or: case IO_Xor: case IO_Sll: case IO_Srl: case IO_Sra:
      return true;
    default:
      return false;
  }
}

bool isCommutative(unsigned opcode) {
  return opcode == IO_Add || opcode == IO_And || opcode == IO_Or || opcode == IO_Xor;
}

struct Retargeter {
  Pass2& p;
  RegisterMask liveAtEnd = 0;

  // The registers live after `r` in its block: the live set before the next real record.
  RegisterMask liveAfter(const TargetInsn* r, const TargetInsn* last) {
    for (const TargetInsn* n = insn_next(p, r); n && n != last; n = insn_next(p, n))
      if (insn_is_significant(n)) return insn_is_real(n) ? n->live : 0xFFFFFFFEu;
    return liveAtEnd;
  }

  bool stopsWalk(const TargetInsn* r) const {
    return !insn_is_real(r) || op_is_branch(r->opcode) || op_is_call(r->opcode) ||
           opcode_info(r->opcode).cls == CL_Call || opcode_info(r->opcode).cls == CL_NamedLabel;
  }

  // The first record of a chain that ends in mov E, D; null when there is none. A chain
  // into a variable's register stays inside one line, so the variable changes where it did.
  TargetInsn* chainStart(TargetInsn* move, unsigned d, unsigned e, bool variable, const TargetInsn* first) {
    const RegisterMask dMask = overlap_mask(d) | single_mask(d), eMask = overlap_mask(e) | single_mask(e);
    for (TargetInsn* q = insn_prev(p, move); q && q != first; q = insn_prev(p, q)) {
      if (q->opcode == IO_NamedLabel || (variable && q->opcode == IO_Label)) return nullptr;
      if (!insn_is_significant(q)) continue;
      if (stopsWalk(q)) return nullptr;
      if (!(touched(p, q) & (dMask | eMask))) continue;
      if (byteOf(d, byteRegister(p, q->op1))) return bytePairStart(q, d, e, variable, first);
      // A store of D passes the value on unchanged: it stores E instead.
      if (q->opcode == IO_St && isChainRegister(p, q->op2, d) && !(storeAddressReads(q) & (dMask | eMask))) continue;
      if (!isChainRegister(p, q->op1, d)) return nullptr;
      const bool starts = q->opcode == IO_Mov || q->opcode == IO_L;
      // The start may read D's old value, which stays in D, and E's, which it reads first.
      if (!starts && (operandReads(q) & (dMask | eMask))) return nullptr;
      if (starts) return q;
      if (!isChainOperation(q->opcode)) return nullptr;
    }
    return nullptr;
  }

  // The byte of word register W that `reg` is: 1 the low one, 2 the high one, else 0.
  static unsigned byteOf(unsigned w, unsigned reg) {
    if (!is_word_register(w) || !reg) return 0;
    return reg == low_byte_of(w) ? 1 : reg == high_part_of(w) ? 2 : 0;
  }

  // A chain may start with the two bytes of D moved in one after the other (an address
  // made of its two bytes, mov r0, #BYTE1 X; mov r1, #BYTE2 X), from sources that read
  // neither D nor E: `last` is the second of them.
  TargetInsn* bytePairStart(TargetInsn* last, unsigned d, unsigned e, bool variable, const TargetInsn* first) {
    const RegisterMask dMask = overlap_mask(d) | single_mask(d), eMask = overlap_mask(e) | single_mask(e);
    if (last->opcode != IO_Mov || (operandReads(last) & (dMask | eMask))) return nullptr;
    for (TargetInsn* q = insn_prev(p, last); q && q != first; q = insn_prev(p, q)) {
      if (q->opcode == IO_NamedLabel || (variable && q->opcode == IO_Label)) return nullptr;
      if (!insn_is_significant(q)) continue;
      if (stopsWalk(q) || q->opcode != IO_Mov || (operandReads(q) & (dMask | eMask))) return nullptr;
      const unsigned a = byteOf(d, byteRegister(p, q->op1)), b = byteOf(d, byteRegister(p, last->op1));
      return a && b && a != b ? q : nullptr;
    }
    return nullptr;
  }

  // The registers that a store's address reads.
  RegisterMask storeAddressReads(const TargetInsn* q) {
    TargetInsn copy = *q;
    copy.op2 = TargetOperand{};
    return insn_uses(p, &copy);
  }

  // The registers that the record's second operand (and a memory first operand) read.
  RegisterMask operandReads(const TargetInsn* q) {
    TargetInsn copy = *q;
    copy.op1 = TargetOperand{};
    return insn_uses(p, &copy);
  }

  bool retargetChain(TargetInsn* move, const TargetInsn* first, const TargetInsn* last) {
    if (!move || move->opcode != IO_Mov || !unqualified(move->op1) || (move->op1.kind & kBytePartBit)) return false;
    const unsigned e = kind_of(move->op1) == OK_Register ? bound_register(p, move->op1) : 0, d = plainRegister(p, move->op2);
    if (!d || !isGeneral(e) || e == d || !sameClass(e, d)) return false;
    if ((liveAfter(move, last) & (overlap_mask(d) | single_mask(d))) || flags_needed_later(p, move, kAllFlags)) return false;
    TargetInsn* start = chainStart(move, d, e, (move->op1.kind & kIsVarBit) != 0, first);
    if (!start) return false;
    for (TargetInsn* q = start; q != move; q = insn_next(p, q)) {
      if (!insn_is_real(q)) continue;
      const unsigned byte = byteOf(d, byteRegister(p, q->op1));
      if (q->opcode == IO_St) {
        if (isChainRegister(p, q->op2, d)) q->op2 = move->op1;
      } else if (isChainRegister(p, q->op1, d)) {
        q->op1 = move->op1;
      } else if (byte) {
        // The byte of E keeps the marks of E's move (a variable's register stays one).
        const std::uint32_t marks = q->op1.kind & kBytePartBit;
        q->op1 = move->op1;
        q->op1.reg = (q->op1.reg & ~kRegMask) | (byte == 1 ? low_byte_of(e) : high_part_of(e));
        q->op1.vreg = 0;
        q->op1.kind |= marks;
      }
    }
    insn_kill(move);
    if (start->opcode == IO_Mov && kind_of(start->op2) == OK_Register && bound_register(p, start->op2) == e &&
        !flags_needed_later(p, start, kAllFlags))
      insn_kill(start);
    return true;
  }

  // The long register that r is or lies in (xr0, xr4, xr8), else 0.
  static unsigned longOf(unsigned r) {
    if (is_long_register(r)) return r;
    const unsigned x = r ? xr_of(r) : 0;
    return is_long_register(x) ? x : 0;
  }

  static bool inside(unsigned reg, unsigned d) { return reg && (inner_mask(d) & single_mask(reg)); }

  // A register operand inside D, unqualified: its register, else 0.
  unsigned partOf(const TargetOperand& o, unsigned d) {
    if (kind_of(o) != OK_Register || !unqualified(o)) return 0;
    const unsigned reg = bound_register(p, o);
    return inside(reg, d) ? reg : 0;
  }

  static RegisterMask bytesOf(unsigned r) { return inner_mask(r) & kByteRegisters; }

  static bool isPartOperation(unsigned opcode) {
    switch (opcode) {
      case IO_Add: case IO_Addc: case IO_Sub: case IO_Subc: case IO_And: case IO_Or: case IO_Xor:
      case IO_Sll: case IO_Sllc: case IO_Srl: case IO_Srlc: case IO_Sra: case IO_Mov: case IO_L:
        return true;
      default:
        return false;
    }
  }

  // The operand o, a part of D, made the same part of E (kept like E's move, `like`, so a
  // variable's register stays one).
  void intoTarget(TargetOperand& o, const TargetOperand& like, unsigned d, unsigned e) {
    const unsigned reg = bound_register(p, o);
    const unsigned at = (PR_R0 - low_byte_of(reg)) + (PR_R0 - low_byte_of(e)) - (PR_R0 - low_byte_of(d));
    const unsigned to = is_byte_register(reg) ? byte_register(at) : is_word_register(reg) ? word_register(at) : long_register(at);
    const std::uint32_t marks = o.kind & kBytePartBit;
    o = like;
    o.reg = (o.reg & ~kRegMask) | to;
    o.vreg = 0;
    o.kind = (o.kind & ~kBytePartBit) | marks;
  }

  // mov E, D between words, or mov E0, D0; mov E1, D1, the two words of the long D into
  // those of the long E, D dead after, after a chain of loads and moves into D's parts,
  // operations on them that read neither D nor E otherwise, and stores of them, back to
  // where the loads give every byte the moves and the chain read: the chain works on E and
  // the moves go (l er0, _ul; l er2, _ul+02h; add er0, #1; addc r2, #0; addc r3, #0;
  // mov er8, er0; mov er10, er2 -> l er8, _ul; l er10, _ul+02h; add er8, #1;
  // addc r10, #0; addc r11, #0; mov er0, #0; sub r0, r8; subc r1, r9; mov er2, er0 ->
  // mov er2, #0; sub r2, r8; subc r3, r9).
  bool retargetPartsChain(TargetInsn* low, const TargetInsn* first, const TargetInsn* last) {
    unsigned e0 = 0, d0 = 0, e1 = 0, d1 = 0;
    if (!isRegisterMove(p, low, e0, d0, true) || !plainRegister(p, low->op2) || (low->op1.kind & kBytePartBit) ||
        !is_word_register(d0) || !is_word_register(e0))
      return false;
    TargetInsn* high = nextInBlock(low, last);
    const unsigned dl = longOf(d0), el = longOf(e0);
    const bool pair = high && isRegisterMove(p, high, e1, d1, true) && plainRegister(p, high->op2) &&
                      !(high->op1.kind & kBytePartBit) && dl && el && dl != el && low_word_of(dl) == d0 &&
                      high_part_of(dl) == d1 && low_word_of(el) == e0 && high_part_of(el) == e1;
    const unsigned d = pair ? dl : d0, e = pair ? el : e0;
    if (!pair) high = nullptr;
    TargetInsn* const lastMove = pair ? high : low;
    const RegisterMask dMask = overlap_mask(d) | single_mask(d), eMask = overlap_mask(e) | single_mask(e);
    if ((liveAfter(lastMove, last) & dMask) || flags_needed_later(p, lastMove, kAllFlags)) return false;
    const bool variable = ((low->op1.kind | lastMove->op1.kind) & kIsVarBit) != 0;
    // The bytes of D whose value the records after the walk's point read and no record
    // seen gives yet; the chain starts where none is left.
    RegisterMask open = bytesOf(d);
    std::vector<TargetInsn*> chain;
    for (TargetInsn* q = insn_prev(p, low); q && q != first; q = insn_prev(p, q)) {
      if (q->opcode == IO_NamedLabel || (variable && q->opcode == IO_Label)) return false;
      if (!insn_is_significant(q)) continue;
      if (stopsWalk(q)) return false;
      if (!(touched(p, q) & (dMask | eMask))) continue;
      chain.push_back(q);
      if (q->opcode == IO_St) {
        if (!partOf(q->op2, d) || (storeAddressReads(q) & (dMask | eMask))) return false;
        open |= bytesOf(bound_register(p, q->op2));
        continue;
      }
      const unsigned part = partOf(q->op1, d);
      const unsigned beside = carry_neighbour(p, q);
      if (!part || !isPartOperation(q->opcode) || (beside && !inside(beside, d))) return false;
      const bool loads = q->opcode == IO_Mov || q->opcode == IO_L;
      open = loads ? open & ~bytesOf(part) : open | bytesOf(part) | (beside ? bytesOf(beside) : 0);
      // Only the first record may read D (its old value, which stays) or E (before E is written).
      if (open && (operandReads(q) & (dMask | eMask))) return false;
      if (open) continue;
      for (TargetInsn* c : chain) intoTarget(c->opcode == IO_St ? c->op2 : c->op1, low->op1, d, e);
      insn_kill(low);
      if (high) insn_kill(high);
      return true;
    }
    return false;
  }

  // The real record after `r` in its block, with no label or inline assembly between.
  TargetInsn* nextInBlock(TargetInsn* r, const TargetInsn* last) {
    for (TargetInsn* q = insn_next(p, r); q && q != last; q = insn_next(p, q)) {
      if (q->opcode == IO_NamedLabel || is_inline_assembly(q)) return nullptr;
      if (insn_is_real(q)) return q;
    }
    return nullptr;
  }

  // The real record before `r` in its block, with no label or inline assembly between.
  TargetInsn* previousInBlock(TargetInsn* r, const TargetInsn* first) {
    for (TargetInsn* q = r ? insn_prev(p, r) : nullptr; q && q != first; q = insn_prev(p, q)) {
      if (q->opcode == IO_NamedLabel || is_inline_assembly(q)) return nullptr;
      if (insn_is_real(q)) return q;
    }
    return nullptr;
  }

  bool joinCommutative(TargetInsn* op, const TargetInsn* first, const TargetInsn* last) {
    if (!isCommutative(op->opcode) || !unqualified(op->op1)) return false;
    const unsigned a = plainRegister(p, op->op1), t = wholeRegister(p, op->op2);
    if (!a || !t || !sameClass(a, t) || (liveAfter(op, last) & (overlap_mask(t) | single_mask(t)))) return false;
    TargetInsn* second = previousInBlock(op, first);
    TargetInsn* firstMove = previousInBlock(second, first);
    unsigned a2 = 0, b = 0, t1 = 0, a1 = 0;
    if (!isRegisterMove(p, second, a2, b, false) || !isRegisterMove(p, firstMove, t1, a1, true)) return false;
    if (a2 != a || t1 != t || a1 != a || b == t) return false;
    // A variable's register that loses its copy still changes where it did: within a line.
    if ((firstMove->op1.kind & kIsVarBit) && lineBetween(firstMove, op)) return false;
    op->op2 = second->op2;
    insn_kill(second);
    insn_kill(firstMove);
    return true;
  }

  // op D, E; mov E, D with D dead after: op E, D in the move's place (mov r4, #BYTE1 X;
  // mov r5, #BYTE2 X; add er4, er0; mov er0, er4 -> ...; add er0, er4). The flags come out
  // as the operation's, whose zero and sign the move set again, and E (a variable's
  // register too) changes where it did.
  bool operateInTarget(TargetInsn* move, const TargetInsn* first, const TargetInsn* last) {
    unsigned e = 0, d = 0;
    if (!isRegisterMove(p, move, e, d, true) || !plainRegister(p, move->op2)) return false;
    if (liveAfter(move, last) & (overlap_mask(d) | single_mask(d))) return false;
    TargetInsn* op = previousInBlock(move, first);
    if (!op || !isCommutative(op->opcode) || plainRegister(p, op->op1) != d || wholeRegister(p, op->op2) != e) return false;
    move->opcode = op->opcode;
    move->op2 = op->op1;
    insn_kill(op);
    return true;
  }

  bool lineBetween(const TargetInsn* from, const TargetInsn* to) {
    for (const TargetInsn* q = insn_next(p, from); q && q != to; q = insn_next(p, q))
      if (q->opcode == IO_Label) return true;
    return false;
  }

  // Whether every mention of D in the record is the whole register or a base, so that S
  // can stand for it.
  bool renamesCleanly(const TargetInsn* q, unsigned d, unsigned s) {
    TargetInsn copy = *q;
    for (TargetOperand* o : {&copy.op1, &copy.op2}) {
      const unsigned k = kind_of(*o);
      if (!k || bound_register(p, *o) != d || !unqualified(*o) || (o->kind & kBytePartBit)) continue;
      if (k != OK_Register && k != OK_Based && k != OK_RegisterBased) return false;
      o->reg = (o->reg & ~kRegMask) | s;
      o->vreg = 0;
    }
    return !(touched(p, &copy) & (overlap_mask(d) | single_mask(d)));
  }

  void renameRegister(TargetInsn* q, unsigned d, unsigned s) {
    for (TargetOperand* o : {&q->op1, &q->op2}) {
      if (!kind_of(*o) || bound_register(p, *o) != d) continue;
      o->reg = (o->reg & ~kRegMask) | s;
      o->vreg = 0;
    }
  }

  // mov D, S, then records that work on D (S read only while D still holds its copy),
  // with S dead after the last record that reads D: they work on S and the move goes
  // (mov er0, er4; add er0, er4; st r2, [er0] -> add er4, er4; st r2, [er4]). A
  // variable's register stays within one line, so the variable changes where it did.
  bool renameIntoSource(TargetInsn* move, const TargetInsn* last) {
    unsigned d = 0, s = 0;
    if (!isRegisterMove(p, move, d, s, false) || !is_word_register(d) || flags_needed_later(p, move, kAllFlags))
      return false;
    const bool variable = (move->op2.kind & kIsVarBit) != 0;
    const RegisterMask dMask = overlap_mask(d) | single_mask(d), sMask = overlap_mask(s) | single_mask(s);
    bool dChanged = false;
    std::vector<TargetInsn*> chain;
    for (TargetInsn* q = insn_next(p, move); q && q != last; q = insn_next(p, q)) {
      if (q->opcode == IO_NamedLabel || (variable && q->opcode == IO_Label)) return false;
      if (!insn_is_significant(q)) continue;
      if (stopsWalk(q)) return false;
      const RegisterMask t = touched(p, q);
      if (!(t & (dMask | sMask))) continue;
      if ((t & sMask) && (dChanged || (insn_defs(p, q) & sMask))) return false;
      if (!(t & dMask)) continue;
      if (!renamesCleanly(q, d, s)) return false;
      chain.push_back(q);
      dChanged = dChanged || (insn_defs(p, q) & dMask);
      const RegisterMask after = liveAfter(q, last);
      if (after & dMask) continue;
      if (after & sMask) return false;
      for (TargetInsn* c : chain) renameRegister(c, d, s);
      insn_kill(move);
      return true;
    }
    return false;
  }

  void block(std::uint16_t firstMarker, std::uint16_t lastMarker, RegisterMask liveOut) {
    TargetInsn* first = insn_at(p, firstMarker);
    TargetInsn* last = insn_at(p, lastMarker);
    liveAtEnd = liveOut;
    block_live_walk(p, first, last, liveOut);
    for (TargetInsn* r = insn_next(p, first); r && r != last; r = insn_next(p, r)) {
      if (!insn_is_real(r)) continue;
      if (retargetChain(r, first, last) || joinCommutative(r, first, last) || operateInTarget(r, first, last) ||
          retargetPartsChain(r, first, last))
        block_live_walk(p, first, last, liveOut);
    }
    // After the other shapes, which take a move out with the operation it feeds.
    for (TargetInsn* r = insn_next(p, first); r && r != last; r = insn_next(p, r)) {
      if (insn_is_real(r) && renameIntoSource(r, last)) block_live_walk(p, first, last, liveOut);
    }
  }
};

}  // namespace

void retarget_moves(Pass2& p) {
  if (table_count(p, TK_Blocks) == 0) return;
  const std::vector<RegisterMask> liveOut = solve_block_live_out(p);
  Retargeter t{p};
  for (std::uint16_t b : blocks_in_layout(p)) {
    const BlockRecord* record = block_record(p, b);
    if (record->first_marker && record->last_marker) t.block(record->first_marker, record->last_marker, liveOut[b]);
  }
}

}  // namespace yorva
