/*
 * Runs the action that belongs to each matched grammar rule and turns operands into target
 * instructions. run_rule_action looks up the rule's action and calls a local function or one from
 * the other selection sources, all of them sharing the value stack and target list in Pass2. An
 * operand is pushed from the matcher's shifted token, given a value, and may then have that value
 * undone if it proves to be an address. Labels and branches read the shifted token instead of the
 * stack. The branch and label helpers at the end also serve other selection code, which names a
 * label first and defines it later.
 */
#include "SelectionActions.h"

#include "AddressFormation.h"
#include "Diag.h"
#include "Labels.h"
#include "LoadsStores.h"
#include "MatcherGrammar.h"
#include "Operations.h"
#include "Pass2.h"
#include "SelectionBits.h"
#include "SelectionCalls.h"
#include "SelectionComparisons.h"
#include "SelectionConversions.h"
#include "SelectionMoves.h"
#include "SelectionMultiplication.h"
#include "SelectionOperations.h"
#include "SelectionUnary.h"

namespace yorva {

namespace {

// Branch opcodes by the condition code of a jump: 1-10 the conditions, 11 always.
constexpr std::uint8_t kBranches[12] = {0,      IO_Blt, IO_Blts, IO_Bgt, IO_Bgts, IO_Ble,
                                        IO_Bles, IO_Bge, IO_Bges, IO_Beq, IO_Bne, IO_Bal};

void pushOperand(Pass2& p) {
  ValueStack& s = p.descriptors.stack;
  s.slots[push_slot(p, s.slots, s.depth)] = p.selection.matcher.shifted;
}

// Marks the list's tail and saves the top entry's kind and object flag, so that undoOperandValue
// can return to this point. There is one set of undo fields, so a later call overwrites the mark
// and only the latest value can be undone.
void operandValue(Pass2& p) {
  SelectionState& s = p.selection;
  const OperandDescriptor& top = value_entry(p, 0);
  s.undo_tail = p.target_list.tail;
  s.undo_kind = kind_of(top);
  s.undo_is_object = top.is_object;
}

// The operand is an address: what its value's selection emitted goes again.
void undoOperandValue(Pass2& p) {
  SelectionState& s = p.selection;
  // The marked instruction was there before the value and stays; killing starts at the one after
  // it. The loop steps on from r after r is killed, so insn_kill must leave r's link usable.
  for (TargetInsn* r = s.undo_tail ? insn_next(p, insn_at(p, s.undo_tail)) : nullptr; r; r = insn_next(p, r)) insn_kill(r);
  OperandDescriptor& top = value_entry(p, 0);
  set_kind(top, s.undo_kind);
  top.is_object = s.undo_is_object;
}

// A stacked value occupies 8 bytes of the machine stack, which only code can release, hence the
// add to sp. The kind is read before pop_values removes the entry.
void dropStatementValue(Pass2& p) {
  if (kind_of(value_entry(p, 0)) == OK_Stacked) {
    OperandDescriptor eight = make_operand(p, OK_Immediate);
    eight.value = 8;
    emit_instruction(p, IO_Add, p.descriptors.sp, eight);
  }
  pop_values(p, 1);
}

// The statements are single tokens that push nothing: the token is the one just shifted.
void selectLabelDefinition(Pass2& p) {
  const OperandDescriptor& control = p.selection.matcher.shifted;
  OperandDescriptor label = p.descriptors.label;
  label.name_ref = label_name_of(p, control);
  append_target_instruction(p, IO_NamedLabel, label, p.descriptors.none);
}

// A control marked as computed, or with a condition outside 1-11, yields no code here, whereas
// emit_branch treats such a condition as an internal error.
void selectBranch(Pass2& p) {
  const OperandDescriptor& control = p.selection.matcher.shifted;
  if (!(control.tree->selection & kNodeComputed) && control.disp2 >= 1 && control.disp2 <= 11) {
    emit_branch(p, control.disp2, label_name_of(p, control));
  }
}

// The memory an address names. An address that is not an object already is that memory;
// a pointer's value goes into a register, on which the object lies.
void selectIndirection(Pass2& p) {
  OperandDescriptor& result = value_entry(p, 1);
  const OperandDescriptor address = value_entry(p, 0);
  const unsigned kind = kind_of(address);
  // The object flag separates an address from a value in memory. When one indirection is applied
  // directly to another's result, the flag set by the first sends the second to the last branch,
  // which loads the pointer.
  if (!address.is_object && kind != OK_Register && kind != OK_Immediate) {
    set_result_operand(result, address);
    result.name_ref = address.name_ref;
  } else if (kind == OK_Immediate && !address.is_object) {
    // A constant address is the memory at it, without code, named by the address's symbol
    // (the indirection's own record names only its value).
    OperandDescriptor object = address;
    set_kind(object, OK_Direct);
    set_sub(object, 0);
    // A 3-byte address is far and gets model 2, which the bit instructions do not reach directly;
    // other sizes get model 1.
    object.model = address.size == 3 ? 2 : 1;
    set_result_operand(result, object);
    result.name_ref = address.name_ref || !address.variable ? address.name_ref : &address.variable->name;
  } else {
    constexpr std::uint16_t kPointerRegister = 15, kRegisterPointer = 10, kSegmentRegister = 11;
    OperandDescriptor pointer = home_register_operand(p, kind == OK_Register ? kRegisterPointer : kPointerRegister, result, 0);
    // A far pointer's segment byte goes into the register after the offset's, where the
    // access takes it for DSR.
    const bool far = holds_far_pointer(p, address);
    OperandDescriptor segment = far ? home_register_operand(p, kSegmentRegister, result, 1) : pointer;
    // The pair must be adjacent, for example offset in register n and segment in n + 1; the check
    // comes before either load is emitted.
    if (far && segment.reg != pointer.reg + 1) internal_error_exit(p);
    load_part(p, pointer, address, PI_LowWord);
    if (far) load_part(p, segment, address, PI_Byte2);
    OperandDescriptor object = pointer;
    set_kind(object, OK_Based);
    // The copy becomes memory at the register with displacement 0, so no symbol or offset may
    // remain in it.
    set_flag(object.flags, kSymbolicBit, false);
    object.value = 0;
    object.disp2 = 0;
    object.ptr_class = far ? 3 : 0;
    set_result_operand(result, object);
  }
  result.is_object = 1;
  if (result.tree) result.tree->selection &= static_cast<std::uint8_t>(~kNodeComputed);
  pop_values(p, 1);
}

void selectReturn(Pass2& p) { append_target_instruction(p, IO_Rt, p.descriptors.none, p.descriptors.none); }

}  // namespace

// The rule number must be a valid index of kMatcherRules_. An action without a case ends in
// not_selected, which throws, so callers must expect NotSelected.
void run_rule_action(Pass2& p, unsigned rule) {
  switch (kMatcherRules_[rule].action) {
    case MA_None: return;
    case MA_push_operand: return pushOperand(p);
    case MA_operand_value: return operandValue(p);
    case MA_undo_operand_value: return undoOperandValue(p);
    case MA_drop_statement_value: return dropStatementValue(p);
    case MA_select_label_definition: return selectLabelDefinition(p);
    case MA_select_branch: return selectBranch(p);
    case MA_select_return: return selectReturn(p);
    case MA_select_move: return select_move(p);
    case MA_select_constant_move: return select_constant_move(p);
    case MA_select_two_operand: return select_two_operand(p);
    case MA_select_in_place_operation: return select_in_place_operation(p);
    case MA_select_comparison: return select_comparison(p);
    case MA_select_indirection: return selectIndirection(p);
    case MA_select_conversion: return select_conversion(p);
    case MA_select_converted_store: return select_converted_store(p);
    case MA_select_multiply: return select_multiply(p);
    case MA_select_short_multiply: return select_short_multiply(p);
    case MA_select_divide: return select_divide(p);
    case MA_select_remainder: return select_remainder(p);
    case MA_select_argument: return select_argument(p);
    case MA_select_call: return select_call(p);
    case MA_select_address_arithmetic: return select_address_arithmetic(p);
    case MA_select_operator75: return select_address_of(p);
    case MA_start_unary_chain: return start_unary_chain(p);
    case MA_extend_unary_chain: return extend_unary_chain(p);
    case MA_apply_unary_chain: return apply_unary_chain(p);
    case MA_select_in_place_unary: return select_in_place_unary(p);
    case MA_select_logical: return select_bit_logical(p, false);
    case MA_select_in_place_logical: return select_bit_logical(p, true);
    case MA_select_bit_operand: return select_bit_operand(p);
    default:
      not_selected(p);
  }
}

void emit_branch(Pass2& p, unsigned condition, const char* const* label_name) {
  // Slot 0 of kBranches is a filler and the last index is 11, so the range is checked before the
  // lookup; condition 9, for instance, gives IO_Beq.
  if (condition < 1 || condition > 11) internal_error_exit(p);
  emit_branch_instruction(p, kBranches[condition], label_name);
}

void emit_branch_instruction(Pass2& p, unsigned opcode, const char* const* label_name) {
  OperandDescriptor label = p.descriptors.label;
  label.name_ref = label_name;
  emit_instruction(p, opcode, label, p.descriptors.none);
}

void define_label(Pass2& p, const char* const* label_name) {
  OperandDescriptor label = p.descriptors.label;
  label.name_ref = label_name;
  append_target_instruction(p, IO_NamedLabel, label, p.descriptors.none);
}

// Counts before throwing, since nothing after the throw runs. Instructions already emitted and
// values already pushed are not taken back here.
void not_selected(Pass2& p) {
  ++p.selection.unselected;
  throw NotSelected{};
}

}  // namespace yorva
