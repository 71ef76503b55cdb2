#include "SelectionBits.h"

#include <string_view>
#include <utility>

#include "ConstantFolding.h"
#include "Diag.h"
#include "IntegerConversions.h"
#include "LoadsStores.h"
#include "Operations.h"
#include "Pass2.h"
#include "RuntimeRoutines.h"
#include "SelectionActions.h"
#include "SelectionCalls.h"
#include "SelectionParts.h"
#include "SelectionTokens.h"

namespace yorva {

namespace {

// ---- Bit operands ----

unsigned bitNumber(const OperandDescriptor& d) { return (d.flags & kBitnoMask) >> kBitnoShift; }

bool isBitClass(const OperandDescriptor& d) { return d.variable && (d.variable->flags & kClassMask) == OC_Bit; }

bool isVolatile(const OperandDescriptor& d) { return (d.flags & (3u << kQualAShift)) != 0; }

// Bit n (0-7) of the byte operand `byte`.
OperandDescriptor bitOfByte(const OperandDescriptor& byte, unsigned n) {
  OperandDescriptor d = byte;
  d.flags &= ~(kKindMask | kSubMask | kBitnoMask);
  d.flags |= OK_Bit | (kind_of(byte) << kSubShift & kSubMask) | (n << kBitnoShift & kBitnoMask);
  d.size = 1;
  return d;
}

// Bit n of an operand: bit n mod 8 of its byte n div 8.
OperandDescriptor selectBit(Pass2& p, const OperandDescriptor& x, unsigned n) {
  OperandDescriptor byte = x;
  select_part(p, x, byte, PI_Byte0 + n / 8);
  byte.size = 1;
  return bitOfByte(byte, n % 8);
}

// The operand as a bit: a bit operand stays one, a constant stays a constant (its bit 0
// counts), anything else is bit 0 of its low byte.
OperandDescriptor asBit(Pass2& p, const OperandDescriptor& d) {
  if (kind_of(d) == OK_Bit || kind_of(d) == OK_Immediate) return d;
  return selectBit(p, d, 0);
}

// The byte that holds the bit.
OperandDescriptor byteOf(const OperandDescriptor& bit) {
  OperandDescriptor b = bit;
  b.flags &= ~(kKindMask | kSubMask | kBitnoMask);
  b.flags |= sub_of(bit);
  b.size = 1;
  return b;
}

bool isConstant(const OperandDescriptor& d) { return is_plain_immediate(d); }
bool constantBit(const OperandDescriptor& d) { return (d.value & 1) != 0; }

// The core's bit instructions reach a register's bit and a bit of near memory; a far
// symbol's byte or memory through a register is reached through a copy of the byte.
bool reachedDirectly(const OperandDescriptor& bit) {
  switch (sub_of(bit)) {
    case OK_Register: return true;
    case OK_Direct: case OK_NearDirect: return bit.model != 2;
    default: return false;
  }
}

bool sameRegister(const OperandDescriptor& a, const OperandDescriptor& b) {
  return kind_of(a) == OK_Register && kind_of(b) == OK_Register && a.reg == b.reg && a.part == b.part;
}

bool sameBit(const OperandDescriptor& a, const OperandDescriptor& b) {
  if (kind_of(a) != OK_Bit || kind_of(b) != OK_Bit || sub_of(a) != sub_of(b) || bitNumber(a) != bitNumber(b)) return false;
  if (sub_of(a) == OK_Register) return a.reg == b.reg && a.part == b.part;
  const bool named = sub_of(a) == OK_Direct || sub_of(a) == OK_NearDirect || sub_of(a) == OK_FarDirect;
  if (named) return is_symbolic(a) == is_symbolic(b) && a.disp2 == b.disp2 && a.value == b.value && a.model == b.model;
  return false;
}

OperandDescriptor byteTemporary(Pass2& p, const OperandDescriptor& like) {
  OperandDescriptor t = temporary(p, kByteTemporary, like);
  t.size = 1;
  return t;
}

// The result's byte register; its bit 0 is the result.
OperandDescriptor resultRegister(Pass2& p, OperandDescriptor& entry) {
  OperandDescriptor r = home_register_operand(p, kByteHome, entry, 0);
  r.size = 1;
  return r;
}

void emitOn(Pass2& p, unsigned insn, const OperandDescriptor& a) { emit_instruction(p, insn, a, p.descriptors.none); }
void emitWith(Pass2& p, unsigned insn, const OperandDescriptor& a, std::int32_t k) {
  emit_instruction(p, insn, a, immediate_operand(p, k));
}

// tb, sb or rb on a bit: on the operand itself where the core reaches it, otherwise on a
// copy of its byte, which sb and rb store back when store_back. A constant is moved into a
// register first, and tb then tests its bit 0.
void bitInstruction(Pass2& p, unsigned insn, const OperandDescriptor& bit, bool store_back) {
  if (kind_of(bit) == OK_Immediate) {
    const OperandDescriptor t = byteTemporary(p, bit);
    emitWith(p, IO_Mov, t, bit.value & 0xFF);
    return emitOn(p, insn, bitOfByte(t, 0));
  }
  if (reachedDirectly(bit)) return emitOn(p, insn, bit);
  const OperandDescriptor byte = byteOf(bit);
  const OperandDescriptor t = loaded(p, kByteTemporary, byte);
  emitOn(p, insn, bitOfByte(t, bitNumber(bit)));
  if (store_back && insn != IO_Tb) store_operand(p, byte, t);
}

// A relation and a logical not leave 0 or 1 in the whole of their register.
bool holdsZeroOrOne(const OperandDescriptor& bit) {
  const OperandTreeNode* t = bit.tree;
  return sub_of(bit) == OK_Register && bitNumber(bit) == 0 && t && t->kind == NK_Operator && t->reg == bit.reg &&
         (is_relational_operator(t->op) || t->op == TO_LogicalNot);
}

// The bit alone, 0 or 1, in the byte register r.
void extractBit(Pass2& p, const OperandDescriptor& bit, const OperandDescriptor& r) {
  if (kind_of(bit) == OK_Immediate) return emitWith(p, IO_Mov, r, constantBit(bit));
  const OperandDescriptor byte = byteOf(bit);
  if (!sameRegister(byte, r)) {
    OperandDescriptor to = r;
    emit_load(p, to, byte);
  }
  if (holdsZeroOrOne(bit)) return;
  if (const unsigned n = bitNumber(bit)) emitWith(p, IO_Srl, r, static_cast<std::int32_t>(n));
  emitWith(p, IO_And, r, 1);
}

// A branch to a new label, the label's name returned.
const char* const* branchAhead(Pass2& p, unsigned branch) {
  const char* const* label = new_selection_label(p);
  emit_branch_instruction(p, branch, label);
  return label;
}

// r := the bit (sense 0) or its complement (sense 1), r a byte register.
void compareResult(Pass2& p, bool complement, const OperandDescriptor& x, const OperandDescriptor& r) {
  emitWith(p, IO_Mov, r, 1);
  bitInstruction(p, IO_Tb, x, false);
  const char* const* done = branchAhead(p, complement ? IO_Beq : IO_Bne);
  emitWith(p, IO_Mov, r, 0);
  define_label(p, done);
}

// The result bit set or reset, then taken back when the bit x says so: the result is x
// (copy) or its complement.
void copyBit(Pass2& p, bool complement, const OperandDescriptor& x, const OperandDescriptor& result) {
  bitInstruction(p, IO_Sb, result, true);
  bitInstruction(p, IO_Tb, x, false);
  const char* const* done = branchAhead(p, complement ? IO_Beq : IO_Bne);
  bitInstruction(p, IO_Rb, result, true);
  define_label(p, done);
}

// What an operation with a constant bit c does to the other source.
enum Effect { E_Copy, E_Complement, E_Set, E_Reset };

Effect constantEffect(unsigned op, bool c) {
  switch (op) {
    case TO_Or: return c ? E_Set : E_Copy;
    case TO_And: return c ? E_Copy : E_Reset;
    default: return c ? E_Complement : E_Copy;  // add, subtract, exclusive or
  }
}

void applyEffect(Pass2& p, Effect e, const OperandDescriptor& x, const OperandDescriptor& result) {
  switch (e) {
    case E_Set: return bitInstruction(p, IO_Sb, result, true);
    case E_Reset: return bitInstruction(p, IO_Rb, result, true);
    case E_Copy: return copyBit(p, false, x, result);
    case E_Complement: return copyBit(p, true, x, result);
  }
}

// ---- The line's operands ----

struct BitLine {
  OperandDescriptor* entry;  // the operator's entry, which takes the result
  OperandDescriptor a, b;    // the sources as bits
};

BitLine bitLine(Pass2& p) {
  BitLine l{&value_entry(p, 2), asBit(p, source_operand_a(p)), asBit(p, source_operand_b(p))};
  return l;
}

void finish(Pass2& p, OperandDescriptor& entry, const OperandDescriptor& result) {
  set_result_operand(entry, result);
  entry.is_object = 1;
  pop_values(p, 2);
}

void warnAtStatement(Pass2& p, WarningMessage w) {
  const std::uint32_t current = p.diag.line;
  if (p.selection.statement) p.diag.line = p.selection.statement->line;
  report_warning(p, w);
  p.diag.line = current;
}

// ---- In place ----

// The left bit complemented where it lies: its byte made exclusive-or with the bit's mask.
void complementInPlace(Pass2& p, const OperandDescriptor& left) {
  const std::int32_t mask = 1 << bitNumber(left);
  const OperandDescriptor byte = byteOf(left);
  if (sub_of(left) == OK_Register) return emitWith(p, IO_Xor, byte, mask);
  const OperandDescriptor t = loaded(p, kByteTemporary, byte);
  emitWith(p, IO_Xor, t, mask);
  store_operand(p, byte, t);
}

// left op= right.
void operateInPlace(Pass2& p, unsigned op, const OperandDescriptor& left, const OperandDescriptor& right) {
  if (isConstant(right)) {
    // The left bit is the result: a copy leaves it, a complement flips it in its byte.
    switch (constantEffect(op, constantBit(right))) {
      case E_Copy: return;
      case E_Complement: return complementInPlace(p, left);
      case E_Set: return bitInstruction(p, IO_Sb, left, true);
      case E_Reset: return bitInstruction(p, IO_Rb, left, true);
    }
  }
  bitInstruction(p, IO_Tb, right, false);
  const bool keep_on_zero = op != TO_And;
  const char* const* done = branchAhead(p, keep_on_zero ? IO_Beq : IO_Bne);
  if (op == TO_Or) bitInstruction(p, IO_Sb, left, true);
  else if (op == TO_And) bitInstruction(p, IO_Rb, left, true);
  else complementInPlace(p, left);
  define_label(p, done);
}

// ---- Shifts, by a constant or a variable count: the bit when the count is 0, else 0 ----

void shiftValue(Pass2& p, const OperandDescriptor& a, const OperandDescriptor& count, const OperandDescriptor& r) {
  if (isConstant(count)) {
    if (count.value & 0xFF) return emitOn(p, IO_Rb, bitOfByte(r, 0));
    return copyBit(p, false, a, bitOfByte(r, 0));
  }
  const OperandDescriptor result = bitOfByte(r, 0);
  emitOn(p, IO_Rb, result);
  OperandDescriptor n = byteTemporary(p, count);
  load_part(p, n, count, PI_Byte0);  // sets Z
  const char* const* done = branchAhead(p, IO_Bne);
  bitInstruction(p, IO_Tb, a, false);
  emit_branch_instruction(p, IO_Beq, done);
  emitOn(p, IO_Sb, result);
  define_label(p, done);
}

void shiftInPlace(Pass2& p, const OperandDescriptor& a, const OperandDescriptor& count) {
  if (isConstant(count)) {
    if (count.value & 0xFF) bitInstruction(p, IO_Rb, a, true);
    return;
  }
  OperandDescriptor n = byteTemporary(p, count);
  load_part(p, n, count, PI_Byte0);
  const char* const* done = branchAhead(p, IO_Beq);
  bitInstruction(p, IO_Rb, a, true);
  define_label(p, done);
}

// ---- Value forms ----

void multiply(Pass2& p, const OperandDescriptor& a, const OperandDescriptor& b, const OperandDescriptor& r) {
  if (isConstant(b)) {
    if (!constantBit(b)) return emitWith(p, IO_Mov, r, 0);
    // The left bit down to bit 0; the other bits of r do not count.
    const OperandDescriptor byte = byteOf(a);
    if (kind_of(a) == OK_Immediate) return emitWith(p, IO_Mov, r, constantBit(a));
    OperandDescriptor to = r;
    if (!sameRegister(byte, r)) emit_load(p, to, byte);
    if (const unsigned n = bitNumber(a)) emitWith(p, IO_Srl, r, static_cast<std::int32_t>(n));
    return;
  }
  extractBit(p, a, r);
  const OperandDescriptor t = byteTemporary(p, b);
  extractBit(p, b, t);
  emit_instruction(p, IO_And, r, t);
  emitWith(p, IO_And, r, 1);
}

// add, subtract (both the exclusive or of two bits), and, or and exclusive or.
void operateValue(Pass2& p, unsigned op, OperandDescriptor a, OperandDescriptor b, const OperandDescriptor& r) {
  if (isConstant(a) && !isConstant(b)) std::swap(a, b);  // every one of them commutes on bits
  if (isConstant(b)) return applyEffect(p, constantEffect(op, constantBit(b)), a, bitOfByte(r, 0));
  extractBit(p, a, r);
  const OperandDescriptor t = byteTemporary(p, b);
  extractBit(p, b, t);
  const unsigned insn = op == TO_And ? IO_And : op == TO_Or ? IO_Or : IO_Xor;
  emit_instruction(p, insn, r, t);
  emitWith(p, IO_And, r, 1);
}

// ---- Relations of two bits ----

enum Relation { R_Less, R_Greater, R_LessEqual, R_GreaterEqual, R_Equal, R_NotEqual };

Relation relationOf(Pass2& p, unsigned op) {
  switch (op) {
    case TO_Less: return R_Less;
    case TO_Greater: return R_Greater;
    case TO_LessEqual: return R_LessEqual;
    case TO_GreaterEqual: return R_GreaterEqual;
    case TO_Equal: return R_Equal;
    case TO_NotEqual: return R_NotEqual;
    default: report_fatal(p, F1002);
  }
}

bool holds(Relation r, int x, int y) {
  switch (r) {
    case R_Less: return x < y;
    case R_Greater: return x > y;
    case R_LessEqual: return x <= y;
    case R_GreaterEqual: return x >= y;
    case R_Equal: return x == y;
    default: return x != y;
  }
}

// The relation with one constant side: 0, 1, the other bit or its complement.
void relationWithConstant(Pass2& p, Relation rel, const OperandDescriptor& a, const OperandDescriptor& b,
                          const OperandDescriptor& r) {
  const bool constant_left = isConstant(a);
  const OperandDescriptor& x = constant_left ? b : a;
  const int c = constantBit(constant_left ? a : b);
  const bool when0 = constant_left ? holds(rel, c, 0) : holds(rel, 0, c);
  const bool when1 = constant_left ? holds(rel, c, 1) : holds(rel, 1, c);
  if (when0 == when1) return emitWith(p, IO_Mov, r, when1);
  compareResult(p, when0, x, r);
}

// lt, gt, le, ge: the result preset, taken by the first bit or by the second.
struct OrderRow {
  int initial;
  unsigned first, second;
  int final;
};

OrderRow orderRow(Relation rel) {
  switch (rel) {
    case R_Less: return {0, IO_Bne, IO_Beq, 1};
    case R_Greater: return {0, IO_Beq, IO_Bne, 1};
    case R_LessEqual: return {1, IO_Beq, IO_Bne, 0};
    default: return {1, IO_Bne, IO_Beq, 0};
  }
}

void relationOfBits(Pass2& p, Relation rel, const OperandDescriptor& a, const OperandDescriptor& b, const OperandDescriptor& r) {
  if (isConstant(a) || isConstant(b)) return relationWithConstant(p, rel, a, b, r);
  if (rel == R_Equal || rel == R_NotEqual) {
    extractBit(p, a, r);
    const OperandDescriptor t = byteTemporary(p, b);
    extractBit(p, b, t);
    emit_instruction(p, IO_Xor, r, t);
    emitWith(p, IO_And, r, 1);
    if (rel == R_NotEqual) return;
    // Z of the and: set when the bits are equal.
    emit_instruction(p, IO_Mov, r, p.descriptors.psw);
    emitWith(p, IO_Srl, r, 6);
    return emitWith(p, IO_And, r, 1);
  }
  const OrderRow row = orderRow(rel);
  emitWith(p, IO_Mov, r, row.initial);
  bitInstruction(p, IO_Tb, a, false);
  const char* const* done = branchAhead(p, row.first);
  bitInstruction(p, IO_Tb, b, false);
  emit_branch_instruction(p, row.second, done);
  emitWith(p, IO_Mov, r, row.final);
  define_label(p, done);
}

// The jump conditions by number: 1-8 the orders (odd unsigned, even signed), 9 equal, 10
// not equal. Bits are 0 or 1 either way.
bool conditionHolds(unsigned condition, int x, int y) {
  switch (condition) {
    case 1: case 2: return x < y;
    case 3: case 4: return x > y;
    case 5: case 6: return x <= y;
    case 7: case 8: return x >= y;
    case 9: return x == y;
    default: return x != y;
  }
}

// ---- Conversions ----

// The widths of integers that a bit becomes: 1, 2 or 4 bytes.
unsigned integerWidth(unsigned size) { return size >= 4 ? 4 : size == 2 || size == 3 ? 2 : 1; }

// The bit as an integer in the register r of 1, 2 or 4 bytes: 0 or 1 in its low byte.
void widenBit(Pass2& p, const OperandDescriptor& bit, const OperandDescriptor& r) {
  OperandDescriptor low = r;
  select_part(p, r, low, PI_Byte0);
  low.size = 1;
  extractBit(p, bit, low);
  if (r.size >= 2) emit_on_parts(p, IO_Mov, r, byte_part_of(r.size, 1), immediate_operand(p, 0), 0);
  if (r.size == 4) emit_on_parts(p, IO_Mov, r, PI_HighWord, immediate_operand(p, 0), 0);
}

void bitToInteger(Pass2& p, OperandDescriptor& op, const OperandDescriptor& bit) {
  const unsigned size = integerWidth(op.size);
  OperandDescriptor r = home_register_operand(p, size == 4 ? kLongHome : size == 2 ? kWordHome : kByteHome, op, 0);
  r.size = static_cast<std::uint16_t>(size);
  widenBit(p, bit, r);
  set_result_operand(op, r);
}

// The integer's bit 0 as the result bit (bit 0 of the result's register).
void integerToBit(Pass2& p, OperandDescriptor& op, const OperandDescriptor& src) {
  const OperandDescriptor r = resultRegister(p, op);
  if (isConstant(src)) {
    emitWith(p, IO_Mov, r, constantBit(src));
  } else {
    OperandDescriptor to = r;
    load_part(p, to, src, PI_Byte0);
    emitWith(p, IO_And, r, 1);
  }
  set_result_operand(op, bitOfByte(r, 0));
}

// A float or double to a bit: the long its routine makes, bit 0 of its low byte.
void floatingToBit(Pass2& p, OperandDescriptor& op, const OperandDescriptor& src, bool is_double) {
  push_operand_value(p, src, is_double ? 8 : 4);
  call_routine(p, is_double ? RR_Dtol : RR_Ftol, is_double ? 4 : 0);
  OperandDescriptor w = temporary(p, kLongTemporary, op);
  w.size = 4;
  emit_instruction(p, IO_Pop, w, p.descriptors.none);
  integerToBit(p, op, w);
}

// A bit to a float or double: the bit as a long, through the long's routine.
void bitToFloating(Pass2& p, OperandDescriptor& op, const OperandDescriptor& bit, bool is_double) {
  OperandDescriptor as_long = op;
  as_long.size = 4;
  bitToInteger(p, as_long, bit);
  OperandDescriptor value = op;
  set_result_operand(value, as_long);
  value.size = 4;
  push_operand_value(p, value, 4);
  call_routine(p, is_double ? RR_Dild : RR_Fild, 0);
  if (is_double) {
    OperandDescriptor stacked = make_operand(p, OK_Stacked);
    stacked.size = 8;
    return set_result_operand(op, stacked);
  }
  OperandDescriptor r = home_register_operand(p, kLongHome, op, 0);
  emit_instruction(p, IO_Pop, r, p.descriptors.none);
  set_result_operand(op, r);
}

// ---- Moves ----

// The destination's bit is written once: set or reset by the source's bit. A byte that
// the core reaches only through a register is loaded once and stored once.
void moveBit(Pass2& p, const OperandDescriptor& dst, const OperandDescriptor& src) {
  const bool direct = reachedDirectly(dst);
  OperandDescriptor target = dst;
  OperandDescriptor t;
  if (!direct) {
    t = loaded(p, kByteTemporary, byteOf(dst));
    target = bitOfByte(t, bitNumber(dst));
  }
  if (isVolatile(dst)) {
    bitInstruction(p, IO_Tb, src, false);
    const char* const* clear = branchAhead(p, IO_Beq);
    emitOn(p, IO_Sb, target);
    const char* const* done = branchAhead(p, IO_Bal);
    define_label(p, clear);
    emitOn(p, IO_Rb, target);
    define_label(p, done);
  } else {
    emitOn(p, IO_Rb, target);
    bitInstruction(p, IO_Tb, src, false);
    const char* const* done = branchAhead(p, IO_Beq);
    emitOn(p, IO_Sb, target);
    define_label(p, done);
  }
  if (!direct) store_operand(p, byteOf(dst), t);
}

// The return value's register takes the bit as 0 or 1.
bool isReturnValue(Pass2& p, const OperandDescriptor& d) {
  const VariableEntry* e = d.var_number ? variable_entry(p, d.var_number) : nullptr;
  return e && e->name && std::string_view(e->name) == kReturnValueName;
}

}  // namespace

bool is_bit_value(const OperandDescriptor& d) { return kind_of(d) == OK_Bit || isBitClass(d); }

void select_bit_operand(Pass2& p) {
  OperandDescriptor& entry = value_entry(p, 2);
  OperandDescriptor x = value_entry(p, 1);
  const OperandDescriptor& n = value_entry(p, 0);
  if (!isConstant(n)) not_selected(p);  // a bit chosen at run time
  // A constant address names the memory there.
  if (kind_of(x) == OK_Immediate && is_symbolic(x)) {
    set_kind(x, OK_Direct);
    x.is_object = 1;
    x.model = x.size == 3 ? 2 : 1;
  }
  OperandDescriptor bit = selectBit(p, x, static_cast<std::uint32_t>(n.value) & 0x3F);
  const bool marked = entry.variable && (entry.variable->flags & kVolatileBit);
  if (marked) bit.flags |= 1u << kQualAShift;
  // The bit keeps naming its memory and the variable it lies in, which a later pass may
  // move into a register.
  entry.name_ref = x.name_ref || !x.variable ? x.name_ref : &x.variable->name;
  entry.var_number = x.var_number;
  finish(p, entry, bit);
}

void select_bit_operation(Pass2& p, bool in_place) {
  BitLine l = bitLine(p);
  OperandDescriptor& entry = *l.entry;
  const unsigned op = entry.disp2;
  if (in_place) {
    if (op == TO_ShiftLeft || op == TO_ShiftRight) shiftInPlace(p, l.a, source_operand_b(p));
    else operateInPlace(p, op, l.a, l.b);
    return finish(p, entry, source_operand_a(p));
  }
  const OperandDescriptor r = resultRegister(p, entry);
  switch (op) {
    case TO_Multiply: multiply(p, l.a, l.b, r); break;
    case TO_ShiftLeft: case TO_ShiftRight: shiftValue(p, l.a, source_operand_b(p), r); break;
    case TO_Add: case TO_Subtract: case TO_And: case TO_Or: case TO_Xor: operateValue(p, op, l.a, l.b, r); break;
    default: not_selected(p);
  }
  finish(p, entry, bitOfByte(r, 0));
}

void select_bit_division(Pass2& p, bool remainder) {
  BitLine l = bitLine(p);
  OperandDescriptor& entry = *l.entry;
  const bool by_zero = isConstant(l.b) && !constantBit(l.b);
  if (by_zero) warnAtStatement(p, remainder ? W5007 : W5006);
  const OperandDescriptor r = resultRegister(p, entry);
  // A bit divided by 1 is itself, and nothing is left over.
  if (remainder) {
    emitWith(p, IO_Mov, r, 0);
    return finish(p, entry, r);
  }
  extractBit(p, l.a, r);
  finish(p, entry, bitOfByte(r, 0));
}

void select_bit_relation(Pass2& p) {
  BitLine l = bitLine(p);
  OperandDescriptor& entry = *l.entry;
  const OperandDescriptor r = resultRegister(p, entry);
  relationOfBits(p, relationOf(p, entry.disp2), l.a, l.b, r);
  finish(p, entry, bitOfByte(r, 0));
}

// The bits tested once each; the flags of the last test are the result's complement, so
// the copy of psw is turned round.
void select_bit_logical(Pass2& p, bool in_place) {
  BitLine l = bitLine(p);
  OperandDescriptor& entry = *l.entry;
  if (!isBitClass(entry)) not_selected(p);  // of bytes, words and longs
  const bool is_and = entry.disp2 == TO_LogicalAnd;
  const OperandDescriptor r = in_place ? byteTemporary(p, l.a) : resultRegister(p, entry);
  bitInstruction(p, IO_Tb, l.a, false);
  const char* const* done = branchAhead(p, is_and ? IO_Beq : IO_Bne);
  bitInstruction(p, IO_Tb, l.b, false);
  define_label(p, done);
  emit_instruction(p, IO_Mov, r, p.descriptors.psw);
  emitWith(p, IO_Srl, r, 6);
  emitWith(p, IO_Xor, r, 1);
  if (!in_place) return finish(p, entry, bitOfByte(r, 0));
  const OperandDescriptor left = source_operand_a(p);
  select_bit_move(p, asBit(p, left), bitOfByte(r, 0));
  finish(p, entry, left);
}

void select_bit_comparison(Pass2& p, const OperandDescriptor& a_in, const OperandDescriptor& b_in, unsigned condition,
                           const char* const* label) {
  const OperandDescriptor a = asBit(p, a_in), b = asBit(p, b_in);
  if (isConstant(b)) {
    const int c = constantBit(b);
    const bool when0 = conditionHolds(condition, 0, c), when1 = conditionHolds(condition, 1, c);
    if (when0 && when1) return emit_branch_instruction(p, IO_Bal, label);
    if (!when0 && !when1) return;
    bitInstruction(p, IO_Tb, a, false);
    return emit_branch_instruction(p, when1 ? IO_Bne : IO_Beq, label);
  }
  const OperandDescriptor x = byteTemporary(p, a), y = byteTemporary(p, b);
  extractBit(p, a, x);
  extractBit(p, b, y);
  emit_instruction(p, IO_Cmp, x, y);
  emit_branch(p, condition, label);
}

void select_bit_unary(Pass2& p, unsigned index, unsigned count, OperandDescriptor& entry, const OperandDescriptor& x_in) {
  const OperandDescriptor x = asBit(p, x_in);
  // A negation of a bit is the bit: only complements and logical nots count, by parity.
  const bool complement = index != 2 && (count & 1);
  const OperandDescriptor r = resultRegister(p, entry);
  if (isConstant(x)) {
    emitWith(p, IO_Mov, r, constantBit(x) != complement);
  } else if (index == 1) {
    compareResult(p, complement, x, r);
  } else {
    const OperandDescriptor result = bitOfByte(r, 0);
    emitOn(p, IO_Rb, result);
    bitInstruction(p, IO_Tb, x, false);
    const char* const* done = branchAhead(p, complement ? IO_Bne : IO_Beq);
    emitOn(p, IO_Sb, result);
    define_label(p, done);
  }
  set_result_operand(entry, bitOfByte(r, 0));
}

void select_bit_in_place_unary(Pass2& p, OperandDescriptor& entry, const OperandDescriptor& x_in) {
  const OperandDescriptor x = asBit(p, x_in);
  if (entry.disp2 == TO_Complement) {
    if (reachedDirectly(x) && !isVolatile(x)) {
      // The byte copied, the bit reset, and set again when the copy's bit was 0.
      const OperandDescriptor copy = loaded(p, kByteTemporary, byteOf(x));
      emitOn(p, IO_Rb, x);
      emitOn(p, IO_Tb, bitOfByte(copy, bitNumber(x)));
      const char* const* done = branchAhead(p, IO_Bne);
      emitOn(p, IO_Sb, x);
      define_label(p, done);
    } else {
      complementInPlace(p, x);
    }
  }
  set_result_operand(entry, x_in);
}

bool select_bit_conversion(Pass2& p, OperandDescriptor& op, const OperandDescriptor& src) {
  const bool to_bit = isBitClass(op), from_bit = is_bit_value(src);
  if (!to_bit && !from_bit) return false;
  const std::uint32_t target = op.variable ? op.variable->flags & kClassMask : 0;
  const std::uint32_t source = src.variable ? src.variable->flags & kClassMask : 0;
  if (to_bit && from_bit) {
    const OperandDescriptor r = resultRegister(p, op);
    copyBit(p, false, asBit(p, src), bitOfByte(r, 0));
    set_result_operand(op, bitOfByte(r, 0));
  } else if (to_bit) {
    if (source == OC_Float || source == OC_Double) floatingToBit(p, op, src, source == OC_Double);
    else integerToBit(p, op, src);
  } else if (target == OC_Float || target == OC_Double) {
    bitToFloating(p, op, asBit(p, src), target == OC_Double);
  } else {
    bitToInteger(p, op, asBit(p, src));
  }
  op.is_object = 1;
  return true;
}

bool store_integer_bit(Pass2& p, const OperandDescriptor& dst, const OperandDescriptor& src) {
  if (kind_of(dst) != OK_Bit) return false;
  if (isConstant(src)) {
    bitInstruction(p, constantBit(src) ? IO_Sb : IO_Rb, dst, true);
    return true;
  }
  // The destination's byte is taken once; and r, #1 leaves Z for the branch.
  const bool direct = reachedDirectly(dst);
  OperandDescriptor target = dst, t;
  if (!direct) {
    t = loaded(p, kByteTemporary, byteOf(dst));
    target = bitOfByte(t, bitNumber(dst));
  }
  OperandDescriptor r = byteTemporary(p, src);
  const bool once = isVolatile(dst);
  if (!once) emitOn(p, IO_Rb, target);
  load_part(p, r, src, PI_Byte0);
  emitWith(p, IO_And, r, 1);
  const char* const* zero = branchAhead(p, IO_Beq);
  emitOn(p, IO_Sb, target);
  if (once) {
    const char* const* done = branchAhead(p, IO_Bal);
    define_label(p, zero);
    emitOn(p, IO_Rb, target);
    define_label(p, done);
  } else {
    define_label(p, zero);
  }
  if (!direct) store_operand(p, byteOf(dst), t);
  return true;
}

void select_bit_move(Pass2& p, const OperandDescriptor& dst_in, const OperandDescriptor& src_in) {
  const OperandDescriptor src = asBit(p, src_in);
  if (isReturnValue(p, dst_in)) {
    // The return value travels in its registers as 0 or 1.
    const unsigned size = integerWidth(dst_in.size);
    OperandDescriptor r = temporary(p, size == 4 ? kLongTemporary : size == 2 ? kWordTemporary : kByteTemporary, dst_in);
    r.size = static_cast<std::uint16_t>(size);
    widenBit(p, src, r);
    return move_to_result_registers(p, r, static_cast<std::uint16_t>(size));
  }
  const OperandDescriptor dst = asBit(p, dst_in);
  if (sameBit(dst, src)) return;
  if (isConstant(src)) return bitInstruction(p, constantBit(src) ? IO_Sb : IO_Rb, dst, true);
  moveBit(p, dst, src);
}

}  // namespace yorva
