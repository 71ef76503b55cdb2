#include "SelectionShifts.h"

#include "ConstantFolding.h"

#include "Operations.h"
#include "Options.h"
#include "Pass2.h"
#include "SelectionActions.h"
#include "SelectionParts.h"
#include "SelectionTokens.h"

namespace yorva {

namespace {

// The register parts of a value's bytes, lowest first, by its width.
struct Shape {
  unsigned bytes;
  std::uint16_t parts[4];
};
constexpr Shape kByteShape{1, {PI_Whole}}, kWordShape{2, {PI_LowWord, PI_HighWord}},
    kLongShape{4, {PI_Byte0, PI_Byte1, PI_Byte2, PI_Byte3}};

struct Shift {
  unsigned insn;  // IO_Sll, IO_Srl or IO_Sra
  const Shape& shape;
  OperandDescriptor r;  // the result's register
  OperandDescriptor a;  // the value shifted
  OperandDescriptor count;
};

bool isLeft(const Shift& s) { return s.insn == IO_Sll; }

void onPart(Pass2& p, unsigned insn, const Shift& s, unsigned byte, const OperandDescriptor& c) {
  emit_on_parts(p, insn, s.r, s.shape.parts[byte], c, c.part);
}

// Bytes first..last of r shifted by c, chained in the order of the direction.
void chain(Pass2& p, const Shift& s, unsigned first, unsigned last, const OperandDescriptor& c) {
  if (isLeft(s)) {
    for (unsigned b = last; b > first; --b) onPart(p, IO_Sllc, s, b, c);
    return onPart(p, IO_Sll, s, first, c);
  }
  for (unsigned b = first; b < last; ++b) onPart(p, IO_Srlc, s, b, c);
  onPart(p, s.insn, s, last, c);
}

void setByte(Pass2& p, const Shift& s, unsigned byte, std::int32_t v) {
  emit_on_parts(p, IO_Mov, s.r, s.shape.parts[byte], immediate_operand(p, v), 0);
}

void loadByte(Pass2& p, const Shift& s, unsigned byte, unsigned from) {
  OperandDescriptor r = s.r;
  r.part = s.shape.parts[byte];
  load_part(p, r, s.a, PI_Byte0 + from);
}

// A long's words exchanged by a shift of 16: one word moves, the other is 0.
void moveWord(Pass2& p, const Shift& s, std::uint16_t to, std::uint16_t from) {
  OperandDescriptor r = s.r;
  r.part = to;
  load_part(p, r, s.a, from);
}

bool sameRegister(const OperandDescriptor& a, const OperandDescriptor& b) {
  return kind_of(a) == OK_Register && kind_of(b) == OK_Register && a.reg == b.reg;
}

void loadWhole(Pass2& p, const Shift& s) {
  if (sameRegister(s.r, s.a)) return;
  OperandDescriptor r = s.r;
  if (s.shape.bytes == 1) return load_part(p, r, s.a, PI_Byte0);
  if (s.shape.bytes == 2) return load_part(p, r, s.a, PI_LowWord);
  for (std::uint16_t n : {PI_LowWord, PI_HighWord}) {
    r.part = n;
    load_part(p, r, s.a, n);
  }
}

// The bytes above `top` take the sign of byte `top`: "extbw" when top starts a word.
void fillWithSign(Pass2& p, const Shift& s, unsigned top) {
  unsigned next = top + 1;
  if (top % 2 == 0) {
    emit_on_parts(p, IO_Extbw, s.r, s.shape.parts[top + 1], s.r, s.shape.parts[top]);
  } else {
    emit_on_parts(p, IO_Mov, s.r, s.shape.parts[next], s.r, s.shape.parts[top]);
    emit_on_parts(p, IO_Sra, s.r, s.shape.parts[next], immediate_operand(p, 7), 0);
  }
  for (unsigned b = next + 1; b < s.shape.bytes; ++b)
    emit_on_parts(p, IO_Mov, s.r, s.shape.parts[b], s.r, s.shape.parts[next]);
}

// Whole bytes move by n / 8, the rest shifts over the bytes that keep data.
void constantShift(Pass2& p, const Shift& s, unsigned n) {
  const unsigned width = 8 * s.shape.bytes;
  if (n == 0) return loadWhole(p, s);
  if (n >= width) {
    if (s.insn != IO_Sra) {
      if (s.a.flags & kQualMask) loadWhole(p, s);  // a volatile value is still read
      for (unsigned b = 0; b < s.shape.bytes; ++b) setByte(p, s, b, 0);
      return;
    }
    n = width - 1;  // every bit the sign
  }
  const unsigned q = n / 8, m = n % 8, keep = s.shape.bytes - q;
  const OperandDescriptor c = immediate_operand(p, static_cast<std::int32_t>(m));
  if (q == 0) {
    loadWhole(p, s);
    return chain(p, s, 0, s.shape.bytes - 1, c);
  }
  const bool by_word = s.shape.bytes == 4 && q == 2;
  if (isLeft(s)) {
    if (by_word) moveWord(p, s, PI_HighWord, PI_LowWord);
    else
      for (unsigned b = s.shape.bytes; b-- > q;) loadByte(p, s, b, b - q);
    if (m) chain(p, s, q, s.shape.bytes - 1, c);
    for (unsigned b = 0; b < q; ++b) setByte(p, s, b, 0);
    return;
  }
  if (by_word) moveWord(p, s, PI_LowWord, PI_HighWord);
  else
    for (unsigned b = 0; b < keep; ++b) loadByte(p, s, b, b + q);
  if (m) chain(p, s, 0, keep - 1, c);
  if (s.insn == IO_Sra) return fillWithSign(p, s, keep - 1);
  for (unsigned b = keep; b < s.shape.bytes; ++b) setByte(p, s, b, 0);
}

// A relation stays 0 or 1 when the rewrites before selection have made it a byte.
bool isTruthValue(const OperandTreeNode* n) {
  if (!n || !n->value) return false;
  return (n->value->flags & kClassMask) == OC_Bit || (n->kind == NK_Operator && is_relational_operator(n->op));
}

// A count known to lie in 0-7: a truth value (a relation, a logical not, a bit widened:
// 0 or 1), or the count of a mask below 8.
bool isSmallCount(const OperandDescriptor& count) {
  const OperandTreeNode* t = count.tree;
  if (!t || t->kind != NK_Operator) return false;
  if (isTruthValue(t) || (t->op == TO_Convert && isTruthValue(t->left))) return true;
  return t->op == TO_And && t->right && t->right->kind == NK_Constant && t->right->value && t->right->value->constant < 8;
}

void variableShift(Pass2& p, const Shift& s) {
  loadWhole(p, s);
  OperandDescriptor t = temporary(p, kByteTemporary, s.count);
  t.size = 1;
  load_part(p, t, s.count, PI_Byte0);
  const unsigned last = s.shape.bytes - 1;
  if (isSmallCount(s.count)) return chain(p, s, 0, last, t);
  const OperandDescriptor seven = immediate_operand(p, 7);
  if (option_given(p, O_Ot) && s.shape.bytes == 1) {
    const char* const* high = new_selection_label(p);
    const char* const* done = new_selection_label(p);
    emit_instruction(p, IO_Cmp, t, seven);
    emit_branch_instruction(p, IO_Bgt, high);
    chain(p, s, 0, last, t);
    emit_branch_instruction(p, IO_Bal, done);
    define_label(p, high);
    if (s.insn == IO_Sra) chain(p, s, 0, last, seven);
    else setByte(p, s, 0, 0);
    return define_label(p, done);
  }
  if (option_given(p, O_Ot)) {
    const char* const* step = new_selection_label(p);
    const char* const* rest = new_selection_label(p);
    define_label(p, step);
    emit_instruction(p, IO_Cmp, t, seven);
    emit_branch_instruction(p, IO_Ble, rest);
    chain(p, s, 0, last, seven);
    emit_instruction(p, IO_Add, t, immediate_operand(p, -7));
    emit_branch_instruction(p, IO_Bne, step);
    define_label(p, rest);
    return chain(p, s, 0, last, t);
  }
  // The count's load set Z: a zero count skips the loop.
  const char* const* loop = new_selection_label(p);
  const char* const* done = new_selection_label(p);
  emit_branch_instruction(p, IO_Beq, done);
  define_label(p, loop);
  chain(p, s, 0, last, immediate_operand(p, 1));
  emit_instruction(p, IO_Add, t, immediate_operand(p, -1));
  emit_branch_instruction(p, IO_Bne, loop);
  define_label(p, done);
}

const Shape& shapeOfSize(unsigned size) { return size == 1 ? kByteShape : size == 2 ? kWordShape : kLongShape; }

const Shape* shapeOf(const OperandDescriptor& op) {
  switch (op.variable ? op.variable->flags & kClassMask : 0) {
    case OC_SignedByte: case OC_UnsignedByte: return &kByteShape;
    case OC_SignedWord: case OC_UnsignedWord: return &kWordShape;
    case OC_SignedLong: case OC_UnsignedLong: return op.size == 4 ? &kLongShape : nullptr;
    default: return nullptr;  // bits
  }
}

std::uint16_t homeClass(const Shape& shape) {
  return shape.bytes == 1 ? kByteHome : shape.bytes == 2 ? kWordHome : kLongHome;
}
std::uint16_t temporaryClass(const Shape& shape) {
  return shape.bytes == 1 ? kByteTemporary : shape.bytes == 2 ? kWordTemporary : kLongTemporary;
}

}  // namespace

void shift_register(Pass2& p, unsigned insn, const OperandDescriptor& r, const OperandDescriptor& count) {
  const Shift s{insn, shapeOfSize(r.size), r, r, count};
  chain(p, s, 0, s.shape.bytes - 1, count);
}

void shift_by_constant(Pass2& p, unsigned insn, const OperandDescriptor& r, const OperandDescriptor& src, unsigned n) {
  const Shift s{insn, shapeOfSize(r.size), r, src, immediate_operand(p, static_cast<std::int32_t>(n))};
  constantShift(p, s, n);
}

bool is_shift_operator(unsigned op) { return op == TO_ShiftLeft || op == TO_ShiftRight; }

void select_shift(Pass2& p, bool in_place) {
  OperandDescriptor& op = value_entry(p, 2);
  const Shape* shape = shapeOf(op);
  if (!shape) not_selected(p);
  const bool is_unsigned = op.variable->flags & kUnsignedBit;
  const unsigned insn = op.disp2 == TO_ShiftLeft ? IO_Sll : is_unsigned ? IO_Srl : IO_Sra;
  const OperandDescriptor a = source_operand_a(p), b = source_operand_b(p);
  OperandDescriptor r = in_place ? temporary(p, temporaryClass(*shape), a) : home_register_operand(p, homeClass(*shape), op, 0);
  r.size = static_cast<std::uint16_t>(shape->bytes);
  Shift s{insn, *shape, r, a, b};
  const auto n = static_cast<std::uint32_t>(b.value);
  // An arithmetic shift of a long by 32 or more takes the counted form, the count loaded.
  if (is_plain_immediate(b) && !(insn == IO_Sra && shape->bytes == 4 && n >= 32)) constantShift(p, s, n);
  else variableShift(p, s);
  if (in_place) {
    if (shape->bytes < 4) store_operand(p, a, r);
    else
      for (std::uint16_t part : {PI_LowWord, PI_HighWord}) {
        r.part = part;
        store_part(p, a, r, part);
      }
    set_result_operand(op, a);
  } else {
    set_result_operand(op, r);
  }
  pop_values(p, 2);
}

}  // namespace yorva
