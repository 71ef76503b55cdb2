#include "SelectionRelations.h"

#include "IntegerConversions.h"
#include "Labels.h"
#include "Operations.h"
#include "Pass2.h"
#include "RegisterAssignment.h"
#include "RuntimeRoutines.h"
#include "SelectionActions.h"
#include "SelectionCalls.h"
#include "SelectionParts.h"

namespace yorva {

namespace {

enum Relation { R_Less, R_LessEqual, R_Greater, R_GreaterEqual, R_Equal, R_NotEqual };

Relation relationOf(unsigned op) {
  switch (op) {
    case TO_Less: return R_Less;
    case TO_LessEqual: return R_LessEqual;
    case TO_Greater: return R_Greater;
    case TO_GreaterEqual: return R_GreaterEqual;
    case TO_Equal: return R_Equal;
    default: return R_NotEqual;
  }
}

// The branch taken when the relation holds, unsigned or signed.
unsigned branchWhenTrue(Relation r, bool is_signed) {
  switch (r) {
    case R_Less: return is_signed ? IO_Blts : IO_Blt;
    case R_LessEqual: return is_signed ? IO_Bles : IO_Ble;
    case R_Greater: return is_signed ? IO_Bgts : IO_Bgt;
    case R_GreaterEqual: return is_signed ? IO_Bges : IO_Bge;
    case R_Equal: return IO_Beq;
    default: return IO_Bne;
  }
}

unsigned branchWhenFalse(Relation r, bool is_signed) { return opcode_info(branchWhenTrue(r, is_signed)).inverse; }

struct Operands {
  OperandDescriptor result;  // the byte of 1 or 0
  OperandDescriptor a, b;
  Relation relation;
  bool is_signed;
};

void setResult(Pass2& p, const OperandDescriptor& r, int v) { emit_instruction(p, IO_Mov, r, immediate_operand(p, v)); }

// The branch to a new label, the other value stored, the label.
void skipTo(Pass2& p, unsigned branch, const OperandDescriptor& r, int other) {
  const char* const* label = new_selection_label(p);
  emit_branch_instruction(p, branch, label);
  setResult(p, r, other);
  OperandDescriptor l = p.descriptors.label;
  l.name_ref = label;
  append_target_instruction(p, IO_NamedLabel, l, p.descriptors.none);
}

// An unsigned byte relation is the compare's carry: 0 - carry, then 1 or 0 from it.
void unsignedByteRelation(Pass2& p, const Operands& o) {
  const OperandDescriptor a = loaded(p, kByteTemporary, o.a), b = loaded(p, kByteTemporary, o.b);
  const bool reversed = o.relation == R_Greater || o.relation == R_LessEqual;
  emit_instruction(p, IO_Cmp, reversed ? b : a, reversed ? a : b);
  emit_instruction(p, IO_Subc, o.result, o.result);
  if (o.relation == R_Less || o.relation == R_Greater) emit_instruction(p, IO_Neg, o.result, p.descriptors.none);
  else emit_instruction(p, IO_Add, o.result, immediate_operand(p, 1));
}

void byteRelation(Pass2& p, const Operands& o) {
  const bool equality = o.relation == R_Equal || o.relation == R_NotEqual;
  if (!equality && !o.is_signed) return unsignedByteRelation(p, o);
  const OperandDescriptor a = loaded(p, kByteTemporary, o.a), b = loaded(p, kByteTemporary, o.b);
  setResult(p, o.result, 0);
  emit_instruction(p, IO_Cmp, a, b);
  skipTo(p, branchWhenFalse(o.relation, o.is_signed), o.result, 1);
}

bool isZero(const OperandDescriptor& d, std::uint32_t mask) {
  return is_plain_immediate(d) && (static_cast<std::uint32_t>(d.value) & mask) == 0;
}

// Words: the result is preset, and a branch skips the store of the other value.
void wordRelation(Pass2& p, const Operands& o) {
  const bool equality = o.relation == R_Equal || o.relation == R_NotEqual;
  setResult(p, o.result, o.relation == R_NotEqual ? 1 : 0);
  const OperandDescriptor a = loaded(p, kWordTemporary, o.a);
  if (equality && isZero(o.b, 0xFFFF)) {
    emit_on_parts(p, IO_Or, a, PI_LowWord, a, PI_HighWord);  // the two bytes of the word
  } else {
    emit_instruction(p, IO_Cmp, a, loaded(p, kWordTemporary, o.b));
  }
  const unsigned branch = equality ? unsigned{IO_Bne} : branchWhenFalse(o.relation, o.is_signed);
  skipTo(p, branch, o.result, equality ? (o.relation == R_Equal ? 1 : 0) : 1);
}

// Far addresses compare their offset words and then their segment bytes, always unsigned.
void farRelation(Pass2& p, const Operands& o) {
  const bool equality = o.relation == R_Equal || o.relation == R_NotEqual;
  setResult(p, o.result, o.relation == R_NotEqual ? 1 : 0);
  const int other = equality ? (o.relation == R_Equal ? 1 : 0) : 1;
  const unsigned branch = equality ? unsigned{IO_Bne} : branchWhenFalse(o.relation, false);
  // An object's address is never null; its segment and offset parts are link-time numbers
  // that one word and byte cannot test.
  if (equality && isZero(o.b, 0xFFFFFF) && kind_of(o.a) == OK_Immediate && is_symbolic(o.a)) return;
  if (equality && isZero(o.b, 0xFFFFFF)) {
    OperandDescriptor segment = temporary(p, kByteTemporary, o.a), offset = temporary(p, kWordTemporary, o.a);
    load_part(p, segment, o.a, PI_Byte2);
    const char* const* label = new_selection_label(p);
    emit_branch_instruction(p, IO_Bne, label);
    load_part(p, offset, o.a, PI_LowWord);
    emit_branch_instruction(p, IO_Bne, label);
    setResult(p, o.result, other);
    OperandDescriptor l = p.descriptors.label;
    l.name_ref = label;
    append_target_instruction(p, IO_NamedLabel, l, p.descriptors.none);
    return;
  }
  OperandDescriptor a = temporary(p, kWordTemporary, o.a), b = temporary(p, kWordTemporary, o.b);
  OperandDescriptor sa = temporary(p, kByteTemporary, o.a), sb = temporary(p, kByteTemporary, o.b);
  load_part(p, a, o.a, PI_LowWord);
  load_part(p, b, o.b, PI_LowWord);
  load_part(p, sa, o.a, PI_Byte2);
  load_part(p, sb, o.b, PI_Byte2);
  emit_on_parts(p, IO_Cmp, a, PI_LowWord, b, PI_LowWord);  // the low bytes, then the high bytes
  emit_on_parts(p, IO_Cmpc, a, PI_HighWord, b, PI_HighWord);
  emit_instruction(p, IO_Cmpc, sa, sb);
  skipTo(p, branch, o.result, other);
}

// Longs: the result is 1 unless the branch on the relation fails; against 0, equality
// combines the four bytes with "or".
void longRelation(Pass2& p, const Operands& o) {
  setResult(p, o.result, 1);
  const OperandDescriptor a = loaded(p, kLongTemporary, o.a);
  const bool equality = o.relation == R_Equal || o.relation == R_NotEqual;
  const char* const* label = new_selection_label(p);
  if (equality && isZero(o.b, 0xFFFFFFFF)) {
    for (unsigned n = PI_Byte1; n <= PI_Byte3; ++n) {
      emit_on_parts(p, IO_Or, a, PI_Byte0, a, n);
      if (o.relation == R_NotEqual) emit_branch_instruction(p, IO_Bne, label);
    }
    if (o.relation == R_Equal) emit_branch_instruction(p, IO_Beq, label);
  } else {
    if (is_plain_immediate(o.b)) {
      auto k = static_cast<std::uint32_t>(o.b.value);
      for (unsigned n = PI_Byte0; n <= PI_Byte3; ++n, k >>= 8)
        emit_on_parts(p, n == PI_Byte0 ? IO_Cmp : IO_Cmpc, a, n, immediate_operand(p, static_cast<std::int32_t>(k & 0xFF)), 0);
    } else {
      const OperandDescriptor b = loaded(p, kLongTemporary, o.b);
      emit_on_parts(p, IO_Cmp, a, PI_LowWord, b, PI_LowWord);
      emit_on_parts(p, IO_Cmpc, a, PI_Byte2, b, PI_Byte2);
      emit_on_parts(p, IO_Cmpc, a, PI_Byte3, b, PI_Byte3);
    }
    emit_branch_instruction(p, branchWhenTrue(o.relation, o.is_signed), label);
  }
  setResult(p, o.result, 0);
  OperandDescriptor l = p.descriptors.label;
  l.name_ref = label;
  append_target_instruction(p, IO_NamedLabel, l, p.descriptors.none);
}

// Floats and doubles: both operands pushed, the first first; the routine returns the
// flags of the comparison in r0, always in the unsigned sense.
void floatingRelation(Pass2& p, const Operands& o, unsigned size) {
  for (const OperandDescriptor* d : {&o.a, &o.b}) push_operand_value(p, *d, size);
  call_routine(p, size == 8 ? RR_Dcmp : RR_Fcmp, 2 * size);
  setResult(p, o.result, 1);
  take_routine_flags(p);
  const char* const* label = new_selection_label(p);
  emit_branch_instruction(p, branchWhenTrue(o.relation, false), label);
  setResult(p, o.result, 0);
  OperandDescriptor l = p.descriptors.label;
  l.name_ref = label;
  append_target_instruction(p, IO_NamedLabel, l, p.descriptors.none);
}


// A word or a long narrowed where it lies keeps its record's class and is related as wide
// as its size.
void relationValue(Pass2& p, Operands& o) {
  switch (value_class(o.a)) {
    case OC_SignedByte: case OC_UnsignedByte: byteRelation(p, o); break;
    case OC_SignedWord: case OC_UnsignedWord:
      if (o.a.size == 1) byteRelation(p, o);
      else wordRelation(p, o);
      break;
    case OC_SignedLong: case OC_UnsignedLong:
      if (o.a.size == 3) farRelation(p, o);
      else if (o.a.size == 2) wordRelation(p, o);
      else if (o.a.size == 1) byteRelation(p, o);
      else longRelation(p, o);
      break;
    case OC_Float: floatingRelation(p, o, 4); break;
    case OC_Double: floatingRelation(p, o, 8); break;
    default: not_selected(p);  // bits in memory
  }
}

}  // namespace

void select_relational_value(Pass2& p) {
  OperandDescriptor& op = value_entry(p, 2);
  Operands o{home_register_operand(p, kByteHome, op, 0), source_operand_a(p), source_operand_b(p), relationOf(op.disp2), false};
  o.is_signed = !(op.variable && (op.variable->flags & kUnsignedBit));
  relationValue(p, o);
  set_result_operand(op, o.result);
  pop_values(p, 2);
}

}  // namespace yorva
