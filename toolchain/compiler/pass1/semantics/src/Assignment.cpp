// Assignment, indirection, address-of and the conditional operator. An assignment makes no
// node: the target joins the destination chain of the value's node, whose tree becomes a
// statement, and code generation stores the value into each name of the chain. After the
// store the operand cache must stay truthful: a store through a pointer may change any
// variable whose address escaped, so it empties the cache whatever the alias option says.
#include "Assignment.h"

#include <cstring>

#include "ArithmeticOperators.h"
#include "Conditions.h"
#include "ConstObjects.h"
#include "ConstantChecks.h"
#include "Conversions.h"
#include "Diag.h"
#include "Identifiers.h"
#include "OperatorNodes.h"
#include "ObjectOperators.h"
#include "Options.h"
#include "Parser.h"
#include "Pass1.h"
#include "PointerCompatibility.h"
#include "Pools.h"
#include "Semantics.h"
#include "StringLiterals.h"
#include "TypeDescriptor.h"
#include "TypeOperations.h"
#include "UseBeforeAssignment.h"

namespace yelta {

namespace {

bool isPointer(const SemanticEntry& e) { return e.descriptor_length && e.descriptor[0] == DV_Pointer; }
bool isStructure(const SemanticEntry& e) {
  return !e.descriptor_length && (entry_base(e) == BT_Struct || entry_base(e) == BT_Union);
}
bool isIndirection(const OperandNode* n) {
  return n && n->node_class == NC_Operator &&
         (n->op == OP_Indirect || n->op == OP_ArrayElement || n->op == OP_BitFieldNear || n->op == OP_BitFieldFar);
}

// The error that ends an assignment: the target stays, marked.
void failAssignment(Pass1& p, ErrorMessage row, MessageArgs args = {}) {
  report_error(p, row, args);
  pop_operand(p);
  mark_error(top_operand(p));
}

bool assignable(const SemanticEntry& t) {
  if (t.descriptor_length) return t.lvalue && t.descriptor[0] == DV_Pointer;
  return t.lvalue || isStructure(t);
}

}  // namespace

void widen_pointer(Pass1& p, const SemanticEntry& target, SemanticEntry& value) {
  build_operator_node(p, OP_UnsignedToFar, value.node, nullptr);
  value.node = p.semantics.current_node;
  value.value = p.semantics.current_value;
  value.name = p.semantics.last_result_name;
  value.descriptor = target.descriptor;
  value.descriptor_length = target.descriptor_length;
  // The widened address reaches what the target reaches, which also gives its width.
  constexpr std::uint32_t memory = OPF_Near | OPF_Far | OPF_Huge;
  value.flags = (value.flags & ~memory) | (target.flags & memory);
  value.lvalue = 0;
  describe_operand(p, value);
}

namespace {

// The value takes the target's type: pointers keep their width or are widened.
bool convertValue(Pass1& p, SemanticEntry& target, SemanticEntry& value) {
  if (isPointer(target) && is_string_literal(value)) {
    literal_takes_class(p, value, entry_size(p, target) == 3);
    return true;
  }
  if (isPointer(target)) {
    check_swi_address(p, target.descriptor, target.descriptor_length, value);
    const bool array = value.descriptor_length && value.descriptor[0] == DV_Array;
    if (isPointer(value) || array) {
      check_pointer_operands(p, p.semantics.assignment_text, false);
      const std::uint16_t t = entry_size(p, target), v = address_size(p, value);
      if (t < v) report_error(p, E4044);
      if (t > v) widen_pointer(p, target, value);
      return true;
    }
    if (value.descriptor_length && value.descriptor[0] == DV_Function) {
      check_pointer_operands(p, p.semantics.assignment_text, false);
      return true;
    }
    if (value.descriptor_length || isStructure(value)) {
      failAssignment(p, E5026, {p.semantics.assignment_text});
      return false;
    }
    if (!check_pointer_against_value(p, 0, p.semantics.assignment_text, false)) {
      pop_operand(p);
      mark_error(top_operand(p));
      return false;
    }
    convert_value(p, value, entry_size(p, target) == 3 ? BT_FarAddress : BT_UnsignedInt);
    return true;
  }
  if (isPointer(value) || value.descriptor_length) {
    failAssignment(p, E5026, {p.semantics.assignment_text});
    return false;
  }
  std::uint8_t tb = entry_base(target), vb = entry_base(value);
  if (tb == BT_Void || vb == BT_Void) {
    report_warning(p, W5003);
    if (tb == BT_Void) set_entry_base(target, tb = BT_Int);
    if (vb == BT_Void) set_entry_base(value, vb = BT_Int);
  }
  // A bit into a bit (one one-bit field into another) moves as a bit, not through an int.
  if (tb == BT_Bit && vb == BT_Bit) return true;
  if (tb < BT_Int && vb < BT_Int) {
    if (tb == vb) return true;
    set_entry_base(value, tb);
    retype_operand(p, value);
    return true;
  }
  convert_value(p, value, tb);
  value.flags = (value.flags & ~EF_Unsigned) | (target.flags & EF_Unsigned);
  return true;
}

// The cache after a store into the target: later reads of a plain variable reuse the
// stored node; a store through a pointer empties the cache. Whenever the stored node is not
// kept for the target, the target's old entry goes too: after g = 12; g = a[4]; a read of
// g is no longer 12.
void updateCacheAfterStore(Pass1& p, const SemanticEntry& target, const SemanticEntry& value, bool volatileStatement) {
  if (isIndirection(target.node)) return clear_operand_cache(p);
  cache_forget_copies_of(p, target.name);
  const bool sameShape = (target.descriptor_length == 0) == (value.descriptor_length == 0);
  const bool sameBase = entry_base(target) == entry_base(value);
  if (target.value && target.value->variable) {
    const VariableEntry* v = variable_entry(p, target.value->variable);
    if (v->kind == VT_AddressTaken) cache_forget_indirections(p);
  }
  // The stored node is read back as the variable only when it has the variable's type:
  // after l = ul + 1 the node is unsigned, and l < 0 must still compare signed.
  const ValueRecord& stored = *value.node->value;
  const bool nodeHasTargetType = target.descriptor_length || (value_base(stored) == entry_base(target) &&
                                                              ((stored.flags & VF_Unsigned) != 0) == ((target.flags & EF_Unsigned) != 0));
  if (sameBase && nodeHasTargetType && !volatileStatement && !isIndirection(value.node) && sameShape)
    return cache_set_variable(p, target.name, value.node);
  if (sameBase) cache_forget_indirections(p);
  cache_set_variable(p, target.name, nullptr);
}

SavedValue* savedObject(Pass1& p, const char* name) {
  if (!p.semantics.store_conflict || !name || name[0] != '@') return nullptr;
  for (SavedValue& v : p.semantics.saved_values)
    if (std::strcmp(v.name, name) == 0 && v.item && isIndirection(v.node)) return &v;
  return nullptr;
}

}  // namespace

// The temporary's statement now stores the address instead of the value, and the target
// becomes the object at that address, as it was before the call.
void redirect_saved_object(Pass1& p, SemanticEntry& target) {
  SavedValue* saved = savedObject(p, target.name);
  if (!saved) return;
  OperandNode* object = saved->node;
  OperandNode* address = object->left;
  ValueRecord** link = &object->value->next;
  while (*link && std::strcmp((*link)->name ? (*link)->name : "", target.name) != 0) link = &(*link)->next;
  if (!*link) return;
  ValueRecord* holder = *link;
  *link = holder->next;
  const ValueRecord kept = *holder;
  *holder = *address->value;
  holder->name = kept.name;
  holder->variable = kept.variable;
  holder->statement = kept.statement;
  holder->kind = VK_Variable;
  holder->symbol = nullptr;
  holder->target = nullptr;
  holder->flags &= ~(VF_Stored | VF_Const | VF_ConstObject | VF_AddressTaken);
  // An element's address still has its array's type: the temporary holds a pointer.
  SemanticEntry pointer;
  pointer.descriptor = holder->type;
  pointer.descriptor_length = holder->type_length;
  if (holder->flags & VF_Near) pointer.flags |= OPF_Near;
  if (holder->flags & VF_Far) pointer.flags |= OPF_Far;
  decay_array(p, pointer);
  holder->type = pointer.descriptor;
  holder->type_length = pointer.descriptor_length;
  holder->next = address->value->next;
  address->value->next = holder;
  saved->item->tree = address;
  saved->node = address;
  --object->uses;
  ++address->uses;
  VariableEntry* v = variable_entry(p, holder->variable);
  v->size = holder->size;
  v->kind = VT_Temporary;
  OperandNode* read = copy_node(p, *address);
  read->node_class = NC_Variable;
  read->op = 0;
  read->left = read->right = nullptr;
  *read->value = *holder;
  read->value->next = nullptr;
  read->value->statement = p.semantics.statement_number;
  OperandNode* store = copy_node(p, *object);
  store->left = read;
  store->value->statement = p.semantics.statement_number;
  store->value->name = new_result_name(p);
  target.node = store;
  target.value = store->value;
  target.name = store->value->name;
}

namespace {

// Where the node's destination chain ends. The statements of a block that store one value
// (8,000 `x = 1` share the constant) append to one chain, so the end found last is where
// the next search starts while the chain is the one it was found in and nothing followed.
ValueRecord** chainEnd(Pass1& p, OperandNode* n) {
  const SemanticState& s = p.semantics;
  const bool known = s.chain_node == n && s.chain_head == n->value && s.chain_tail && !s.chain_tail->next;
  ValueRecord** link = known ? &s.chain_tail->next : &n->value->next;
  while (*link) link = &(*link)->next;
  return link;
}

}  // namespace

void build_assignment(Pass1& p) {
  SemanticEntry value = pop_operand(p);
  SemanticEntry& target = top_operand(p);
  SemanticState& s = p.semantics;
  redirect_saved_object(p, target);
  if (!isIndirection(target.node) && target.name) reread_pending_operands(p, target.name, operand_count(p) - 1);
  ValueRecord* record = copy_value_record(p, *target.value);
  record->next = nullptr;
  record->statement = s.statement_number;
  record->flags &= ~VF_Stored;
  if (isIndirection(target.node)) {
    record->kind = VK_Result;
    record->target = target.node;
  } else {
    record->kind = VK_Variable;
    record->name = target.name;
  }
  *chainEnd(p, value.node) = record;
  s.chain_node = value.node;
  s.chain_head = value.node->value;
  s.chain_tail = record;
  const bool volatileStatement = ((target.flags | value.flags) & EF_Volatile) != 0;
  mark_assigned(p, target);
  append_tree(p, value.node);
  updateCacheAfterStore(p, target, value, volatileStatement);
  target.node = value.node;
  target.value = record;
  target.flags |= EF_ReadsStore | EF_SideEffect;
  target.flags &= ~EF_ValueUsed;
}

void assign_operands(Pass1& p) {
  check_use_before_assignment(p, 1);
  // Assigned even when the value could not be compiled: its reads stay silent.
  mark_assigned(p, operand_at(p, 1));
  if (!check_operands(p)) return;
  if (is_logical_value(operand_at(p, 0).node)) logical_value(p);
  SemanticEntry& value = operand_at(p, 0);
  SemanticEntry& target = operand_at(p, 1);
  if (!(target.flags & EF_CompoundValue)) {
    if (!isPointer(target) && !isStructure(target)) check_conversion_loss(p, value, entry_base(target));
    if (constant_out_of_range(p, entry_base(target), true, 0)) report_warning(p, W5021, {"="});
  }
  target.flags &= ~EF_CompoundValue;
  if (p.semantics.unevaluated_depth && !p.semantics.sizeof_reported) {
    report_warning(p, W5035);
    p.semantics.sizeof_reported = true;
  }
  if (!assignable(target)) return failAssignment(p, E5021);
  if ((target.flags & EF_ReadOnly) || entry_is_const_object(target) ||
      (target.value && (target.value->flags & VF_Const) && !isPointer(target)))
    return failAssignment(p, E5008);
  target.flags |= EF_SideEffect;
  target.flags &= ~EF_ValueUsed;
  if (isStructure(target) || isStructure(value)) {
    const bool compatible = isStructure(target) && isStructure(value) && entry_base(target) == entry_base(value) &&
                            target.tag == value.tag;
    if (!compatible) return failAssignment(p, E5026, {p.semantics.assignment_text});
  } else if (!convertValue(p, target, value)) {
    return;
  }
  if (store_bit_field(p)) return;
  const bool volatileData = ((target.flags | value.flags) & EF_Volatile) || (target.value->flags & VF_Volatile);
  if (!option_given(p, O_Od) && target.node == value.node && !volatileData) {
    pop_operand(p);
    return;
  }
  build_assignment(p);
}

void assign_action(Pass1& p) {
  operand_at(p, 1).flags |= EF_Assigned;
  assign_operands(p);
}

void compound_assign(Pass1& p, int index) {
  // The target serves twice: as the left operand of the operation and as the target.
  redirect_saved_object(p, operand_at(p, 1));
  const SemanticEntry value = pop_operand(p);
  SemanticEntry target = top_operand(p);
  if (target.node) ++target.node->uses;
  // A narrow unsigned field is promoted for a division or a remainder alone: the bits
  // that any other operation stores back are the same from its unsigned word.
  if (index != 4 && index != 5) target.flags &= ~EF_NarrowField;
  push_operand(p, target);
  push_operand(p, value);
  static constexpr const char* kTexts[11] = {"", "+=", "-=", "*=", "/=", "%=", "&=", "^=", "|=", "<<=", ">>="};
  if (!isPointer(target) && constant_out_of_range(p, entry_base(target), false, 0))
    report_warning(p, W5021, {kTexts[index >= 1 && index <= 10 ? index : 0]});
  switch (index) {
    case 1: add_operands(p); break;
    case 2: subtract_operands(p); break;
    case 3: multiply_action(p); break;
    case 4: divide_action(p, false); break;
    case 5: divide_action(p, true); break;
    case 6: bit_and_action(p); break;
    case 7: xor_operands(p); break;
    case 8: bit_or_action(p); break;
    case 9: shift_operands(p, OP_ShiftLeft); break;
    default: shift_operands(p, OP_ShiftRight); break;
  }
  if (top_operand(p).flags & EF_Error) {
    pop_operand(p);
    return mark_error(top_operand(p));
  }
  operand_at(p, 1).flags |= EF_CompoundValue;
  assign_operands(p);
}

void indirect_operand(Pass1& p) {
  if (!check_operand(p)) return;
  check_use_before_assignment(p, 1);
  SemanticEntry& e = top_operand(p);
  if (!e.descriptor_length) {
    report_error(p, E5011);
    return mark_error(e);
  }
  const std::uint8_t removed = e.descriptor[0];
  const std::size_t step = entry_length(removed);
  const bool function = removed == DV_Function || (e.descriptor_length > step && e.descriptor[step] == DV_Function);
  e.descriptor += step;
  e.descriptor_length = static_cast<std::uint16_t>(e.descriptor_length - step);
  if (!e.descriptor_length) e.descriptor = nullptr;
  if (function) return;
  if (e.descriptor_length && e.descriptor[0] == DV_Array) return;
  e.lvalue = 1;
  if (e.node && e.node->node_class == NC_Operator && e.node->op == OP_Address) {
    OperandNode* object = e.node->left;
    ++object->uses;
    p.semantics.current_node = object;
    p.semantics.current_value = object->value;
    e.node = object;
    e.value = object->value;
    e.name = object->value->name;
    return;
  }
  build_operator_node(p, removed == DV_Pointer ? OP_Indirect : OP_ArrayElement, e.node, nullptr);
  e.base_node = e.node;
  e.symbol = nullptr;
  store_operand(p, e);
}

bool conditional_end(Pass1& p) {
  SemanticEntry& condition = operand_at(p, 2);
  std::int32_t c = 0;
  if (!entry_integral_constant(condition, c)) return false;
  SemanticEntry chosen = operand_at(p, c == 0 ? 0 : 1);
  cut_operands(p, operand_count(p) - 3);
  chosen.lvalue = 0;
  push_operand(p, chosen);
  return true;
}

}  // namespace yelta
