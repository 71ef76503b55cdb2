#include "SelectionMultiplication.h"

#include <vector>

#include "IntegerConversions.h"
#include "Operations.h"
#include "Pass2.h"
#include "RuntimeRoutines.h"
#include "SelectionActions.h"
#include "SelectionBits.h"
#include "SelectionCalls.h"
#include "Options.h"
#include "SelectionParts.h"
#include "SelectionShifts.h"
#include "SelectionTokens.h"

namespace yorva {

namespace {

bool isUnsigned(const OperandDescriptor& d) { return d.variable && (d.variable->flags & kUnsignedBit); }

// A byte operand of a word product: a byte, or an unsigned byte zero-extended (the core's
// "mul" is unsigned, so a sign-extended byte goes to the routine).
bool isByte(const OperandDescriptor& d) {
  if (value_width_of(d) == VW_Byte) return true;
  const OperandTreeNode* t = d.tree;
  const OperandTreeNode* from = t && t->kind == NK_Operator && t->op == TO_Convert ? t->left : nullptr;
  return from && from->value && from->value->width == 1 && (from->value->flags & kUnsignedBit);
}

struct Line {
  OperandDescriptor& entry;
  OperandDescriptor a, b;
  ValueWidth width;
  bool is_unsigned;
};

Line line(Pass2& p) {
  OperandDescriptor& entry = value_entry(p, 2);
  return {entry, source_operand_a(p), source_operand_b(p), value_width_of(entry), isUnsigned(entry)};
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
  if (l.width == VW_Byte) {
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

unsigned bytesOf(ValueWidth w) { return w == VW_Byte ? 1 : w == VW_Word ? 2 : 4; }

std::uint16_t homeClass(ValueWidth w) { return w == VW_Byte ? kByteHome : w == VW_Word ? kWordHome : kLongHome; }

// The result's register, holding the first source (a shift by 0 is its load).
OperandDescriptor loadedResult(Pass2& p, const Line& l) {
  OperandDescriptor r = home_register_operand(p, homeClass(l.width), l.entry, 0);
  r.size = static_cast<std::uint16_t>(bytesOf(l.width));
  shift_by_constant(p, IO_Sll, r, l.a, 0);
  return r;
}

// The constant, read with the result's size.
std::uint32_t constantOf(const Line& l) {
  const auto v = static_cast<std::uint32_t>(l.b.value);
  return l.width == VW_Byte ? v & 0xFF : l.width == VW_Word ? v & 0xFFFF : v;
}

// A constant that is not 0 but whose bytes within the result's width all are (a byte line
// over 256 or -256): the width cannot hold it.
bool pastWidth(const Line& l) { return is_plain_immediate(l.b) && constantOf(l) == 0 && l.b.value != 0; }

void setAll(Pass2& p, const Line& l, std::int32_t v) {
  OperandDescriptor r = home_register_operand(p, homeClass(l.width), l.entry, 0);
  r.size = static_cast<std::uint16_t>(bytesOf(l.width));
  if (l.width == VW_Long) {
    emit_on_parts(p, IO_Mov, r, PI_LowWord, immediate_operand(p, v), 0);
    emit_on_parts(p, IO_Mov, r, PI_HighWord, immediate_operand(p, v), 0);
  } else {
    emit_instruction(p, IO_Mov, r, immediate_operand(p, v));
  }
  set_result_operand(l.entry, r);
}

// Shifts by n in steps of at most 7 bits; with /Ot a last left step of 1 on a word is an add.
void shiftInSteps(Pass2& p, unsigned insn, const OperandDescriptor& r, unsigned n, bool multiplication) {
  for (; n; n -= n > 7 ? 7 : n) {
    const unsigned step = n > 7 ? 7 : n;
    if (step == 1 && n == 1 && multiplication && r.size == 2 && option_given(p, O_Ot)) {
      emit_instruction(p, IO_Add, r, r);
      continue;
    }
    shift_register(p, insn, r, immediate_operand(p, static_cast<std::int32_t>(step)));
  }
}

int exactLog2(std::uint32_t c) { return c && !(c & (c - 1)) ? __builtin_ctz(c) : -1; }

// r -= x or r += x, the width of r, x in a register.
void addOrSubtract(Pass2& p, bool subtract, OperandDescriptor& r, const OperandDescriptor& x) {
  if (!subtract) return emit_instruction(p, IO_Add, r, x);
  if (r.size == 1) return emit_instruction(p, IO_Sub, r, x);
  emit_on_parts(p, IO_Sub, r, PI_LowWord, x, PI_LowWord);
  emit_on_parts(p, IO_Subc, r, PI_HighWord, x, PI_HighWord);
}

struct Term {
  unsigned position;
  bool subtract;
};

// The terms of c, highest first: a run of three or more set bits is 2^(top+1) - 2^bottom.
std::vector<Term> termsOf(std::uint32_t c) {
  std::vector<Term> terms;
  for (int bit = 31; bit >= 0;) {
    if (!(c >> bit & 1)) {
      --bit;
      continue;
    }
    int bottom = bit;
    while (bottom > 0 && (c >> (bottom - 1) & 1)) --bottom;
    if (bit - bottom >= 2) {
      terms.push_back({static_cast<unsigned>(bit + 1), false});
      terms.push_back({static_cast<unsigned>(bottom), true});
    } else {
      for (int b = bit; b >= bottom; --b) terms.push_back({static_cast<unsigned>(b), false});
    }
    bit = bottom - 1;
  }
  return terms;
}

// c times the first source by a Horner scheme of shifts and adds, for bytes and words.
bool multiplyByShiftsAndAdds(Pass2& p, const Line& l, std::uint32_t c) {
  const std::vector<Term> terms = termsOf(c);
  bool any_run = false;
  for (const Term& t : terms) any_run = any_run || t.subtract;
  if (l.width == VW_Byte && (any_run ? terms.size() > 3 : terms.size() >= 4)) return false;
  OperandDescriptor r = loadedResult(p, l);
  OperandDescriptor x = temporary(p, l.width == VW_Byte ? kByteTemporary : kWordTemporary, r);
  x.size = r.size;
  emit_instruction(p, IO_Mov, x, r);
  for (std::size_t i = 1; i < terms.size(); ++i) {
    shiftInSteps(p, IO_Sll, r, terms[i - 1].position - terms[i].position, true);
    addOrSubtract(p, terms[i].subtract, r, x);
  }
  shiftInSteps(p, IO_Sll, r, terms.back().position, true);
  set_result_operand(l.entry, r);
  return true;
}

// Multiplication and unsigned division by a constant: 0, a power of two, 3, or with /Ot
// any constant of a byte or word product.
bool constantShortcut(Pass2& p, const Line& l, bool division) {
  if (!is_plain_immediate(l.b) || l.width > VW_Long) return false;
  const std::uint32_t cls = l.a.variable ? l.a.variable->flags & kClassMask : 0;
  if (cls > OC_UnsignedLong) return false;
  const std::uint32_t c = constantOf(l);
  // A divisor past the width exceeds every dividend in size, so the quotient is 0.
  if (pastWidth(l)) {
    setAll(p, l, 0);
    return true;
  }
  if (division && !l.is_unsigned) return false;
  if (c == 0) {
    setAll(p, l, division ? -1 : 0);
    return true;
  }
  int k = exactLog2(c);
  const bool three = c == 3 && !division && l.width == VW_Word;
  if (three) k = 1;
  if (k < 0) {
    if (!option_given(p, O_Ot) || division || l.width == VW_Long) return false;
    return multiplyByShiftsAndAdds(p, l, c);
  }
  if (k > 21) return false;
  OperandDescriptor r = loadedResult(p, l);
  if (k == 1 && !division && l.width != VW_Long) {
    OperandDescriptor x;
    if (three) {
      x = temporary(p, kWordTemporary, r);
      x.size = 2;
      emit_instruction(p, IO_Mov, x, r);
    }
    emit_instruction(p, IO_Add, r, r);
    if (three) emit_instruction(p, IO_Add, r, x);
  } else {
    shiftInSteps(p, division ? IO_Srl : IO_Sll, r, static_cast<unsigned>(k), !division);
  }
  set_result_operand(l.entry, r);
  return true;
}

// With /Ot a signed division by 2^k: a negative dividend is first raised by 2^k - 1, so
// that the arithmetic shift rounds towards zero.
bool signedPowerOfTwo(Pass2& p, const Line& l) {
  if (l.is_unsigned || !is_plain_immediate(l.b) || !option_given(p, O_Ot) || l.width > VW_Long) return false;
  const std::uint32_t c = constantOf(l);
  const int k = exactLog2(c);
  // The top bit alone is the width's lowest value, a negative divisor: x / -32768 is 1 for
  // -32768 and 0 otherwise, which the rounding shift does not give.
  if (k <= 0 || k == static_cast<int>(8 * bytesOf(l.width)) - 1) return false;
  OperandDescriptor r = loadedResult(p, l);
  const char* const* positive = new_selection_label(p);
  emit_branch_instruction(p, IO_Bps, positive);
  const std::uint32_t add = c - 1;
  const unsigned bytes = bytesOf(l.width);
  for (unsigned b = 0; b < bytes; ++b) {
    emit_on_parts(p, b ? IO_Addc : IO_Add, r, byte_part_of(bytes, b), immediate_operand(p, static_cast<std::int32_t>(add >> (8 * b) & 0xFF)), 0);
  }
  define_label(p, positive);
  shift_by_constant(p, IO_Sra, r, r, static_cast<unsigned>(k));
  set_result_operand(l.entry, r);
  return true;
}

// An unsigned remainder by 2^k: the dividend's bytes masked with 2^k - 1.
bool unsignedMask(Pass2& p, const Line& l) {
  if (!l.is_unsigned || !is_plain_immediate(l.b) || l.width > VW_Long) return false;
  const std::uint32_t c = constantOf(l);
  if (exactLog2(c) < 0) return false;
  OperandDescriptor r = loadedResult(p, l);
  const unsigned bytes = bytesOf(l.width);
  for (unsigned b = 0; b < bytes; ++b) {
    emit_on_parts(p, IO_And, r, byte_part_of(bytes, b), immediate_operand(p, static_cast<std::int32_t>((c - 1) >> (8 * b) & 0xFF)), 0);
  }
  set_result_operand(l.entry, r);
  return true;
}

}  // namespace

void select_multiply(Pass2& p) {
  if (is_bit_value(value_entry(p, 2))) return select_bit_operation(p, false);
  Line l = line(p);
  if (constantShortcut(p, l, false)) return finish(p, l.entry);
  switch (l.width) {
    case VW_Byte:
    case VW_Word:
      if (l.width == VW_Word && !(isByte(l.a) && isByte(l.b))) {
        call_routine_words(p, l.is_unsigned ? RR_Uimul : RR_Imul, l.entry, l.a, l.b);
        break;
      }
      {
        OperandDescriptor product = temporary(p, kWordTemporary, l.a);
        product.size = 2;
        loadLowByte(p, product, l.a);
        OperandDescriptor multiplier = temporary(p, kByteTemporary, l.b);
        multiplier.size = 1;
        load_part(p, multiplier, l.b, PI_Byte0);
        emit_instruction(p, IO_Mul, product, multiplier);
        if (l.width == VW_Byte) {
          byteResult(p, l.entry, product, PI_LowWord);
        } else {
          set_result_operand(l.entry, product);
        }
      }
      break;
    case VW_Long: call_routine_stack(p, RR_Lmul, l.entry, l.a, l.b); break;
    case VW_Float: call_routine_stack(p, RR_Fmul, l.entry, l.a, l.b); break;
    case VW_Double: call_routine_doubles(p, RR_Dmul, l.entry, l.a, l.b, true); break;
    default: not_selected(p);
  }
  finish(p, l.entry);
}

// The square of an unsigned byte: the byte times itself, in one "mul".
void select_short_multiply(Pass2& p) {
  OperandDescriptor& entry = value_entry(p, 1);
  const OperandDescriptor x = value_entry(p, 0);
  OperandDescriptor product = temporary(p, kWordTemporary, x);
  product.size = 2;
  loadLowByte(p, product, x);
  emit_on_parts(p, IO_Mul, product, PI_Whole, product, PI_LowWord);
  if (value_width_of(entry) == VW_Byte) byteResult(p, entry, product, PI_LowWord);
  else set_result_operand(entry, product);
  entry.is_object = 1;
  pop_values(p, 1);
}

namespace {

// The run-time routines of a quotient and of a remainder, by width and signedness.
struct DivisionRoutines {
  int signed_byte, signed_word, unsigned_word, signed_long, unsigned_long;
};
constexpr DivisionRoutines kQuotientRoutines{RR_Cdiv, RR_Idiv, RR_Uidiv, RR_Ldiv, RR_Uldiv};
constexpr DivisionRoutines kRemainderRoutines{RR_Cmod, RR_Imod, RR_Uimod, RR_Lmod, RR_Ulmod};

// A word divided by a byte: the quotient's word, or the remainder's byte with a zero high byte.
void wordByByteResult(Pass2& p, Line& l, bool wantRemainder) {
  OperandDescriptor quotient, remainder;
  divide(p, l, quotient, remainder);
  if (!wantRemainder) return set_result_operand(l.entry, quotient);
  OperandDescriptor r = home_register_operand(p, kWordHome, l.entry, 0);
  emit_on_parts(p, IO_Mov, r, PI_LowWord, remainder, PI_Whole);
  emit_on_parts(p, IO_Mov, r, PI_HighWord, immediate_operand(p, 0), PI_Whole);
  set_result_operand(l.entry, r);
}

// A word known not to be negative: a zero-extended byte or bit.
bool isZeroExtended(const OperandDescriptor& d) {
  const OperandTreeNode* t = d.tree;
  if (!t || t->kind != NK_Operator || t->op != TO_Convert || !t->left || !t->left->value) return false;
  const std::uint32_t from = t->source_class ? t->source_class : t->left->value->flags & kClassMask;
  return t->left->value->width == 1 && (from == OC_UnsignedByte || from == OC_Bit);
}

// "div" divides an unsigned word by an unsigned byte: a signed dividend that may be
// negative, or a signed byte divisor (whose sign the word division reads), take the routine.
bool dividesByByte(const Line& l) {
  if (value_width_of(l.b) != VW_Byte || value_class(l.b) != OC_UnsignedByte) return false;
  return l.is_unsigned || isZeroExtended(l.a);
}

void selectIntegerDivision(Pass2& p, Line& l, bool wantRemainder) {
  const DivisionRoutines& routines = wantRemainder ? kRemainderRoutines : kQuotientRoutines;
  switch (l.width) {
    case VW_Byte:
      if (!l.is_unsigned) {
        call_routine_bytes(p, routines.signed_byte, l.entry, l.a, l.b);
      } else {
        OperandDescriptor quotient, remainder;
        divide(p, l, quotient, remainder);
        if (wantRemainder) {
          byteResult(p, l.entry, remainder, PI_Whole);
        } else {
          byteResult(p, l.entry, quotient, PI_LowWord);
        }
      }
      break;
    case VW_Word:
      if (dividesByByte(l)) {
        wordByByteResult(p, l, wantRemainder);
      } else {
        const OperandDescriptor divisor = value_width_of(l.b) == VW_Byte ? widen_byte_to_word(p, l.b) : l.b;
        call_routine_words(p, l.is_unsigned ? routines.unsigned_word : routines.signed_word, l.entry, l.a, divisor);
      }
      break;
    case VW_Long:
      call_routine_stack(p, l.is_unsigned ? routines.unsigned_long : routines.signed_long, l.entry, l.a, l.b);
      break;
    default: not_selected(p);
  }
}

bool lineMarked(const OperandTreeNode* n) { return n && (n->line_mark == 1 || n->line_mark == 2); }

// The byte move that a division makes before its family when a source carries the line
// mark 1 or 2: byte 2 of the second source's word into byte 3 of the first work register.
// That register is a fresh one, which nothing reads, so no quotient or remainder changes;
// a second source without a register byte 2 (a byte, memory, a constant) gives no move.
void moveMarkedByte(Pass2& p, const Line& l) {
  const OperandTreeNode* t = l.entry.tree;
  if (!t || (!lineMarked(t->left) && !lineMarked(t->right))) return;
  if (kind_of(l.b) != OK_Register || l.b.size < 2) return;
  OperandDescriptor work = temporary(p, kLongTemporary, l.a);
  work.size = 4;
  emit_on_parts(p, IO_Mov, work, PI_Byte3, l.b, l.b.size == 2 ? PI_HighWord : PI_Byte2);
}

}  // namespace

void select_divide(Pass2& p) {
  if (is_bit_value(value_entry(p, 2))) return select_bit_division(p, false);
  Line l = line(p);
  if (constantShortcut(p, l, true) || signedPowerOfTwo(p, l)) return finish(p, l.entry);
  moveMarkedByte(p, l);
  if (l.width == VW_Float) {
    call_routine_stack(p, RR_Fdiv, l.entry, l.a, l.b);
  } else if (l.width == VW_Double) {
    call_routine_doubles(p, RR_Ddiv, l.entry, l.a, l.b, false);
  } else {
    selectIntegerDivision(p, l, false);
  }
  finish(p, l.entry);
}

void select_remainder(Pass2& p) {
  if (is_bit_value(value_entry(p, 2))) return select_bit_division(p, true);
  Line l = line(p);
  // Over a divisor past the width the remainder is the dividend itself.
  if (l.width <= VW_Long && pastWidth(l)) {
    set_result_operand(l.entry, loadedResult(p, l));
    return finish(p, l.entry);
  }
  if (unsignedMask(p, l)) return finish(p, l.entry);
  moveMarkedByte(p, l);
  selectIntegerDivision(p, l, true);
  finish(p, l.entry);
}

}  // namespace yorva
