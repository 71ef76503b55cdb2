#include "SelectionMultiplication.h"

#include "Operations.h"
#include "Pass2.h"
#include "RuntimeRoutines.h"
#include "SelectionActions.h"
#include "SelectionCalls.h"
#include "SelectionParts.h"
#include "SelectionTokens.h"

namespace yorva {

namespace {

enum Width { W_Byte, W_Word, W_Long, W_Float, W_Double, W_Other };

Width widthOf(const OperandDescriptor& d) {
  switch (d.variable ? d.variable->flags & kClassMask : 0) {
    case OC_SignedByte: case OC_UnsignedByte: return W_Byte;
    case OC_SignedWord: case OC_UnsignedWord: return W_Word;
    case OC_SignedLong: case OC_UnsignedLong: return d.size == 4 ? W_Long : W_Other;
    case OC_Float: return W_Float;
    case OC_Double: return W_Double;
    default: return W_Other;
  }
}

bool isUnsigned(const OperandDescriptor& d) { return d.variable && (d.variable->flags & kUnsignedBit); }

struct Line {
  OperandDescriptor& entry;
  OperandDescriptor a, b;
  Width width;
  bool is_unsigned;
};

Line line(Pass2& p) {
  OperandDescriptor& entry = value_entry(p, 2);
  return {entry, source_operand_a(p), source_operand_b(p), widthOf(entry), isUnsigned(entry)};
}

// A byte of src into the low byte of the word register w.
void loadLowByte(Pass2& p, const OperandDescriptor& w, const OperandDescriptor& src) {
  OperandDescriptor low = w;
  low.part = PI_LowWord;
  load_part(p, low, src, PI_Byte0);
}

// The byte result: the low byte of the word register w, or the byte register b.
void byteResult(Pass2& p, OperandDescriptor& entry, OperandDescriptor from, unsigned part) {
  const OperandDescriptor r = home_register_operand(p, kByteHome, entry, 0);
  from.part = static_cast<std::uint16_t>(part);
  emit_instruction(p, IO_Mov, r, from);
  set_result_operand(entry, r);
}

// The dividend (a byte zero-extended, or a word) in a word register, the divisor's byte in
// a byte register, and "div": the quotient in the word, the remainder in the byte.
void divide(Pass2& p, const Line& l, OperandDescriptor& quotient, OperandDescriptor& remainder) {
  quotient = temporary(p, kWordTemporary, l.a);
  quotient.size = 2;
  if (l.width == W_Byte) {
    OperandDescriptor high = quotient;
    high.part = PI_HighWord;
    emit_instruction(p, IO_Mov, high, immediate_operand(p, 0));
    loadLowByte(p, quotient, l.a);
  } else {
    load_part(p, quotient, l.a, PI_LowWord);
  }
  remainder = temporary(p, kByteTemporary, l.b);
  load_part(p, remainder, l.b, PI_Byte0);
  emit_instruction(p, IO_Div, quotient, remainder);
}

void finish(Pass2& p, OperandDescriptor& entry) {
  entry.is_object = 1;
  pop_values(p, 2);
}

}  // namespace

void select_multiply(Pass2& p) {
  Line l = line(p);
  switch (l.width) {
    case W_Byte:
    case W_Word:
      if (l.width == W_Word && (widthOf(l.a) != W_Byte || widthOf(l.b) != W_Byte)) {
        call_routine_words(p, l.is_unsigned ? RR_Uimul : RR_Imul, l.entry, l.a, l.b);
        break;
      }
      {
        OperandDescriptor product = temporary(p, kWordTemporary, l.a);
        product.size = 2;
        loadLowByte(p, product, l.a);
        emit_instruction(p, IO_Mul, product, loaded(p, kByteTemporary, l.b));
        if (l.width == W_Byte) {
          byteResult(p, l.entry, product, PI_LowWord);
        } else {
          set_result_operand(l.entry, product);
        }
      }
      break;
    case W_Long: call_routine_stack(p, RR_Lmul, l.entry, l.a, l.b); break;
    case W_Float: call_routine_stack(p, RR_Fmul, l.entry, l.a, l.b); break;
    case W_Double: call_routine_doubles(p, RR_Dmul, l.entry, l.a, l.b, true); break;
    default: not_selected(p);
  }
  finish(p, l.entry);
}

void select_divide(Pass2& p) {
  Line l = line(p);
  OperandDescriptor quotient, remainder;
  switch (l.width) {
    case W_Byte:
      if (!l.is_unsigned) {
        call_routine_bytes(p, RR_Cdiv, l.entry, l.a, l.b);
        break;
      }
      divide(p, l, quotient, remainder);
      byteResult(p, l.entry, quotient, PI_LowWord);
      break;
    case W_Word:
      if (widthOf(l.b) == W_Byte) {
        divide(p, l, quotient, remainder);
        set_result_operand(l.entry, quotient);
      } else {
        call_routine_words(p, l.is_unsigned ? RR_Uidiv : RR_Idiv, l.entry, l.a, l.b);
      }
      break;
    case W_Long: call_routine_stack(p, l.is_unsigned ? RR_Uldiv : RR_Ldiv, l.entry, l.a, l.b); break;
    case W_Float: call_routine_stack(p, RR_Fdiv, l.entry, l.a, l.b); break;
    case W_Double: call_routine_doubles(p, RR_Ddiv, l.entry, l.a, l.b, false); break;
    default: not_selected(p);
  }
  finish(p, l.entry);
}

void select_remainder(Pass2& p) {
  Line l = line(p);
  OperandDescriptor quotient, remainder;
  switch (l.width) {
    case W_Byte:
      if (!l.is_unsigned) {
        call_routine_bytes(p, RR_Cmod, l.entry, l.a, l.b);
        break;
      }
      divide(p, l, quotient, remainder);
      byteResult(p, l.entry, remainder, PI_Whole);
      break;
    case W_Word:
      if (widthOf(l.b) == W_Byte) {
        divide(p, l, quotient, remainder);
        // The remainder's byte, with a zero high byte.
        OperandDescriptor r = home_register_operand(p, kWordHome, l.entry, 0);
        emit_on_parts(p, IO_Mov, r, PI_LowWord, remainder, PI_Whole);
        emit_on_parts(p, IO_Mov, r, PI_HighWord, immediate_operand(p, 0), PI_Whole);
        set_result_operand(l.entry, r);
      } else {
        call_routine_words(p, l.is_unsigned ? RR_Uimod : RR_Imod, l.entry, l.a, l.b);
      }
      break;
    case W_Long: call_routine_stack(p, l.is_unsigned ? RR_Ulmod : RR_Lmod, l.entry, l.a, l.b); break;
    default: not_selected(p);
  }
  finish(p, l.entry);
}

}  // namespace yorva
