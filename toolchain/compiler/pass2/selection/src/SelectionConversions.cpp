#include "SelectionConversions.h"

#include "IntegerConversions.h"
#include "Operations.h"
#include "Pass2.h"
#include "RuntimeRoutines.h"
#include "SelectionActions.h"
#include "SelectionBits.h"
#include "SelectionCalls.h"
#include "SelectionMoves.h"
#include "SelectionParts.h"
#include "SelectionRelations.h"
#include "SelectionTokens.h"

namespace yorva {

namespace {

enum Kind { K_Other, K_SignedLong, K_UnsignedLong, K_Float, K_Double };

// Bytes and words convert as the longs they widen to, and come from a long cut short.
Kind kindOf(const OperandDescriptor& d, std::uint32_t cls) {
  switch (cls) {
    case OC_SignedByte: case OC_SignedWord: return K_SignedLong;
    case OC_UnsignedByte: case OC_UnsignedWord: return K_UnsignedLong;
    case OC_SignedLong: return d.size == 4 ? K_SignedLong : K_Other;
    case OC_UnsignedLong: return d.size == 4 ? K_UnsignedLong : K_Other;
    case OC_Float: return K_Float;
    case OC_Double: return K_Double;
    default: return K_Other;
  }
}

struct Conversion {
  Kind from, to;
  int routine;
};

// The 4-byte results replace the operand on the stack; ftod, dild and duld leave 8 bytes
// where they took 4; dtof and dtol leave 4 of the 8 they took.
constexpr Conversion kConversions[] = {
    {K_SignedLong, K_Float, RR_Fild},    {K_UnsignedLong, K_Float, RR_Fuld}, {K_Float, K_SignedLong, RR_Ftol},
    {K_Float, K_UnsignedLong, RR_Ftol},  {K_Float, K_Double, RR_Ftod},       {K_SignedLong, K_Double, RR_Dild},
    {K_UnsignedLong, K_Double, RR_Duld}, {K_Double, K_Float, RR_Dtof},       {K_Double, K_SignedLong, RR_Dtol},
    {K_Double, K_UnsignedLong, RR_Dtol},
};

}  // namespace

namespace {

void convertOperand(Pass2& p, OperandDescriptor& op, OperandDescriptor src) {
  if (op.disp2 != TO_Convert) not_selected(p);
  if (select_bit_conversion(p, op, src)) return;
  if (select_integer_conversion(p, op, src)) return;
  const Kind from = kindOf(src, conversion_source_class(op, src)), to = kindOf(op, value_class(op));
  const Conversion* c = nullptr;
  for (const Conversion& k : kConversions)
    if (k.from == from && k.to == to) c = &k;
  if (!c) not_selected(p);
  if (src.size < 4) src = widen_to_long(p, op, src);
  push_operand_value(p, src, from == K_Double ? 8 : 4);
  call_routine(p, c->routine, from == K_Double ? 4 : 0);
  if (to == K_Double) {
    OperandDescriptor stacked = make_operand(p, OK_Stacked);
    stacked.size = 8;
    set_result_operand(op, stacked);
  } else if (op.size < 4) {
    // The low word of the long result; its high word is dropped.
    OperandDescriptor w = temporary(p, kWordTemporary, op);
    emit_instruction(p, IO_Pop, w, p.descriptors.none);
    emit_instruction(p, IO_Add, p.descriptors.sp, immediate_operand(p, 2));
    const OperandDescriptor r = home_register_operand(p, op.size == 1 ? kByteHome : kWordHome, op, 0);
    if (op.size == 1) emit_on_parts(p, IO_Mov, r, PI_Whole, w, PI_LowWord);
    else emit_instruction(p, IO_Mov, r, w);
    set_result_operand(op, r);
  } else {
    const OperandDescriptor r = home_register_operand(p, kLongHome, op, 0);
    emit_instruction(p, IO_Pop, r, p.descriptors.none);
    set_result_operand(op, r);
  }
  op.is_object = 1;
}

}  // namespace

void select_conversion(Pass2& p) {
  convertOperand(p, value_entry(p, 1), value_entry(p, 0));
  pop_values(p, 1);
}

void select_converted_store(Pass2& p) {
  // An integer stored into a bit operand gives its bit 0 straight to the destination.
  const OperandDescriptor& op = value_entry(p, 2);
  const std::uint32_t from = value_entry(p, 1).variable ? value_entry(p, 1).variable->flags & kClassMask : 0;
  const bool integer = from >= OC_SignedByte && from <= OC_UnsignedLong;
  if (is_bit_value(op) && integer && store_integer_bit(p, value_entry(p, 0), value_entry(p, 1))) {
    OperandDescriptor& result = value_entry(p, 3);
    set_result_operand(result, value_entry(p, 0));
    result.is_object = 1;
    result.variable = value_entry(p, 0).variable;
    return pop_values(p, 3);
  }
  convertOperand(p, value_entry(p, 2), value_entry(p, 1));
  // The source goes: the converted value under the destination, and the move stores it.
  value_entry(p, 1) = value_entry(p, 0);
  pop_values(p, 1);
  select_move(p);
}

}  // namespace yorva
