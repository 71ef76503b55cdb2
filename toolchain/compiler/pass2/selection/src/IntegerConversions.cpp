#include "IntegerConversions.h"

#include "Operations.h"
#include "Pass2.h"
#include "SelectionActions.h"
#include "SelectionParts.h"

namespace yorva {

namespace {

std::uint32_t classOf(const OperandDescriptor& d) { return value_class(d); }

bool isInteger(const OperandDescriptor& d) {
  const std::uint32_t c = classOf(d);
  return c >= OC_SignedByte && c <= OC_UnsignedLong;
}


bool isSignedSource(const OperandDescriptor& op, const OperandDescriptor& src) {
  const std::uint32_t c = conversion_source_class(op, src);
  return c == OC_SignedByte || c == OC_SignedWord || (c == OC_SignedLong && src.size == 4);
}

bool inRegister(const OperandDescriptor& d) { return kind_of(d) == OK_Register || kind_of(d) == OK_CallResult; }

void clearPart(Pass2& p, OperandDescriptor r, unsigned n) { emit_on_parts(p, IO_Mov, r, n, immediate_operand(p, 0), 0); }

// "extbw" of the byte register pair (high, low) of r: high takes low's sign.
void extendSign(Pass2& p, OperandDescriptor r, unsigned high, unsigned low) { emit_on_parts(p, IO_Extbw, r, high, r, low); }

void loadInto(Pass2& p, OperandDescriptor r, unsigned n, const OperandDescriptor& src, unsigned sn) {
  r.part = static_cast<std::uint16_t>(n);
  load_part(p, r, src, sn);
}

// A byte into a word: its low byte, then a zero or the sign.
void byteToWord(Pass2& p, const OperandDescriptor& r, const OperandDescriptor& src, bool sign) {
  loadInto(p, r, PI_LowWord, src, PI_Byte0);
  if (sign) extendSign(p, r, PI_HighWord, PI_LowWord);
  else clearPart(p, r, PI_HighWord);
}

void wordToLong(Pass2& p, const OperandDescriptor& r, const OperandDescriptor& src, bool sign) {
  loadInto(p, r, PI_LowWord, src, PI_LowWord);
  if (!sign) return clearPart(p, r, PI_HighWord);
  emit_on_parts(p, IO_Mov, r, PI_Byte2, r, PI_Byte1);
  extendSign(p, r, PI_Byte3, PI_Byte2);
  emit_on_parts(p, IO_Mov, r, PI_Byte2, r, PI_Byte3);
}

void byteToLong(Pass2& p, const OperandDescriptor& r, const OperandDescriptor& src, bool sign) {
  loadInto(p, r, PI_Byte0, src, PI_Byte0);
  if (!sign) {
    clearPart(p, r, PI_Byte1);
    return clearPart(p, r, PI_HighWord);
  }
  extendSign(p, r, PI_Byte1, PI_Byte0);
  emit_on_parts(p, IO_Mov, r, PI_Byte2, r, PI_Byte1);
  emit_on_parts(p, IO_Mov, r, PI_Byte3, r, PI_Byte1);
}

// The narrowed value: the low part of a register, or the same memory read narrower.
void narrow(Pass2& p, OperandDescriptor& op, const OperandDescriptor& src) {
  const std::uint16_t size = op.size;
  op.is_object = src.is_object;
  if (!inRegister(src)) {
    set_result_operand(op, src);
    // The memory's name: an element at a symbol's address is named by the symbol
    // (name_ref), its own record naming only the read's value.
    op.variable = src.variable;
    op.name_ref = src.name_ref;
    op.var_number = src.var_number;
    op.size = size;
    if (op.tree) op.tree->selection &= static_cast<std::uint8_t>(~kNodeComputed);
    return;
  }
  if (size == 3) {  // a long made a far pointer: its offset word and segment byte
    OperandDescriptor r = home_register_operand(p, kLongHome, op, 0);
    loadInto(p, r, PI_LowWord, src, PI_LowWord);
    loadInto(p, r, PI_Byte2, src, PI_Byte2);
    return set_result_operand(op, r);
  }
  OperandDescriptor r = home_register_operand(p, size == 1 ? kByteHome : kWordHome, op, 0);
  load_part(p, r, src, size == 1 ? PI_Byte0 : PI_LowWord);
  set_result_operand(op, r);
}

}  // namespace

OperandDescriptor widen_to_long(Pass2& p, OperandDescriptor& op, const OperandDescriptor& src) {
  OperandDescriptor r = home_register_operand(p, kLongHome, op, 0);
  r.size = 4;
  if (src.size == 1) byteToLong(p, r, src, isSignedSource(op, src));
  else wordToLong(p, r, src, isSignedSource(op, src));
  return r;
}

OperandDescriptor widen_byte_to_word(Pass2& p, const OperandDescriptor& src) {
  OperandDescriptor r = temporary(p, kWordTemporary, src);
  r.size = 2;
  byteToWord(p, r, src, value_class(src) == OC_SignedByte);
  return r;
}

std::uint32_t conversion_source_class(const OperandDescriptor& op, const OperandDescriptor& src) {
  const OperandTreeNode* t = op.tree;
  const std::uint8_t c = t && t->kind == NK_Operator && t->op == TO_Convert ? t->source_class : 0;
  const bool integer = c >= OC_SignedByte && c <= OC_UnsignedLong;
  return integer && isInteger(src) ? c : value_class(src);
}

std::uint32_t value_class(const OperandDescriptor& d) {
  // A symbol's address, or a frame object's formed from fp, is an unsigned number of its
  // width, whatever the object holds (its record names a block when the line gave the
  // object's size).
  if (is_address_value(d)) return d.size == 3 ? OC_UnsignedLong : OC_UnsignedWord;
  const std::uint32_t cls = d.variable ? d.variable->flags & kClassMask : 0;
  return cls == OC_Bit && kind_of(d) == OK_Register ? std::uint32_t{OC_UnsignedByte} : cls;
}

bool select_integer_conversion(Pass2& p, OperandDescriptor& op, const OperandDescriptor& src) {
  if (!isInteger(op) || !isInteger(src)) return false;
  const unsigned from = src.size, to = op.size;
  const bool sign = isSignedSource(op, src);
  if (to <= from && !(from == 2 && to == 3)) {
    narrow(p, op, src);
    return true;
  }
  if (to == 2) {
    OperandDescriptor r = home_register_operand(p, kWordHome, op, 0);
    byteToWord(p, r, src, sign);
    set_result_operand(op, r);
  } else {
    // A far pointer is held as a long: the offset word, the segment in byte 2.
    OperandDescriptor r = home_register_operand(p, kLongHome, op, 0);
    if (from == 1) byteToLong(p, r, src, sign && to == 4);
    else if (from == 2) wordToLong(p, r, src, sign && to == 4);
    else {  // a far pointer to a long: its top byte is 0
      loadInto(p, r, PI_LowWord, src, PI_LowWord);
      loadInto(p, r, PI_Byte2, src, PI_Byte2);
      clearPart(p, r, PI_Byte3);
    }
    set_result_operand(op, r);
  }
  op.is_object = 1;
  return true;
}

}  // namespace yorva
