// A value computed in a scratch register, moved into a variable's register and later
// moved back (mov A, B ... mov B, A) is computed in the variable's register instead: the
// code that forms it since B was last set uses A, the first move becomes mov B, A and the
// copy back a self move, which drop_null_moves removes.
#include <vector>

#include "Pass2.h"
#include "RegisterUse.h"
#include "TargetPasses.h"

namespace yorva {

namespace {

bool isVariable(const TargetOperand& o) { return (o.kind & kIsVarBit) != 0; }

bool isRegisterMove(const TargetInsn* r) {
  return r->opcode == IO_Mov && kind_of(r->op1) == OK_Register && kind_of(r->op2) == OK_Register;
}

bool readsOverlapping(Pass2& p, const TargetInsn* r, unsigned reg) {
  const RegisterMask m = overlap_mask(reg);
  for (int i = 0; i < 2; ++i) {
    const TargetOperand& o = i ? r->op2 : r->op1;
    const unsigned k = kind_of(o), bound = bound_register(p, o);
    if (!k || !bound || bound >= 32 || !(single_mask(bound) & m)) continue;
    if (k != OK_Register || r->opcode == IO_St || op_reads(r, i)) return true;
  }
  return false;
}

bool endsCandidate(const TargetInsn* r) {
  return op_ends_flow(r->opcode) || r->opcode == IO_Swi || r->opcode == IO_Movstk || r->opcode == IO_Movreg;
}

// The register of A that stands where `used` stands in B: A itself, or its byte in the
// same low or high place; PR_None when `used` holds B in a wider register.
unsigned renamed(unsigned used, unsigned b, unsigned a) {
  if (used == b) return a;
  if (is_byte_register(used) && is_word_register(b)) {
    if (used == low_byte_of(b)) return low_byte_of(a);
    if (used == high_part_of(b)) return high_part_of(a);
  }
  return PR_None;
}

void setRegister(Pass2& p, TargetOperand& o, unsigned reg) {
  o.reg = (o.reg & ~kRegMask) | reg;
  o.vreg = fixed_register(p, reg);
}

// A shift through the carry reads the byte beside its own: renaming one of the two to A's
// byte and not the other would take the bits from a byte that no longer holds them.
bool splitsCarryChain(Pass2& p, const TargetInsn* r, unsigned b) {
  const unsigned beside = carry_neighbour(p, r);
  if (!beside) return false;
  const RegisterMask m = overlap_mask(b);
  return ((single_mask(bound_register(p, r->op1)) & m) != 0) != ((single_mask(beside) & m) != 0);
}

// The records from the last full write of B up to the move, when each use of B among them
// can take A and A is neither read nor written there otherwise; empty when they cannot.
std::vector<TargetInsn*> formingRecords(Pass2& p, TargetInsn* move, unsigned a, unsigned b) {
  std::vector<TargetInsn*> span;
  for (TargetInsn* r = insn_prev_real(p, move); r && !endsCandidate(r); r = insn_prev_real(p, r)) {
    const bool fullWrite = kind_of(r->op1) == OK_Register && bound_register(p, r->op1) == b && op_writes(r, 0) &&
                           !op_reads(r, 0) && r->opcode != IO_St;
    const bool readsA = readsOverlapping(p, r, a);
    const bool fromA = fullWrite && isRegisterMove(r) && bound_register(p, r->op2) == a;
    if (insn_writes_register(p, r, a) || (readsA && !fromA) || splitsCarryChain(p, r, b)) return {};
    for (const TargetOperand* o : {&r->op1, &r->op2}) {
      const unsigned used = kind_of(*o) ? bound_register(p, *o) : 0;
      if (used && used < 32 && (overlap_mask(b) & single_mask(used)) && !renamed(used, b, a)) return {};
    }
    span.push_back(r);
    if (fullWrite) return span;
  }
  return {};
}

void exchange(Pass2& p, TargetInsn* move, TargetInsn* copyBack, const std::vector<TargetInsn*>& span, unsigned a, unsigned b) {
  for (TargetInsn* r : span)
    for (TargetOperand* o : {&r->op1, &r->op2}) {
      const unsigned used = kind_of(*o) ? bound_register(p, *o) : 0;
      if (!used || used >= 32 || !(overlap_mask(b) & single_mask(used))) continue;
      setRegister(p, *o, renamed(used, b, a));
      o->kind |= kIsVarBit;
    }
  std::swap(move->op1, move->op2);
  copyBack->op1 = copyBack->op2;
  copyBack->op1.kind |= kIsVarBit;
}

struct Candidate {
  TargetInsn* move = nullptr;
  unsigned a = 0, b = 0;
  std::uint16_t var = 0;
};

// Whether the candidate must be given up at this record.
bool drops(Pass2& p, const TargetInsn* r, const Candidate& c) {
  if (endsCandidate(r)) return true;
  if (r->opcode != IO_St && insn_writes_register(p, r, c.a)) return true;
  if (r->opcode != IO_Mov && readsOverlapping(p, r, c.a)) return true;
  if (insn_writes_register(p, r, c.b)) return true;
  return r->opcode == IO_Mov && isVariable(r->op1) && r->op1.var == c.var;
}

}  // namespace

void exchange_register_homes(Pass2& p) {
  Candidate c;
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
    if (!insn_is_real(r)) continue;
    const bool move = isRegisterMove(r);
    const unsigned to = move ? bound_register(p, r->op1) : 0, from = move ? bound_register(p, r->op2) : 0;
    if (c.move && move && to == c.b && from == c.a && isVariable(r->op2)) {
      const std::vector<TargetInsn*> span = formingRecords(p, c.move, c.a, c.b);
      if (!span.empty()) exchange(p, c.move, r, span, c.a, c.b);
      c = Candidate{};
      continue;
    }
    if (c.move && drops(p, r, c)) c = Candidate{};
    const bool sameWidth = (is_byte_register(to) && is_byte_register(from)) || (is_word_register(to) && is_word_register(from)) ||
                           (is_long_register(to) && is_long_register(from));
    if (move && to && from && to != from && sameWidth && isVariable(r->op1) && !isVariable(r->op2))
      c = Candidate{r, to, from, r->op1.var};
  }
}

}  // namespace yorva
