// A division made again from the same dividend and divisor: mov er0, S; mov r2, D;
// div er0, r2 leaves the quotient in er0 and the remainder in r2, so the same three
// records later in the block (a remainder taken, then the quotient) go when S and D's
// register are not written between, each result read after them is still in place, and
// nothing reads the flags they set.
#include "FlowPasses.h"
#include "Pass2.h"
#include "RegisterUse.h"
#include "TargetInsns.h"
#include "TargetPasses.h"

namespace yorva {

namespace {

bool unqualified(const TargetOperand& o) { return !(o.kind & kQualMask); }

struct Division {
  TargetInsn* dividend = nullptr;  // mov er0, S
  TargetInsn* divisor = nullptr;   // mov r2, D
  TargetInsn* divide = nullptr;    // div er0, r2
};

bool isMoveInto(Pass2& p, const TargetInsn* r, const TargetOperand& into) {
  return r && insn_is_real(r) && r->opcode == IO_Mov && kind_of(r->op1) == OK_Register &&
         bound_register(p, r->op1) == bound_register(p, into) && !(r->op1.kind & (kQualMask | kIsVarBit));
}

// The record after `r` that counts, inside the block that `last` ends.
TargetInsn* nextInBlock(Pass2& p, TargetInsn* r, const TargetInsn* last) {
  for (TargetInsn* q = insn_next(p, r); q && q != last; q = insn_next(p, q))
    if (insn_is_significant(q)) return q;
  return nullptr;
}

// The division whose dividend `r` moves in, its divisor moved in next.
bool divisionFrom(Pass2& p, TargetInsn* r, const TargetInsn* last, Division& d) {
  if (r->opcode != IO_Mov) return false;
  d.dividend = r;
  d.divisor = nextInBlock(p, r, last);
  d.divide = d.divisor ? nextInBlock(p, d.divisor, last) : nullptr;
  const TargetInsn* divide = d.divide;
  if (!divide || !insn_is_real(divide) || divide->opcode != IO_Div || kind_of(divide->op1) != OK_Register ||
      kind_of(divide->op2) != OK_Register)
    return false;
  if (!isMoveInto(p, d.dividend, divide->op1) || !isMoveInto(p, d.divisor, divide->op2)) return false;
  const unsigned k = kind_of(d.divisor->op2);
  return (k == OK_Immediate || k == OK_Register) && kind_of(d.dividend->op2) == OK_Register &&
         !(insn_uses(p, d.divisor) & overlap_mask(bound_register(p, divide->op1)));
}

// Registers by the register they are bound to (each record may name its own virtual one).
bool sameOperand(Pass2& p, const TargetOperand& a, const TargetOperand& b) {
  if (kind_of(a) != kind_of(b)) return false;
  if (kind_of(a) == OK_Register) return bound_register(p, a) == bound_register(p, b) && unqualified(a) && unqualified(b);
  return operands_equal(a, b);
}

bool sameDivision(Pass2& p, const Division& a, const Division& b) {
  return sameOperand(p, a.dividend->op2, b.dividend->op2) && sameOperand(p, a.divisor->op2, b.divisor->op2) &&
         sameOperand(p, a.divide->op1, b.divide->op1) && sameOperand(p, a.divide->op2, b.divide->op2);
}

bool stopsSearch(const TargetInsn* r) {
  return !insn_is_real(r) || is_inline_assembly(r) || op_is_branch(r->opcode) || op_is_call(r->opcode) ||
         opcode_info(r->opcode).cls == CL_Call || opcode_info(r->opcode).cls == CL_NamedLabel;
}

bool dropRepeat(Pass2& p, TargetInsn* start, const TargetInsn* last, RegisterMask liveAtEnd) {
  Division first;
  if (!divisionFrom(p, start, last, first)) return false;
  TargetInsn* divide = first.divide;
  const RegisterMask dividendChanged = insn_defs(p, first.divisor) | insn_defs(p, divide);
  const RegisterMask divisorChanged = insn_defs(p, divide);
  RegisterMask written = 0;  // by the records after the first division
  for (TargetInsn* r = insn_next(p, divide); r && r != last; r = insn_next(p, r)) {
    if (!insn_is_significant(r)) continue;
    if (stopsSearch(r)) return false;
    Division again;
    if (divisionFrom(p, r, last, again) && sameDivision(p, first, again)) {
      if (((dividendChanged | written) & insn_uses(p, first.dividend)) || ((divisorChanged | written) & insn_uses(p, first.divisor)))
        return false;
      const RegisterMask results = insn_defs(p, again.dividend) | insn_defs(p, again.divisor) | insn_defs(p, again.divide);
      if (register_live_after(p, again.divide, last, liveAtEnd) & results & written) return false;
      if (flags_needed_later(p, again.divide, kAllFlags)) return false;
      insn_kill(again.dividend);
      insn_kill(again.divisor);
      insn_kill(again.divide);
      return true;
    }
    written |= insn_defs(p, r);
  }
  return false;
}

}  // namespace

void drop_repeated_divisions(Pass2& p) { rewrite_with_liveness(p, dropRepeat); }

}  // namespace yorva
