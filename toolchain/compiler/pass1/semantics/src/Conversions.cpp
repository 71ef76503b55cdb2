/*
 * Changes semantic stack entries to another base type by picking an operator code for the pair of
 * types and applying it with convert_by, or by retyping the entry where no operator is needed.
 * Assigned, passed and returned values go through convert_value, casts to a narrower type through
 * narrow_conversion, and shift counts through int_width_conversion followed by apply_conversion.
 * An operator code of 0 means that the pair has no operator. The functions that work on two
 * entries read the target type from the one below the top and leave it there.
 */
#include "Conversions.h"

#include "ConstantChecks.h"
#include "Diag.h"
#include "OperatorNodes.h"
#include "Pass1.h"
#include "SemanticStack.h"

namespace yelta {

namespace {

// The value conversion from the row's rank to the column's (ranks: base type minus 3:
// int, unsigned int, far address, long, unsigned long, bit, float, double).
constexpr std::uint8_t kValueConversion[8][8] = {
    {0, 0, 76, 42, 42, 0, 43, 44},  {0, 0, 75, 25, 25, 0, 26, 27}, {78, 78, 0, 0, 0, 0, 0, 0},
    {51, 51, 0, 0, 0, 0, 45, 46},   {51, 51, 0, 0, 0, 0, 28, 29},  {0, 0, 0, 0, 0, 0, 0, 0},
    {52, 52, 0, 54, 54, 0, 0, 30},  {53, 53, 0, 55, 55, 0, 56, 0},
};

// Levels of the narrowing of casts: void 0, chars 1, ints 2, far address 3, longs 4,
// bit 5, float 6, double 7, structures 0.
constexpr std::uint8_t kLevel[13] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 6, 7, 0, 0};

// The narrowing conversion by source level (rows) and target level (columns).
constexpr std::uint8_t kNarrowing[8][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},    {0, 0, 0, 0, 0, 61, 0, 0},  {0, 47, 0, 0, 0, 62, 0, 0},
    {0, 77, 78, 0, 0, 0, 0, 0},  {0, 48, 51, 80, 0, 63, 0, 0}, {0, 64, 65, 0, 66, 0, 0, 0},
    {0, 49, 52, 0, 54, 68, 0, 0}, {0, 50, 53, 0, 55, 70, 56, 0},
};

// A result of 0 marks a source that is already a char of either signedness, which the caller only
// retypes.
std::uint8_t narrowingToChar(std::uint8_t source) {
  switch (source) {
    case BT_Long: case BT_UnsignedLong: return 48;
    case BT_Bit: return 64;
    case BT_Float: return 49;
    case BT_Double: return 50;
    case BT_Char: case BT_UnsignedChar: return 0;
    default: return 47;
  }
}

bool isConstantNode(const SemanticEntry& e) { return e.node && e.node->node_class == NC_Constant && e.node->op == 0; }

}  // namespace

void convert_value(Pass1& p, SemanticEntry& e, std::uint8_t target) {
  const std::uint8_t from = entry_base(e);
  if (target == BT_Char || target == BT_UnsignedChar) {
    if (const std::uint8_t op = narrowingToChar(from)) {
      convert_by(p, e, op, target);
    } else {
      set_entry_base(e, target);
      retype_operand(p, e);
    }
    e.value->flags &= ~VF_Lvalue;
    return;
  }
  // An unsigned field converts from the unsigned value it holds: no promotion first.
  if (!is_narrow_unsigned_field(e)) promote_operand(p, e);
  // Base types 3 to 10 index the table, and others get 0. For example, int (3) to long (6) reads
  // row 0, column 3, which gives 42; double (10) to float (9) reads row 7, column 6, which gives
  // 56.
  const int fr = entry_base(e) - 3, tr = target - 3;
  std::uint8_t op = fr >= 0 && fr < 8 && tr >= 0 && tr < 8 ? kValueConversion[fr][tr] : 0;
  // A long stored as a far address keeps its low 24 bits.
  if (target == BT_FarAddress && (entry_base(e) == BT_Long || entry_base(e) == BT_UnsignedLong)) op = 80;
  if (op) return convert_by(p, e, op, target);
  // The bit column of the table is all zeros, so a bit target ends here with the entry's type
  // unchanged.
  if (target != BT_Bit) convert_operand(p, e, target);
}

void narrow_conversion(Pass1& p) {
  SemanticEntry& value = operand_at(p, 0);
  const SemanticEntry& target = operand_at(p, 1);
  const std::uint8_t tb = entry_base(target), vb = entry_base(value);
  const std::uint8_t tl = kLevel[tb < 13 ? tb : 0], vl = kLevel[vb < 13 ? vb : 0];
  // Bit ranks above long in kLevel but must still be reachable from every lower level, so it is
  // exempt from the test for a wider target.
  if (vl == 0 || (tl > vl && tb != BT_Bit)) return;
  const std::uint32_t keep = target.flags & EF_Unsigned;
  // Types of one level, such as int and unsigned int, differ only in signedness and need no
  // operator.
  if (tl == vl) {
    if (tb != vb) {
      set_entry_base(value, tb);
      value.flags = (value.flags & ~EF_Unsigned) | keep;
      retype_operand(p, value);
    }
    return;
  }
  if (const std::uint8_t op = kNarrowing[vl][tl]) convert_by(p, value, op, tb);
  else set_entry_base(value, tb);
  value.flags = (value.flags & ~EF_Unsigned) | keep;
  // A node with more than one use keeps its own signedness, because its other users read the same
  // flags; only the entry changes then.
  if (value.value && value.node->uses < 2)
    value.value->flags = (value.value->flags & ~VF_Unsigned) | (keep ? VF_Unsigned : 0u);
}

// The codes agree with kValueConversion: 51 cuts a long, 25 widens an unsigned int, and 42 widens
// any other source that is not a long.
std::uint8_t int_width_conversion(std::uint8_t target, std::uint8_t source) {
  const bool targetLong = target == BT_Long || target == BT_UnsignedLong;
  const bool sourceLong = source == BT_Long || source == BT_UnsignedLong;
  if (!targetLong && sourceLong) return 51;
  if (targetLong && !sourceLong) return source == BT_UnsignedInt ? 25 : 42;
  return 0;
}

void apply_conversion(Pass1& p, std::uint8_t op) {
  if (!op) return;
  SemanticEntry& e = operand_at(p, 0);
  const SemanticEntry& like = operand_at(p, 1);
  convert_by(p, e, op, entry_base(like));
  e.flags = (e.flags & ~EF_Unsigned) | (like.flags & EF_Unsigned);
  if (e.node->uses < 2) e.value->flags = (e.value->flags & ~VF_Unsigned) | ((like.flags & EF_Unsigned) ? VF_Unsigned : 0u);
}

// At most one warning is given per call. A constant is reported here only when a floating value
// goes to an integer type; its range is tested separately in convert_for_passing.
void check_conversion_loss(Pass1& p, const SemanticEntry& e, std::uint8_t target) {
  const std::uint8_t s = entry_base(e);
  const bool fromFloating = s == BT_Float || s == BT_Double;
  if (isConstantNode(e)) {
    if (target < BT_Bit && fromFloating) report_warning(p, W5022);
    return;
  }
  const bool integral = s >= BT_Int && s <= BT_UnsignedLong;
  const bool fromLong = s == BT_Long || s == BT_UnsignedLong;
  if ((target < BT_Int && integral) || ((target == BT_Int || target == BT_UnsignedInt) && fromLong)) report_warning(p, W5023);
  else if (target == BT_Float && s == BT_Double) report_warning(p, W5024);
  else if (target < BT_Bit && fromFloating) report_warning(p, W5022);
}

void convert_for_passing(Pass1& p, std::uint8_t target, bool is_return) {
  SemanticEntry& e = top_operand(p);
  // Both checks must run before convert_value, which replaces the source type they judge by.
  check_conversion_loss(p, e, target);
  if (constant_out_of_range(p, target, false, 0)) report_warning(p, W5021, {is_return ? "return" : "argument"});
  convert_value(p, e, target);
  if (target == BT_Char || target == BT_UnsignedChar) e.value->size = 1;
}

}  // namespace yelta
