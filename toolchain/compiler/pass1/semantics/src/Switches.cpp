/*
 * Compiles a switch by putting its dispatch after the body, once all the cases are known.
 * switch_expression jumps ahead to the dispatch label, the case and default actions collect labels
 * and blocks in the switch's row, and end_switch writes the comparisons and joins every way out in
 * the exit block. Dense sets of cases are also recorded as a jump table, while others may be
 * compared at a narrower width. The row's three labels are, in order, the dispatch, the end and
 * the default.
 */
#include "Switches.h"

#include <algorithm>

#include "Assignment.h"
#include "Conditions.h"
#include "Diag.h"
#include "Flow.h"
#include "Identifiers.h"
#include "OperatorNodes.h"
#include "Options.h"
#include "Parser.h"
#include "ObjectOperators.h"
#include "Pass1.h"
#include "SemanticStack.h"
#include "Semantics.h"
#include "Statements.h"
#include "UseBeforeAssignment.h"

namespace yelta {

namespace {

constexpr std::uint8_t kIntToUnsignedChar = 47, kLongToUnsignedChar = 48, kLongToUnsignedInt = 51;
constexpr std::size_t kTableCases = 6;

FlowState& flow(Pass1& p) { return p.semantics.flow; }
std::uint16_t label(const StatementContext& c, int k) { return static_cast<std::uint16_t>(c.label_base + k); }

bool isConversion(std::uint8_t op) {
  return op == OP_CharToInt || op == OP_UnsignedCharToInt || op == OP_BitToInt || op == OP_IntToLong || op == OP_UnsignedToLong;
}

// A variable, a constant, or one converted.
bool directValue(const OperandNode* n) {
  // Looks through one conversion and requires a single value record. Such a node can be read again
  // by each comparison without a temporary.
  if (n->node_class == NC_Operator && isConversion(n->op) && n->left) n = n->left;
  return (n->node_class == NC_Variable || n->node_class == NC_Constant) && !n->value->next;
}

bool zeroOrOne(const SemanticEntry& e) {
  std::int32_t v = 0;
  return entry_integral_constant(e, v) && (v == 0 || v == 1);
}

// The range test relies on the operator codes from OP_Less to OP_LogicalOr being contiguous.
bool relationalOrLogical(const OperandNode* n) {
  return n && n->node_class == NC_Operator && n->op >= OP_Less && n->op <= OP_LogicalOr;
}

// Any other value is computed once into a temporary variable of its own type. It is an
// "@T" name, as every variable the first pass makes: the second pass gives those a frame
// slot or a register, where a "$T" name would be taken for an external symbol.
OperandNode* storedValue(Pass1& p, const SemanticEntry& value) {
  // The temporary keeps the value's type but drops flags that describe the expression, among them
  // const and the error mark, since it is a fresh variable that must accept a store.
  SemanticEntry target = value;
  target.name = new_temporary_name(p);
  target.symbol = nullptr;
  target.lvalue = 1;
  target.flags &= ~(EF_Error | EF_Const | EF_Volatile | EF_SideEffect | EF_ValueUsed | EF_ReadOnly);
  find_variable_node(p, target);
  target.node = p.semantics.current_node;
  target.value = p.semantics.current_value;
  target.value->variable = variable_number(p, target.name, entry_size(p, target), VT_Temporary);
  push_operand(p, target);
  push_operand(p, value);
  build_assignment(p);
  pop_operand(p);
  return target.node;
}

// value converted by a conversion operator to the base type.
OperandNode* converted(Pass1& p, OperandNode* value, std::uint8_t op, std::uint8_t base, std::uint16_t size) {
  OperandNode* n = new_operator_node(p, op, value, nullptr);
  n->value->flags = (n->value->flags & ~(VF_BaseMask | VF_Unsigned)) | base | VF_Unsigned;
  n->value->size = size;
  n->value->type = nullptr;
  n->value->type_length = 0;
  return n;
}

void appendCompareJump(Pass1& p, OperandNode* left, std::uint32_t number, std::uint8_t branch, std::uint8_t code,
                       std::uint16_t target) {
  append_tree(p, new_operator_node(p, branch, left, constant_like(p, left, number)));
  append_jump(p, code, target);
}

// Leaves the switch for the default (or the end) when the value shifted right by `shift`
// is not 0.
void guard(Pass1& p, StatementContext& c, OperandNode* value, unsigned shift, std::uint8_t op, std::uint8_t base,
           std::uint16_t size, std::vector<std::uint16_t>& toEnd) {
  // For a shift of 8, the value 0x0141 gives 1 and leaves the switch, while 0x0041 gives 0 and
  // goes on to the comparisons.
  OperandNode* shifted = new_operator_node(p, OP_ShiftRight, value, constant_like(p, value, shift));
  OperandNode* narrow = converted(p, shifted, op, base, size);
  const bool hasDefault = c.else_or_default != 0;
  appendCompareJump(p, narrow, 0, 38, 8, hasDefault ? label(c, 2) : label(c, 1));
  if (hasDefault) add_flow_edge(p, c.else_or_default, current_block(p));
  else toEnd.push_back(current_block(p));
  start_block_after(p);
}

// Case values are unsigned 32-bit numbers, so -1 counts as 4294967295 and fails any of the ranges
// used here. With no cases at all the answer is true.
bool allWithin(const StatementContext& c, std::int64_t low, std::int64_t high) {
  return std::all_of(c.cases.begin(), c.cases.end(), [&](const CaseRecord& r) {
    return static_cast<std::int64_t>(r.value) >= low && static_cast<std::int64_t>(r.value) <= high;
  });
}

// The value the compare chain reads, after the guards its width allows.
OperandNode* narrowedValue(Pass1& p, StatementContext& c, std::vector<std::uint16_t>& toEnd) {
  // Chooses the narrowest type that holds every case. An int switch with cases 1 and 200 is
  // compared as a byte, but only after a guard on the high byte: without it the value 0x0101 would
  // match case 1. A long with cases up to 300 gets one guard and is compared as an unsigned int;
  // with cases up to 255 it gets two and is compared as a byte.
  OperandNode* v = c.value;
  const std::uint8_t base = value_base(*v->value);
  const bool promotion = v->node_class == NC_Operator && (v->op == OP_CharToInt || v->op == OP_UnsignedCharToInt);
  if (promotion && v->left->node_class == NC_Variable) {
    // Read as unsigned, a negative case keeps a char switch at int width: slower, never wrong.
    return allWithin(c, 0, v->op == OP_CharToInt ? 127 : 255) ? v->left : v;
  }
  if ((base == BT_Int || base == BT_UnsignedInt) && allWithin(c, 0, 255)) {
    guard(p, c, v, 8, kIntToUnsignedChar, BT_UnsignedChar, 1, toEnd);
    return converted(p, v, kIntToUnsignedChar, BT_UnsignedChar, 1);
  }
  if ((base == BT_Long || base == BT_UnsignedLong) && allWithin(c, 0, 65535)) {
    guard(p, c, v, 16, kLongToUnsignedInt, BT_UnsignedInt, 2, toEnd);
    if (!allWithin(c, 0, 255)) return converted(p, v, kLongToUnsignedInt, BT_UnsignedInt, 2);
    guard(p, c, v, 8, kLongToUnsignedChar, BT_UnsignedChar, 1, toEnd);
    return converted(p, v, kLongToUnsignedChar, BT_UnsignedChar, 1);
  }
  return v;
}

// Records a jump table if the value is of a char or int type, there are at least 6 cases and they
// lie close together. Six cases spread over 0 to 23 give 23 / 6 = 3 and qualify; over 0 to 24 they
// give 4 and do not.
bool tableDispatch(Pass1& p, const StatementContext& c) {
  const std::uint8_t base = value_base(*c.value->value);
  if (base < BT_Char || base > BT_UnsignedInt || c.cases.size() < kTableCases) return false;
  std::int32_t low = static_cast<std::int32_t>(c.cases.front().value), high = low;
  for (const CaseRecord& r : c.cases) {
    low = std::min(low, static_cast<std::int32_t>(r.value));
    high = std::max(high, static_cast<std::int32_t>(r.value));
  }
  const auto spread = static_cast<std::uint16_t>(high - low);
  if (spread / c.cases.size() >= 4) return false;
  JumpTable t;
  t.block = current_block(p);
  t.entries = static_cast<std::uint16_t>(c.cases.size() + (c.else_or_default ? 1 : 0));
  t.end_label = label(c, 1);
  t.default_label = c.else_or_default ? label(c, 2) : 0;
  t.high = high;
  t.low = low;
  for (const CaseRecord& r : c.cases) {
    t.targets.push_back(r.label);
    t.blocks.push_back(r.block);
  }
  // targets and blocks run in parallel, and the default, if present, is their last entry, which is
  // why entries counts one more.
  if (t.default_label) {
    t.targets.push_back(t.default_label);
    t.blocks.push_back(c.else_or_default);
  }
  flow(p).tables.push_back(t);
  return true;
}

}  // namespace

void switch_expression(Pass1& p) {
  check_use_before_assignment(p, 1);
  settle_pending_increments(p);
  SemanticEntry& e = top_operand(p);
  const bool erroneous = (e.flags & EF_Error) || !e.node;
  // A type with descriptor bytes, such as a pointer, or a base from float upwards is reported and
  // then treated as int, so the rest of the switch still compiles.
  const bool integral = erroneous || !(e.descriptor_length || entry_base(e) >= BT_Float);
  if (!integral) {
    report_error(p, E6008);
    set_entry_base(e, BT_Int);
  }
  if (!erroneous && integral && (relationalOrLogical(e.node) || (!e.symbol && zeroOrOne(e)))) report_warning(p, W5016);
  if (!erroneous && is_logical_value(e.node)) logical_value(p);
  // An unsigned field's value compares as the unsigned word it is: its promotion to int
  // would give every case the same outcome.
  if (!erroneous && !is_narrow_unsigned_field(top_operand(p))) promote_operand(p, top_operand(p));
  reserve_labels(p, 2);
  const SemanticEntry value = pop_operand(p);
  StatementContext& c = push_context(p, SK_Switch, 3);
  p.semantics.inlines.has_switch = true;
  // An erroneous expression leaves the value null, which tells end_switch to skip the dispatch.
  if (!erroneous) c.value = directValue(value.node) ? value.node : storedValue(p, value);
  append_jump(p, CC_Jump, c.label_base);
  // For a switch this field holds the block that jumps to the dispatch, so that end_switch can
  // link the two. It is no target for continue, whose search passes over switches.
  c.continue_block = current_block(p);
  start_block(p);
}

void case_label(Pass1& p) {
  // Popped before the search for the switch, so the stack stays balanced even when the label
  // stands outside one and gets E6006.
  const SemanticEntry e = pop_operand(p);
  StatementContext* c = find_context(p, SK_If, SK_While);
  if (!c) return report_error(p, E6006);
  std::int32_t v = 0;
  const bool constant = entry_integral_constant(e, v);
  auto value = static_cast<std::uint32_t>(constant ? e.value->word[0] : 0);
  const std::uint8_t switchBase = c->value ? value_base(*c->value->value) : std::uint8_t{BT_Int};
  const bool longCase = entry_base(e) == BT_Long || entry_base(e) == BT_UnsignedLong;
  const bool keeps = !option_given(p, O_Za) && value == 0xFFFF8000u;
  // A long case in a char or int switch is cut to 16 bits with a warning: 70000L is 0x11170 and
  // becomes 0x1170, or 4464. The value 0xFFFF8000 is left whole unless /Za is given.
  if (constant && switchBase >= BT_Char && switchBase <= BT_UnsignedInt && longCase && value > 0xFFFF && !keeps) {
    report_warning(p, W5005);
    value &= 0xFFFF;
  }
  const std::uint16_t previous = current_block(p);
  start_block(p);
  // The edge from the preceding block lets the statements of one case fall through into the next.
  add_flow_edge(p, current_block(p), previous);
  const std::uint16_t l = new_label(p);
  place_label(p, l);
  // The cases stay sorted by unsigned value, which this search needs in order to find duplicates
  // and the place to insert.
  auto at = std::lower_bound(c->cases.begin(), c->cases.end(), value,
                             [](const CaseRecord& r, std::uint32_t x) { return r.value < x; });
  if (at != c->cases.end() && at->value == value) {
    if (!(e.flags & EF_Error)) report_error(p, E6003, {static_cast<std::int16_t>(value)});
    return;
  }
  c->cases.insert(at, CaseRecord{value, l, current_block(p)});
}

void default_label(Pass1& p) {
  StatementContext* c = find_context(p, SK_If, SK_While);
  if (!c) return report_error(p, E6007);
  if (c->else_or_default) report_error(p, E6004);
  start_block_after(p);
  // A second default is reported, but the first keeps its block as the target of the dispatch.
  if (!c->else_or_default) c->else_or_default = current_block(p);
  place_label(p, label(*c, 2));
}

void end_switch(Pass1& p) {
  StatementContext& c = flow(p).contexts.back();
  // The last case leaves for the end label, or it would run into the dispatch that is laid out
  // after it.
  append_jump(p, CC_Jump, label(c, 1));
  const std::uint16_t lastCase = current_block(p);
  start_block(p);
  add_flow_edge(p, current_block(p), c.continue_block);
  place_label(p, c.label_base);
  std::vector<std::uint16_t> toEnd;
  if (c.value) {
    // The table is tried before narrowing because narrowedValue appends guards to the current
    // block; with a table the value is compared at its full width.
    const bool table = tableDispatch(p, c);
    // The comparisons are written even when a table was recorded. They then share the table's
    // block, with no closing jump to the default; under /Od each gets its own block as in a plain
    // chain.
    const bool oneBlock = table && !option_given(p, O_Od);
    OperandNode* value = table ? c.value : narrowedValue(p, c, toEnd);
    for (const CaseRecord& r : c.cases) {
      appendCompareJump(p, value, r.value, 37, 9, r.label);
      add_flow_edge(p, r.block, current_block(p));
      if (!oneBlock) start_block_after(p);
    }
    if (!c.else_or_default) report_warning_at_saved_line(p, W6000, last_shifted(p).line);
    else if (!oneBlock) append_jump(p, CC_Jump, label(c, 2));
    if (c.else_or_default) add_flow_edge(p, c.else_or_default, current_block(p));
  }
  // Read before the exit block is entered, since entering changes the current block. Without a
  // default, a value matching no case goes from here to the exit.
  const std::uint16_t dispatchEnd = current_block(p);
  // Reuses the block that a break has already made, so its edges and those added below meet in one
  // place.
  const std::uint16_t exit = exit_block_of(p, c);
  enter_block(p, exit);
  lay_out_block(p, exit);
  add_flow_edge(p, exit, lastCase);
  for (std::uint16_t b : toEnd) add_flow_edge(p, exit, b);
  if (!c.else_or_default) add_flow_edge(p, exit, dispatchEnd);
  place_label(p, label(c, 1));
  pop_context(p);
}

}  // namespace yelta
