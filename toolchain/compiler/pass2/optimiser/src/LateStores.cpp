// The store rules of the late peephole sweep: a store that a later store to the same place
// overwrites before anything can read the place goes, and so does a store to a spill slot
// or a compiler temporary's slot that nothing loads again. Whatever might read the memory (a load of it or of a part of it,
// an access through a register, a call, a branch, a label, inline assembly) keeps the store.
#include <string>
#include <vector>

#include "OperandTrees.h"
#include "Pass2.h"
#include "TargetPasses.h"

namespace yorva {

namespace {

struct StoreSides {
  const TargetOperand* reg = nullptr;
  const TargetOperand* mem = nullptr;
};

StoreSides storeSides(const TargetInsn* r) {
  if (r->opcode != IO_St) return {};
  const bool first = kind_of(r->op1) == OK_Register, second = kind_of(r->op2) == OK_Register;
  if (first == second) return {};
  return first ? StoreSides{&r->op1, &r->op2} : StoreSides{&r->op2, &r->op1};
}

unsigned widthOf(unsigned reg) {
  if (reg == PR_Qr0) return 8;
  if (is_long_register(reg)) return 4;
  if (is_word_register(reg) || reg == PR_Fp || reg == PR_Sp || reg == PR_Ea) return 2;
  return 1;
}

bool isDirect(const TargetOperand& o) {
  const unsigned k = operand_kind(o);
  return k == OK_Direct || k == OK_Direct2 || k == OK_FarDirect || k == OK_NearDirect;
}

// The places a store may drop for: a direct place, or a frame slot at a fixed offset.
bool trackable(Pass2& p, const TargetOperand& m) {
  if (m.kind & kQualMask) return false;
  if (isDirect(m)) return true;
  return (kind_of(m) == OK_RegisterBased || kind_of(m) == OK_Based) && !is_symbolic(m) && bound_register(p, m) == PR_Fp;
}

std::int32_t offsetOf(const TargetOperand& o) { return isDirect(o) ? o.value : static_cast<std::int16_t>(o.sym) + o.value; }

// Whether a trackable place and another memory operand may share a byte: memory reached
// through a register other than fp may be anything, an address and a symbol may be the
// same; a global and a frame slot never are.
bool overlaps(Pass2& p, const TargetOperand& a, unsigned aWidth, const TargetOperand& b, unsigned bWidth) {
  if (!isDirect(b) && bound_register(p, b) != PR_Fp) return true;
  if (isDirect(a) != isDirect(b)) return false;
  if (isDirect(a) && is_symbolic(a) != is_symbolic(b)) return true;
  if (is_symbolic(a) && !(a.name == b.name || (a.name && b.name && names_equal(*a.name, *b.name)))) return false;
  const std::int32_t x = offsetOf(a), y = offsetOf(b);
  return x < y + static_cast<std::int32_t>(bWidth) && y < x + static_cast<std::int32_t>(aWidth);
}

bool isMemory(const TargetOperand& o) {
  const unsigned k = operand_kind(o);
  return k && k != OK_Register && k != OK_Immediate && k != OK_Named && k != OK_Label && k != OK_Segment && k != OK_Dsr &&
         k != OK_Stacked;
}

// Whether a record may read the place (m, width): any memory operand that may be it, or
// any memory reached through a register other than fp.
bool mayRead(Pass2& p, const TargetInsn* r, const TargetOperand& m, unsigned width) {
  for (const TargetOperand* o : {&r->op1, &r->op2}) {
    if (!isMemory(*o)) continue;
    if (!isDirect(*o) && bound_register(p, *o) != PR_Fp) return true;
    if (overlaps(p, m, width, *o, 8)) return true;
  }
  return false;
}

bool endsTheScan(const TargetInsn* r) {
  return !insn_is_real(r) || op_ends_flow(r->opcode) || op_is_call(r->opcode) || r->opcode == IO_Swi ||
         r->opcode == IO_Movstk || r->opcode == IO_Movreg || r->opcode == IO_Rt || r->opcode == IO_Rti;
}

// A later store to the place, at least as wide, before anything may read it.
bool overwrittenBeforeRead(Pass2& p, const TargetInsn* store, const TargetOperand& m, unsigned width) {
  for (const TargetInsn* r = insn_next_significant(p, store); r; r = insn_next_significant(p, r)) {
    if (endsTheScan(r)) return false;
    const StoreSides s = storeSides(r);
    if (s.mem) {
      const unsigned stored = widthOf(bound_register(p, *s.reg));
      if (operands_equal(*s.mem, m) && stored >= width) return true;
      if (overlaps(p, m, width, *s.mem, stored)) return false;
      continue;
    }
    if (mayRead(p, r, m, width)) return false;
  }
  return false;
}

// x changes the stored register and neither reads nor writes the stored place; a move
// may be x only when the rule allows one.
bool writesFirst(Pass2& p, const TargetInsn* x, unsigned reg, const StoreSides& s, bool moves) {
  if (!x || endsTheScan(x) || storeSides(x).mem || kind_of(x->op1) != OK_Register || bound_register(p, x->op1) != reg ||
      (x->op1.kind & kQualMask))
    return false;
  if (!moves && (x->opcode == IO_Mov || x->opcode == IO_L)) return false;
  const bool memory = isMemory(x->op2) || (kind_of(x->op1) != OK_Register && isMemory(x->op1));
  const unsigned width = widthOf(bound_register(p, *s.reg));
  return !memory || (trackable(p, *s.mem) && !mayRead(p, x, *s.mem, width));
}

// st m, R; x; st m, R where x changes R (or its two bytes in two records): the first goes.
bool storedAgainAfterAChange(Pass2& p, const TargetInsn* store, const StoreSides& s) {
  const unsigned reg = bound_register(p, *s.reg);
  const TargetInsn* x = insn_next_real(p, store);
  const TargetInsn* again = x ? insn_next_real(p, x) : nullptr;
  const auto sameStore = [&](const TargetInsn* r) {
    const StoreSides t = r ? storeSides(r) : StoreSides{};
    return t.mem && operands_equal(*t.mem, *s.mem) && operands_equal(*t.reg, *s.reg);
  };
  if (writesFirst(p, x, reg, s, true) && sameStore(again)) return true;
  const TargetInsn* y = again;
  again = y ? insn_next_real(p, y) : nullptr;
  return is_word_register(reg) && writesFirst(p, x, high_part_of(reg), s, false) &&
         writesFirst(p, y, low_byte_of(reg), s, false) && sameStore(again);
}

// A frame slot that only the function's own code reaches: a spill, or, once the whole
// function is there to read it, a compiler temporary's (no address of it is taken and no
// debugger shows it).
bool privateSlot(Pass2& p, const TargetOperand& m, bool whole_function) {
  if (m.spill) return true;
  if (!whole_function || !trackable(p, m) || isDirect(m) || !m.var || m.var >= variable_count(p)) return false;
  const VariableEntry* v = variable_entry(p, m.var);
  return v->name && is_temporary_name(v->name) && !v->external && !v->address_taken;
}

// A private slot that nothing may read again (a part of it included), and no branch back
// to a label already passed.
bool neverReloaded(Pass2& p, const TargetInsn* store, const StoreSides& s, const std::vector<std::string>& passed,
                   bool whole_function) {
  if (!privateSlot(p, *s.mem, whole_function)) return false;
  const unsigned width = widthOf(bound_register(p, *s.reg));
  for (const TargetInsn* r = insn_next_real(p, store); r; r = insn_next_real(p, r)) {
    if (r->opcode != IO_St && mayRead(p, r, *s.mem, width)) return false;
    if (op_is_branch(r->opcode) && r->op1.name && *r->op1.name)
      for (const std::string& l : passed)
        if (l == *r->op1.name) return false;
  }
  return true;
}

}  // namespace

void apply_store_rules(Pass2& p, TargetInsn* store, const std::vector<std::string>& passed_labels, bool whole_function) {
  const StoreSides s = storeSides(store);
  if (!s.mem || (s.reg->kind & kQualMask) || (s.mem->kind & kQualMask) || bound_register(p, *s.reg) == PR_Dsr ||
      kind_of(*s.mem) == OK_Dsr)
    return;
  const bool drop = storedAgainAfterAChange(p, store, s) || neverReloaded(p, store, s, passed_labels, whole_function) ||
                    (trackable(p, *s.mem) && overwrittenBeforeRead(p, store, *s.mem, widthOf(bound_register(p, *s.reg))));
  if (drop) store->flags &= ~kEmitBit;
}

}  // namespace yorva
