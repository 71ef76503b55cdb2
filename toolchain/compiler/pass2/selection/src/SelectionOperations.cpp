#include "SelectionOperations.h"

#include <utility>

#include "AddressFormation.h"
#include "Diag.h"
#include "LoadsStores.h"
#include "Operations.h"
#include "Pass2.h"
#include "RuntimeRoutines.h"
#include "SelectionCalls.h"
#include "SelectionParts.h"
#include "SelectionShifts.h"
#include "SelectionActions.h"
#include "SelectionBits.h"

namespace yorva {

namespace {


enum Width { W_Byte, W_Word, W_Long, W_Other };

Width widthOf(const OperandDescriptor& op) {
  switch (op.variable ? op.variable->flags & kClassMask : 0) {
    case OC_SignedByte: case OC_UnsignedByte: return W_Byte;
    case OC_SignedWord: case OC_UnsignedWord: return W_Word;
    case OC_SignedLong: case OC_UnsignedLong: return W_Long;
    default: return W_Other;
  }
}

unsigned instructionOf(Pass2& p, unsigned op) {
  switch (op) {
    case TO_Add: return IO_Add;
    case TO_Subtract: return IO_Sub;
    case TO_And: return IO_And;
    case TO_Or: return IO_Or;
    case TO_Xor: return IO_Xor;
    default: not_selected(p);  // shifts
  }
}

unsigned carryForm(unsigned insn) {
  if (insn == IO_Add) return IO_Addc;
  if (insn == IO_Sub) return IO_Subc;
  return insn;
}
bool isCommutative(unsigned insn) { return insn != IO_Sub; }


// The bytes of a constant from byte `first` on, the first with insn, the rest carried.
void byteSequence(Pass2& p, unsigned insn, const OperandDescriptor& r, std::int64_t k, unsigned first_part, unsigned last_part) {
  for (unsigned n = first_part; n <= last_part; ++n) {
    emit_on_parts(p, n == first_part ? insn : carryForm(insn), r, n, immediate_operand(p, static_cast<std::int32_t>(k & 0xFF)), 0);
    k >>= 8;
  }
}

// r holds the left source; the right source is applied to it.
void applyByte(Pass2& p, unsigned insn, OperandDescriptor& r, OperandDescriptor b, bool immediate_sub) {
  if (is_plain_immediate(b) && (insn != IO_Sub || immediate_sub)) {
    if (insn == IO_Sub) insn = IO_Add, b.value = -b.value;
    return emit_instruction(p, insn, r, b);
  }
  OperandDescriptor t = temporary(p, kByteTemporary, b);
  emit_load(p, t, b);
  emit_instruction(p, insn, r, t);
}

void applyWord(Pass2& p, unsigned insn, OperandDescriptor& r, const OperandDescriptor& b) {
  if (is_plain_immediate(b)) {
    // A word constant is its 16 bits: 0FFC0h is -64 and takes the short form.
    std::int32_t k = static_cast<std::int16_t>(b.value);
    if (insn == IO_Sub) insn = IO_Add, k = static_cast<std::int16_t>(-k);
    if (insn == IO_Add && fits_signed7(k)) return emit_instruction(p, IO_Add, r, immediate_operand(p, k));
    return byteSequence(p, insn, r, k, PI_LowWord, PI_HighWord);
  }
  OperandDescriptor t = temporary(p, kWordTemporary, b);
  load_word(p, t, b);
  if (insn == IO_Add) return emit_instruction(p, IO_Add, r, t);
  emit_on_parts(p, insn, r, PI_LowWord, t, PI_LowWord);
  emit_on_parts(p, carryForm(insn), r, PI_HighWord, t, PI_HighWord);
}

void loadByWords(Pass2& p, OperandDescriptor& r, const OperandDescriptor& src) {
  for (std::uint16_t n : {PI_LowWord, PI_HighWord}) {
    r.part = n;
    load_part(p, r, src, n);
  }
  r.part = 0;
}

void applyLong(Pass2& p, unsigned insn, OperandDescriptor& r, const OperandDescriptor& b) {
  if (is_plain_immediate(b)) {
    std::int64_t k = static_cast<std::uint32_t>(b.value);
    if (insn == IO_Sub) insn = IO_Add, k = -k;
    if (insn == IO_Add && fits_signed7(static_cast<std::int16_t>(k))) {
      emit_on_parts(p, IO_Add, r, PI_LowWord, immediate_operand(p, static_cast<std::int16_t>(k)), 0);
      return byteSequence(p, IO_Addc, r, k >> 16, PI_Byte2, PI_Byte3);
    }
    return byteSequence(p, insn, r, k, PI_Byte0, PI_Byte3);
  }
  OperandDescriptor t = temporary(p, kLongTemporary, b);
  loadByWords(p, t, b);
  if (insn == IO_Add) {
    emit_on_parts(p, IO_Add, r, PI_LowWord, t, PI_LowWord);
    emit_on_parts(p, IO_Addc, r, PI_Byte2, t, PI_Byte2);
    return emit_on_parts(p, IO_Addc, r, PI_Byte3, t, PI_Byte3);
  }
  for (unsigned n = PI_Byte0; n <= PI_Byte3; ++n) emit_on_parts(p, n == PI_Byte0 ? insn : carryForm(insn), r, n, t, n);
}

// A constant added to the address of a symbol, or to one formed on a base register, goes
// into the address itself.
bool foldIntoAddress(Pass2& p, unsigned insn, OperandDescriptor& r, OperandDescriptor a, const OperandDescriptor& b) {
  const bool address = is_address_value(a);
  if (!address || !is_plain_immediate(b) || (insn != IO_Add && insn != IO_Sub)) return false;
  a.value += insn == IO_Add ? b.value : -b.value;
  load_word(p, r, a);
  return true;
}

void finish(Pass2& p, OperandDescriptor& op, const OperandDescriptor& result) {
  set_result_operand(op, result);
  pop_values(p, 2);
}

// x |= mask and x &= ~mask on memory, for one or two bits: "sb" or "rb" on each.
bool assignBits(Pass2& p, unsigned insn, const OperandDescriptor& a, const OperandDescriptor& b, Width w) {
  if ((insn != IO_Or && insn != IO_And) || kind_of(a) != OK_Direct || !is_plain_immediate(b)) return false;
  const unsigned bits = w == W_Byte ? 8 : w == W_Word ? 16 : 32;
  std::uint32_t mask = static_cast<std::uint32_t>(b.value);
  if (insn == IO_And) mask = ~mask;
  if (bits < 32) mask &= (1u << bits) - 1;
  const int high = high_bit_of_small_mask(mask);
  if (high < 0) return false;
  for (std::uint32_t rest = mask; rest;) {
    const int bit = rest == mask ? high : __builtin_ctz(rest);
    rest &= ~(1u << bit);
    OperandDescriptor d = a;
    set_sub(d, OK_Direct);
    set_kind(d, OK_Bit);
    d.flags = (d.flags & ~kBitnoMask) | (static_cast<std::uint32_t>(bit % 8) << kBitnoShift);
    d.value += bit / 8;
    d.size = 1;
    emit_instruction(p, insn == IO_Or ? IO_Sb : IO_Rb, d, p.descriptors.none);
  }
  return true;
}

// Floats and doubles add and subtract through their routines. A double result stays on
// the stack, where the routine leaves it, for the move or operation that takes it.
void floatingArithmetic(Pass2& p, unsigned insn, OperandDescriptor& op, OperandDescriptor a, OperandDescriptor b) {
  const std::uint32_t cls = op.variable ? op.variable->flags & kClassMask : 0;
  if ((cls != OC_Float && cls != OC_Double) || (insn != IO_Add && insn != IO_Sub)) not_selected(p);
  if (cls == OC_Float) {
    call_routine_stack(p, insn == IO_Add ? RR_Fadd : RR_Fsub, op, a, b);
    return pop_values(p, 2);
  }
  call_routine_doubles(p, insn == IO_Add ? RR_Dadd : RR_Dsub, op, a, b, insn == IO_Add);
  pop_values(p, 2);
}

// Two far pointers into one object differ in their offsets; the segment bytes are not read.
// A difference that is scaled afterwards is a long: byte 2 takes the borrow of the offsets
// (0 or FFh), and byte 3 the same, so that a difference of up to 64K bytes keeps its sign
// through the shift.
void selectFarDifference(Pass2& p, OperandDescriptor& op, const OperandDescriptor& a, const OperandDescriptor& b) {
  const bool scaled = op.size == 4;
  OperandDescriptor r = home_register_operand(p, scaled ? kLongHome : kWordHome, op, 0);
  r.size = scaled ? 4 : 2;
  OperandDescriptor low = r;
  if (scaled) low.part = PI_LowWord;
  load_part(p, low, a, PI_LowWord);
  OperandDescriptor t = temporary(p, kWordTemporary, b);
  t.size = 2;
  load_part(p, t, b, PI_LowWord);
  if (!scaled) {
    emit_on_parts(p, IO_Sub, r, PI_LowWord, t, PI_LowWord);
    emit_on_parts(p, IO_Subc, r, PI_HighWord, t, PI_HighWord);
    return finish(p, op, r);
  }
  emit_on_parts(p, IO_Mov, r, PI_Byte2, immediate_operand(p, 0), 0);
  emit_on_parts(p, IO_Sub, r, PI_Byte0, t, PI_LowWord);
  emit_on_parts(p, IO_Subc, r, PI_Byte1, t, PI_HighWord);
  emit_on_parts(p, IO_Subc, r, PI_Byte2, r, PI_Byte2);
  emit_on_parts(p, IO_Mov, r, PI_Byte3, r, PI_Byte2);
  finish(p, op, r);
}

}  // namespace

int high_bit_of_small_mask(std::uint32_t mask) {
  const int count = __builtin_popcount(mask);
  if (count == 0 || count > 2) return -1;
  return 31 - __builtin_clz(mask);
}

void select_two_operand(Pass2& p) {
  OperandDescriptor& op = value_entry(p, 2);
  if (is_bit_value(op)) return select_bit_operation(p, false);
  if (is_shift_operator(op.disp2)) return select_shift(p, false);
  if (op.disp2 == TO_Subtract && is_far_pointer_operand(p, source_operand_a(p)) && is_far_pointer_operand(p, source_operand_b(p)))
    return selectFarDifference(p, op, source_operand_a(p), source_operand_b(p));
  // A far pointer plus or minus an int moves its offset only, as addressing does.
  if (op.size == 3 && (op.disp2 == TO_Add || op.disp2 == TO_Subtract)) return select_address_arithmetic(p);
  select_ordinary_arithmetic(p);
}

void select_ordinary_arithmetic(Pass2& p) {
  OperandDescriptor& op = value_entry(p, 2);
  OperandDescriptor a = source_operand_a(p), b = source_operand_b(p);
  unsigned insn = instructionOf(p, op.disp2);
  const Width w = widthOf(op);
  if (isCommutative(insn) && is_plain_immediate(a)) std::swap(a, b);
  OperandDescriptor r;
  switch (w) {
    case W_Byte:
      r = home_register_operand(p, kByteHome, op, 0);
      emit_load(p, r, a);
      applyByte(p, insn, r, b, false);
      break;
    case W_Word:
      r = home_register_operand(p, kWordHome, op, 0);
      if (foldIntoAddress(p, insn, r, a, b)) break;
      load_word(p, r, a);
      applyWord(p, insn, r, b);
      break;
    case W_Long:
      r = home_register_operand(p, kLongHome, op, 0);
      loadByWords(p, r, a);
      applyLong(p, insn, r, b);
      break;
    default:
      return floatingArithmetic(p, insn, op, a, b);
  }
  finish(p, op, r);
}

void select_in_place_operation(Pass2& p) {
  OperandDescriptor& op = value_entry(p, 2);
  if (is_bit_value(op)) return select_bit_operation(p, true);
  if (is_shift_operator(op.disp2)) return select_shift(p, true);
  const OperandDescriptor a = source_operand_a(p), b = source_operand_b(p);
  const unsigned insn = instructionOf(p, op.disp2);
  const Width w = widthOf(op);
  if (!assignBits(p, insn, a, b, w)) {
    switch (w) {
      case W_Byte: {
        OperandDescriptor t = temporary(p, kByteTemporary, a);
        emit_load(p, t, a);
        applyByte(p, insn, t, b, true);
        store_operand(p, a, t);
        break;
      }
      case W_Word: {
        OperandDescriptor t = temporary(p, kWordTemporary, a);
        emit_load(p, t, a);
        applyWord(p, insn, t, b);
        store_operand(p, a, t);
        break;
      }
      case W_Long: {
        OperandDescriptor t = temporary(p, kLongTemporary, a);
        loadByWords(p, t, a);
        applyLong(p, insn, t, b);
        for (std::uint16_t n : {PI_LowWord, PI_HighWord}) {
          t.part = n;
          store_part(p, a, t, n);
        }
        break;
      }
      default:
        not_selected(p);
    }
  }
  OperandDescriptor result = a;
  finish(p, op, result);
}

}  // namespace yorva
