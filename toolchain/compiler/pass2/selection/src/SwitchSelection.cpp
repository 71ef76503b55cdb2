/*
 * Turns the compare chain of a switch into a range check and an indexed branch.
 * select_switch_if_any recognises the chain and finds the default's label, then emitDispatch
 * writes the code and queues the table's text in p.writer.switch_texts. The reasons to decline are
 * checked before anything is changed, so a result of 0 leaves the block ready for ordinary
 * selection. A nonzero result is the number of blocks in the chain that the dispatch replaces.
 */
#include "SwitchSelection.h"

#include <string>

#include "BlockAllocation.h"
#include "Diag.h"
#include "Labels.h"
#include "FlowGraph.h"
#include "FunctionSelection.h"
#include "Options.h"
#include "Pass2.h"
#include "SelectionActions.h"
#include "SelectionParts.h"
#include "SelectionTokens.h"
#include "Segments.h"

namespace yorva {

namespace {

bool isLabelDefinition(const OperandTreeNode* t) { return t && t->kind == NK_Control && t->op == CO_Label; }

// The first statement with a tree, from s on.
StatementItem* firstWithTree(StatementItem* s) {
  while (s && !s->tree) s = s->next;
  return s;
}

StatementItem* firstAfterLabels(StatementItem* s) {
  s = firstWithTree(s);
  while (s && isLabelDefinition(s->tree)) s = firstWithTree(s->next);
  return s;
}

// Records without cases are passed over; their count of 0 would also read as "no switch" in the
// final result.
const SwitchRecord* recordOfBlock(Pass2& p, std::uint16_t block) {
  for (const SwitchRecord& r : p.writer.function.switches.records)
    if (r.block == block && r.case_count) return &r;
  return nullptr;
}

// When generated is set, emitDispatch has to define the label itself; otherwise the name belongs
// to a label that exists elsewhere.
struct Default {
  const char* const* name = nullptr;
  bool generated = false;
};

// Both containers are deques, whose push_back leaves existing elements where they are. The
// character pointer and the returned address therefore stay valid as more names are added; a
// vector would move them.
const char* const* keptName(Pass2& p, const std::string& name) {
  SelectionState& s = p.selection;
  s.label_texts.push_back(name);
  s.label_names.push_back(s.label_texts.back().c_str());
  return &s.label_names.back();
}

// The code after the chain: a jump names the default (and goes: the table jumps straight
// to its target), a label is the default, other code gets a generated label.
Default defaultLabel(Pass2& p, std::uint16_t position) {
  // The search takes the first block from position on that still has a tree; the last block is the
  // fallback and is not examined in the loop.
  const std::uint16_t last = static_cast<std::uint16_t>(block_count(p) - 1);
  std::uint16_t b = p.tables.block_order.blocks[last];
  for (std::uint16_t i = position; i < last; ++i) {
    const std::uint16_t candidate = p.tables.block_order.blocks[i];
    if (firstWithTree(block_statements(p, candidate))) {
      b = candidate;
      break;
    }
  }
  Default d;
  StatementItem* first = firstWithTree(block_statements(p, b));
  if (first && first->tree->kind == NK_Control && (first->tree->op == CO_Label || first->tree->op == CO_Jump)) {
    if (!first->tree->label || !first->tree->label->name) internal_error_exit(p);
    d.name = keptName(p, first->tree->label->name);
    if (first->tree->op == CO_Jump) first->tree = nullptr;
    return d;
  }
  d.name = new_selection_label(p);
  d.generated = true;
  return d;
}

// A row names the case's label ("_$L" rows become "_$S", as case labels are written), or
// the default.
std::string tableText(Pass2& p, const SwitchRecord& r, const std::string& label, const Default& d) {
  const int segment = r.table_kind == 1 ? SK_Ntab : SK_Ftab;
  std::string text;
  // The segment directive is written only when the segment changes, so the queued texts depend on
  // being output in the order they were made.
  if (p.writer.table_segment != segment) {
    text += "\n\trseg " + SegmentName(p, segment) + "\n";
    p.writer.table_segment = segment;
    p.writer.segment_used[segment] = true;
  } else {
    text += "\n";
  }
  text += label + " :\n";
  std::size_t next = 0;
  // There is one row for each value from low to high, and gaps get the default. The cases must be
  // in ascending order, since next only moves forward: cases 1, 2 and 4 give four rows, the third
  // naming the default.
  for (std::int32_t v = r.low; v <= r.high; ++v) {
    while (next < r.cases.size() && r.cases[next].value < v) ++next;
    std::string row = *d.name;
    if (next < r.cases.size() && r.cases[next].value == v) {
      row = r.cases[next].label;
      // The third character is replaced, so "_$L12" becomes "_$S12". A row equal to a default
      // named in the source code keeps its spelling.
      if ((d.generated || row != *d.name) && row.size() > 2) row[2] = 'S';
    }
    text += "\tdw\t" + row + "\n";
  }
  return text;
}

OperandDescriptor byteOf(OperandDescriptor r, unsigned n) {
  r.part = static_cast<std::uint16_t>(n);
  return r;
}

// The low bytes are compared first and the high bytes continue with the borrow, so the flags
// describe the whole word. For 300 the two constants are 44 and 1.
void compareWith(Pass2& p, const OperandDescriptor& r, std::int32_t v) {
  emit_instruction(p, IO_Cmp, byteOf(r, PI_LowWord), immediate_operand(p, v & 0xFF));
  emit_instruction(p, IO_Cmpc, byteOf(r, PI_HighWord), immediate_operand(p, (v >> 8) & 0xFF));
}

// The sum is taken modulo 65536, so a lowest case of -32768 also works: its negation is cut to the
// word 0x8000. Zero emits nothing, a small constant takes one instruction, and others go by bytes
// with the carry.
void addConstant(Pass2& p, const OperandDescriptor& r, std::int32_t v) {
  const auto k = static_cast<std::int16_t>(v);
  if (!k) return;
  if (fits_signed7(k)) return emit_instruction(p, IO_Add, r, immediate_operand(p, k));
  emit_instruction(p, IO_Add, byteOf(r, PI_LowWord), immediate_operand(p, k & 0xFF));
  emit_instruction(p, IO_Addc, byteOf(r, PI_HighWord), immediate_operand(p, (k >> 8) & 0xFF));
}

// The switch value in R, the range checks, the scaled index, the table word and the branch.
void emitDispatch(Pass2& p, const SwitchRecord& r, OperandTreeNode* value, const Default& d) {
  OperandDescriptor v;
  make_variable_operand(p, v, value->value->var, value->value);
  OperandDescriptor reg = make_operand(p, OK_Register);
  new_temp_operand(p, kWordTemporary, nullptr, reg);
  reg.size = 2;
  // The checks compare a whole word, so a byte value is widened first, with zeros if it is
  // unsigned and by its sign if not.
  if (v.size == 1) {
    OperandDescriptor low = byteOf(reg, PI_LowWord);
    load_part(p, low, v, PI_Byte0);
    if (v.variable && (v.variable->flags & kUnsignedBit)) emit_instruction(p, IO_Mov, byteOf(reg, PI_HighWord), immediate_operand(p, 0));
    else emit_instruction(p, IO_Extbw, byteOf(reg, PI_HighWord), byteOf(reg, PI_LowWord));
  } else {
    load_part(p, reg, v, PI_LowWord);
  }
  // Case values are signed words, so no table reaches 65535 and the upper check stays.
  if (r.low >= 0) {
    // The branches compare unsigned: a value of -1 counts as 65535 and leaves at the upper check.
    // With a lowest case of 0 nothing can lie below it, so the second check is dropped.
    compareWith(p, reg, r.high);
    emit_branch_instruction(p, IO_Bgt, d.name);
    if (r.low != 0) {
      compareWith(p, reg, r.low);
      emit_branch_instruction(p, IO_Blt, d.name);
    }
    addConstant(p, reg, -r.low);
  } else {
    // Negative cases: the value less the lowest case, then one unsigned check.
    addConstant(p, reg, -r.low);
    // With cases -2 to 5 the limit is 7: the value 5 becomes 7 and passes, while -3 becomes 65535
    // and goes to the default.
    compareWith(p, reg, r.high - r.low);
    emit_branch_instruction(p, IO_Bgt, d.name);
  }
  // Rows are two bytes, so the index is doubled. The high byte is shifted first, while the low
  // byte still holds the bit that moves up: 0x00C8 becomes 0x0190.
  emit_instruction(p, IO_Sllc, byteOf(reg, PI_HighWord), immediate_operand(p, 1));
  emit_instruction(p, IO_Sll, byteOf(reg, PI_LowWord), immediate_operand(p, 1));
  const char* const* table = new_selection_label(p);
  OperandDescriptor entry = make_operand(p, OK_RegisterBased);
  set_flag(entry.flags, kSymbolicBit, true);
  entry.reg = reg.reg;
  entry.flags2 = reg.flags2;
  entry.size = 2;
  entry.is_object = 1;
  entry.name_ref = table;
  entry.model = r.table_kind == 1 ? 1 : 2;
  emit_instruction(p, IO_L, reg, entry);
  emit_instruction(p, IO_B, reg, p.descriptors.none);
  // A generated default label belongs directly behind the branch, where the code after the chain
  // continues.
  if (d.generated) define_label(p, d.name);
  p.writer.switch_texts.push_back(tableText(p, r, *table, d));
}

}  // namespace

std::uint16_t select_switch_if_any(Pass2& p, std::uint16_t i) {
  if (option_given(p, O_Od)) return 0;
  const std::uint16_t block = p.tables.block_order.blocks[i];
  const SwitchRecord* r = recordOfBlock(p, block);
  if (!r) return 0;
  StatementItem* first = firstWithTree(block_statements(p, block));
  OperandTreeNode* label = first && isLabelDefinition(first->tree) ? first->tree : nullptr;
  StatementItem* compare = firstAfterLabels(first);
  OperandTreeNode* t = compare ? compare->tree : nullptr;
  // The dispatch reads the switch value as a variable, so the chain must begin with a comparison
  // whose left side is a plain name.
  if (!t || t->kind != NK_Operator || t->op != TO_Compare || !t->left || t->left->kind != NK_Name) return 0;
  if (i + r->case_count > block_count(p)) return 0;
  const Default d = defaultLabel(p, static_cast<std::uint16_t>(i + r->case_count));
  reset_frame_top(p, FrameReset::ToVariables);
  p.emission.dsr_cache = 0;
  block_record(p, block)->first_marker = new_block_marker(p);
  // The block's own label is defined again here, because jumps to the switch still use it.
  if (label) {
    OperandDescriptor l = p.descriptors.label;
    l.tree = label;
    define_label(p, label_name_of(p, l));
  }
  emitDispatch(p, *r, t->left, d);
  // The markers enclose the dispatch code, so the closing one must be set before the block's
  // registers are allocated.
  block_record(p, block)->last_marker = new_block_marker(p);
  allocate_registers_of_block(p, block);
  return r->case_count;
}

}  // namespace yorva
