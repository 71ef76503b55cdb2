#include "SelectionComparisons.h"

#include "IntegerConversions.h"
#include "LoadsStores.h"
#include "Operations.h"
#include "Labels.h"
#include "Pass2.h"
#include "RegisterAssignment.h"
#include "RuntimeRoutines.h"
#include "SelectionCalls.h"
#include "SelectionParts.h"
#include "SelectionRelations.h"
#include "SelectionActions.h"
#include "SelectionBits.h"

namespace yorva {

namespace {

// Jump conditions: 2 less (signed), 8 greater or equal (signed), 9 equal, 10 not equal.
constexpr unsigned kLessSigned = 2, kGreaterEqualSigned = 8, kEqual = 9, kNotEqual = 10;



// The bytes of r from `first` to `last` against the bytes of a constant.
void compareBytes(Pass2& p, const OperandDescriptor& r, std::uint32_t k, unsigned first, unsigned last) {
  for (unsigned n = first; n <= last; ++n, k >>= 8)
    emit_on_parts(p, n == first ? IO_Cmp : IO_Cmpc, r, n, immediate_operand(p, static_cast<std::int32_t>(k & 0xFF)), 0);
}

// The jump that follows the comparison in its block; once the comparison is selected it is
// marked done, its branch being the comparison's.
OperandTreeNode* followingJump(Pass2& p) {
  const StatementItem* next = p.selection.statement->next;
  OperandTreeNode* jump = next ? next->tree : nullptr;
  if (!jump || jump->kind != NK_Control || jump->op != CO_ConditionalJump || !jump->label) not_selected(p);
  return jump;
}

// Against zero: equal and not equal compare with 0, a signed less is the sign set and a
// signed greater or equal the sign clear, which the load of the operand already shows.
bool signTest(Pass2& p, const OperandDescriptor& r, unsigned condition, const char* const* label) {
  if (condition == kLessSigned) return emit_branch_instruction(p, IO_Bns, label), true;
  if (condition == kGreaterEqualSigned) return emit_branch_instruction(p, IO_Bps, label), true;
  if (condition != kEqual && condition != kNotEqual) return false;
  emit_instruction(p, IO_Cmp, r, immediate_operand(p, 0));
  emit_branch(p, condition, label);
  return true;
}

// A word or a long narrowed where it lies keeps its record's class and is compared as wide
// as its size.
unsigned widthOf(const OperandDescriptor& d) {
  switch (value_class(d)) {
    case OC_SignedByte: case OC_UnsignedByte: case OC_Bit: return 1;
    case OC_SignedWord: case OC_UnsignedWord: return d.size == 1 ? 1 : 2;
    case OC_SignedLong: case OC_UnsignedLong: return d.size == 3 ? 3 : d.size == 2 ? 2 : d.size == 1 ? 1 : 4;
    case OC_Float: return 5;
    case OC_Double: return 8;
    default: return 0;
  }
}

// The signed jump conditions are the even ones below 9; each follows its unsigned form.
unsigned unsignedCondition(unsigned condition) { return condition < 9 && condition % 2 == 0 ? condition - 1 : condition; }

void compareByte(Pass2& p, const OperandDescriptor& a, const OperandDescriptor& b, unsigned condition, const char* const* label) {
  const OperandDescriptor r = loaded(p, kByteTemporary, a);
  if (is_plain_immediate(b) && (b.value & 0xFF) == 0 && signTest(p, r, condition, label)) return;
  emit_instruction(p, IO_Cmp, r, is_plain_immediate(b) ? b : loaded(p, kByteTemporary, b));
  emit_branch(p, condition, label);
}

void compareWord(Pass2& p, const OperandDescriptor& a, const OperandDescriptor& b, unsigned condition, const char* const* label) {
  const OperandDescriptor r = loaded(p, kWordTemporary, a);
  if (is_plain_immediate(b)) {
    const auto k = static_cast<std::uint16_t>(b.value);
    if (k == 0 && signTest(p, r, condition, label)) return;
    compareBytes(p, r, k, PI_LowWord, PI_HighWord);
  } else {
    emit_instruction(p, IO_Cmp, r, loaded(p, kWordTemporary, b));
  }
  emit_branch(p, condition, label);
}

void compareLong(Pass2& p, const OperandDescriptor& a, const OperandDescriptor& b, unsigned condition, const char* const* label) {
  const OperandDescriptor r = loaded(p, kLongTemporary, a);
  if (is_plain_immediate(b)) {
    const auto k = static_cast<std::uint32_t>(b.value);
    if (k == 0 && condition == kLessSigned) return emit_branch_instruction(p, IO_Bns, label);
    if (k == 0 && condition == kGreaterEqualSigned) return emit_branch_instruction(p, IO_Bps, label);
    compareBytes(p, r, k, PI_Byte0, PI_Byte3);
  } else {
    const OperandDescriptor t = loaded(p, kLongTemporary, b);
    emit_on_parts(p, IO_Cmp, r, PI_LowWord, t, PI_LowWord);
    emit_on_parts(p, IO_Cmpc, r, PI_Byte2, t, PI_Byte2);
    emit_on_parts(p, IO_Cmpc, r, PI_Byte3, t, PI_Byte3);
  }
  emit_branch(p, condition, label);
}

// A far address: its offset word, then its segment byte, compared as one unsigned number.
void compareFar(Pass2& p, const OperandDescriptor& a, const OperandDescriptor& b, unsigned condition, const char* const* label) {
  OperandDescriptor offset = temporary(p, kWordTemporary, a), segment = temporary(p, kByteTemporary, a);
  load_part(p, offset, a, PI_LowWord);
  load_part(p, segment, a, PI_Byte2);
  if (is_plain_immediate(b)) {
    const auto k = static_cast<std::uint32_t>(b.value);
    compareBytes(p, offset, k, PI_LowWord, PI_HighWord);
    emit_instruction(p, IO_Cmpc, segment, immediate_operand(p, static_cast<std::int32_t>((k >> 16) & 0xFF)));
  } else {
    OperandDescriptor other = temporary(p, kWordTemporary, b), other_segment = temporary(p, kByteTemporary, b);
    load_part(p, other, b, PI_LowWord);
    load_part(p, other_segment, b, PI_Byte2);
    emit_instruction(p, IO_Cmp, offset, other);
    emit_instruction(p, IO_Cmpc, segment, other_segment);
  }
  emit_branch(p, unsignedCondition(condition), label);
}

// Floats and doubles: the routine returns the comparison as flags, always unsigned.
void compareFloating(Pass2& p, const OperandDescriptor& a, const OperandDescriptor& b, unsigned size, unsigned condition,
                     const char* const* label) {
  for (const OperandDescriptor* d : {&a, &b}) push_operand_value(p, *d, size);
  call_routine(p, size == 8 ? RR_Dcmp : RR_Fcmp, 2 * size);
  take_routine_flags(p);
  emit_branch(p, unsignedCondition(condition), label);
}

}  // namespace

void select_comparison(Pass2& p) {
  OperandDescriptor& op = value_entry(p, 2);
  // Bits on both sides are compared as bits (a constant of a bit line is one); a relation's
  // byte of 0 or 1 against an integer is a byte.
  const bool bits = is_bit_value(source_operand_a(p)) && is_bit_value(source_operand_b(p));
  if (op.disp2 != TO_Compare) return bits ? select_bit_relation(p) : select_relational_value(p);
  const OperandDescriptor a = source_operand_a(p), b = source_operand_b(p);
  OperandTreeNode* jump = followingJump(p);
  const char* const* label = &jump->label->name;
  if (bits) {
    select_bit_comparison(p, a, b, jump->condition, label);
    jump->selection |= kNodeComputed;
    return pop_values(p, 2);
  }
  switch (widthOf(a)) {
    case 1: compareByte(p, a, b, jump->condition, label); break;
    case 2: compareWord(p, a, b, jump->condition, label); break;
    case 3: compareFar(p, a, b, jump->condition, label); break;
    case 4: compareLong(p, a, b, jump->condition, label); break;
    case 5: compareFloating(p, a, b, 4, jump->condition, label); break;
    case 8: compareFloating(p, a, b, 8, jump->condition, label); break;
    default: not_selected(p);
  }
  jump->selection |= kNodeComputed;
  pop_values(p, 2);
}

}  // namespace yorva
