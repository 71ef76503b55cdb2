#include "Calls.h"

#include <algorithm>
#include <vector>

#include "Assignment.h"
#include "CallTree.h"
#include "Conditions.h"
#include "Conversions.h"
#include "Diag.h"
#include "Flow.h"
#include "Identifiers.h"
#include "ObjectOperators.h"
#include "OperatorNodes.h"
#include "Options.h"
#include "ParameterLists.h"
#include "Pass1.h"
#include "PointerCompatibility.h"
#include "SemanticStack.h"
#include "Semantics.h"
#include "SymbolRecord.h"
#include "SymbolTable.h"
#include "TypeDescriptor.h"
#include "TypeOperations.h"

namespace yelta {

namespace {

std::vector<CallFrame>& frames(Pass1& p) { return p.semantics.calls; }

bool isStructure(const SemanticEntry& e) {
  return !e.descriptor_length && (entry_base(e) == BT_Struct || entry_base(e) == BT_Union);
}
bool isLogical(const OperandNode* n) {
  return n && n->node_class == NC_Operator && (n->op == OP_Not || (n->op >= OP_Less && n->op <= OP_LogicalOr));
}

// The parameter list of a function or of a pointer to one; 0 for anything else.
std::uint16_t functionList(const SemanticEntry& e) {
  if (!e.descriptor_length) return 0;
  if (e.descriptor[0] == DV_Function) return get_le16(e.descriptor + 1);
  if (e.descriptor_length >= 5 && e.descriptor[0] == DV_Pointer && e.descriptor[2] == DV_Function)
    return get_le16(e.descriptor + 3);
  return 0;
}

bool throughPointer(const SemanticEntry& e) { return e.descriptor_length && e.descriptor[0] == DV_Pointer; }

// The called function's type decides how its arguments go, through a pointer as in a
// direct call: one with "..." or __noreg takes them all on the stack.
bool takesNoRegisters(Pass1& p, const SemanticEntry& f) {
  return (f.flags & OPF_Noreg) || parameter_list_record(p, functionList(f)).variadic;
}

// The group of a parameter's symbol class and of an argument's base type: arithmetic
// values meet, structures and unions need their own tag.
std::uint8_t parameterGroup(std::uint8_t c) {
  constexpr std::uint8_t kGroup[13] = {0, 1, 1, 1, 0, 1, 0, 0, 0, 1, 1, 11, 12};
  return c < 13 ? kGroup[c] : 0;
}
std::uint8_t argumentGroup(std::uint8_t b) { return b == BT_Void ? 0 : b >= BT_Struct ? b : 1; }

// A char counts as two bytes where sizes of passed values are compared.
std::uint16_t passedSize(std::uint16_t size) { return size == 1 ? 2 : size; }

// Work on the entry at stack index i as the top: the entries above it are set aside.
template <typename F>
void onEntry(Pass1& p, std::size_t i, F&& work) {
  std::vector<SemanticEntry> above;
  while (operand_count(p) > i + 1) above.push_back(pop_operand(p));
  work(top_operand(p));
  while (!above.empty()) {
    push_operand(p, above.back());
    above.pop_back();
  }
}

// An argument after "..." or without a prototype: an array (a string literal too) passes
// its address, the rest the promoted value.
void promoteArgument(Pass1& p, SemanticEntry& e) {
  if (!e.node) return;
  if (e.descriptor_length && e.descriptor[0] == DV_Array) decay_array(p, e);
  if (e.descriptor_length) return;
  promote_operand(p, e);
  if (entry_base(e) == BT_Float) convert_by(p, e, OP_FloatToDouble, BT_Double);
}

void promoteFrom(Pass1& p, std::size_t i) {
  for (; i < operand_count(p); ++i) onEntry(p, i, [&](SemanticEntry& e) { promoteArgument(p, e); });
}

bool nullPointerConstant(const SemanticEntry& e) {
  std::int32_t v = 1;
  return entry_integral_constant(e, v) && v == 0 && !e.node->value->name;
}

// One argument against its parameter; false after an error that discards the call.
bool passArgument(Pass1& p, SemanticEntry& arg, SymbolRecord& parameter, std::int16_t position) {
  SemanticEntry par;
  load_symbol_operand(p, parameter, par);
  decay_array(p, par);
  if (arg.descriptor_length && arg.descriptor[0] == DV_Array) decay_array(p, arg);
  const bool argPointer = arg.descriptor_length != 0;
  const bool parPointer = par.descriptor_length != 0;
  if (!argPointer && !parPointer) {
    const std::uint8_t ab = entry_base(arg), pb = entry_base(par);
    const bool aggregate = ab >= BT_Struct || pb >= BT_Struct;
    if (parameterGroup(base_class_of(parameter)) != argumentGroup(ab) || (aggregate && arg.tag != par.tag)) {
      report_error(p, E5026, {"argument"});
      report_warning(p, W4008, {position});
      return false;
    }
    if (aggregate) return true;
    if (passedSize(base_type_size(ab)) != passedSize(entry_size(p, par))) report_warning(p, W5013);
    convert_for_passing(p, pb, false);
    return true;
  }
  if (!argPointer) {
    if (!nullPointerConstant(arg)) return true;
    const bool far = entry_size(p, par) == 3;
    convert_value(p, arg, far ? BT_FarAddress : BT_UnsignedInt);
    arg.flags |= EF_Unsigned;
    return true;
  }
  const std::uint16_t size = entry_size(p, arg);
  if (parPointer) {
    push_operand(p, par);
    std::swap(operand_at(p, 0), operand_at(p, 1));
    const bool ok = check_pointer_operands(p, "argument", false);
    std::swap(operand_at(p, 0), operand_at(p, 1));
    pop_operand(p);
    if (!ok) return false;
    SemanticEntry& a = top_operand(p);
    const std::uint16_t wanted = entry_size(p, par);
    if (size < wanted) widen_pointer(p, par, a);
    else if (size > wanted) report_error(p, E4044);
    return true;
  }
  const std::uint8_t pb = entry_base(par);
  if (pb >= BT_Float) {
    report_error(p, E5026, {"argument"});
    return false;
  }
  report_warning(p, W5002, {"argument"});
  const std::uint16_t wanted = entry_size(p, par);
  arg.descriptor = nullptr;
  arg.descriptor_length = 0;
  if (size == 2 && wanted > 2) {
    report_warning(p, W5012);
    convert_by(p, arg, OP_UnsignedToLong, BT_Long);
  } else if (size == 3 && wanted <= 3) {
    report_warning(p, W5010);
    convert_by(p, arg, 78, BT_UnsignedInt);
    arg.flags |= EF_Unsigned;
  } else {
    set_entry_base(arg, size == 3 ? BT_FarAddress : BT_UnsignedInt);
  }
  convert_for_passing(p, pb, false);
  return true;
}

// Whether the tree reads a variable that a pending increment is about to change.
bool readsPendingVariable(const Pass1& p, const OperandNode* n) {
  for (const PendingIncrement& item : p.semantics.pending_increments)
    if (tree_reads_variable(n, item.symbol->name)) return true;
  return false;
}

// "*p++ = f()": the increment happens before the call, so the object is read into a
// temporary first; should it be assigned, the assignment makes the temporary hold its
// address instead (build_assignment).
void saveObject(Pass1& p, SemanticEntry& e) {
  SemanticState& s = p.semantics;
  s.store_conflict = true;
  SemanticEntry copy = e;
  ++e.node->uses;
  copy.symbol = nullptr;
  TreeItem** slot = s.tree_tail;
  materialise_operator(p, copy);
  s.saved_values.push_back({copy.name, e.node, slot ? *slot : nullptr});
  e.node = copy.node;
  e.value = copy.value;
  e.name = copy.name;
}

// "bp++->f = g()": a bit field's unit reached through an address that a pending increment
// changes; the store goes to the unit at the address from before the call.
void saveUnitAddress(Pass1& p, SemanticEntry& e) {
  SemanticEntry unit = e;
  unit.flags &= ~(EF_BitField | EF_NarrowField);
  unit.node = e.base_node;
  unit.value = e.base_node->value;
  unit.name = unit.value->name;
  unit.descriptor = nullptr;
  unit.descriptor_length = 0;
  saveObject(p, unit);
  redirect_saved_object(p, unit);
  e.base_node = unit.node;
}

// The operands on the stack when the innermost open "?:" branch or right operand of "&&"
// or "||" began. Those are not copied before a call in it: the copy would be made on that
// path alone and read unset on the others; they are read after the call instead, which C
// allows as well.
std::size_t branchOperands(const Pass1& p) {
  const FlowState& f = p.semantics.flow;
  std::size_t n = 0;
  for (const OpenConditional& c : f.conditionals)
    if (c.code) n = std::max(n, c.operands);
  for (const FlowState::RightOperandStart& r : f.right_operands) n = std::max(n, r.operands);
  return n;
}

// Operands from `start` below `below` that a call could change are copied into fresh
// variables first, or with `onlyIncremented` those that read what a pending increment
// changes; an entry keeps its name, so that it can still be assigned to.
void savePendingOperands(Pass1& p, std::size_t start, std::size_t below, bool onlyIncremented) {
  for (std::size_t i = start; i < below; ++i) {
    SemanticEntry& e = p.semantics.stack.entries[i];
    OperandNode* n = e.node;
    if (!n || (e.flags & EF_Error) || isLogical(n) || isStructure(e)) continue;
    const OperandNode* unit = e.base_node;
    if ((e.flags & EF_BitField) && unit && unit->node_class == NC_Operator &&
        (unit->op == OP_Indirect || unit->op == OP_ArrayElement) && readsPendingVariable(p, unit->left))
      saveUnitAddress(p, e);
    const bool object = n->op == OP_Indirect || n->op == OP_ArrayElement || n->op == OP_BitFieldNear || n->op == OP_BitFieldFar;
    if (object && n->node_class == NC_Operator && !(e.flags & EF_BitField) && readsPendingVariable(p, n->left)) {
      saveObject(p, e);
      continue;
    }
    const bool named = n->node_class == NC_Variable && e.name && e.name[0] != '@';
    if (!(n->node_class == NC_Operator && !object) && !named) continue;
    if (onlyIncremented && !readsPendingVariable(p, n)) continue;
    // An array or a function stands for its address, which no call changes; a copy would
    // hold the elements, and be read as the copy's own address.
    const bool address = e.descriptor_length && (e.descriptor[0] == DV_Array || e.descriptor[0] == DV_Function);
    if (named && address) continue;
    SemanticEntry copy = e;
    ++n->uses;
    copy.symbol = nullptr;
    materialise_operator(p, copy);
    e.node = copy.node;
    // A variable whose value is the node of an earlier store ("x = y + 1; x += g()") stays
    // that variable: it may still be assigned to.
    const bool variable = e.lvalue && e.symbol && e.name && e.name[0] != '@';
    if (n->node_class == NC_Operator && !variable) {
      e.value = copy.value;
      e.name = copy.name;
    }
  }
}

// The increments still pending happen before the call: arguments read before them are
// kept in temporaries first.
void settleIncrementsBeforeCall(Pass1& p, std::size_t first) {
  if (!pending_increments(p)) return;
  for (std::size_t i = first; i < operand_count(p); ++i)
    onEntry(p, i, [&](SemanticEntry& e) {
      if (!e.node || e.node->node_class == NC_Constant) return;
      e.symbol = nullptr;
      materialise_operator(p, e);
    });
  run_pending_increments(p);
}

void pushArgumentNodes(Pass1& p, std::size_t first, bool noreg, bool structResult) {
  std::vector<std::size_t> stack, registers;
  std::uint16_t total = structResult ? 2 : 0;
  for (std::size_t i = first; i < operand_count(p); ++i) {
    const SemanticEntry& e = p.semantics.stack.entries[i];
    const std::uint16_t size = entry_size(p, e);
    const std::uint16_t align = (size != 1 && (total & 1)) ? 1 : 0;
    if (!noreg && !isStructure(e) && size && total + align + size < 5) {
      total = static_cast<std::uint16_t>(total + align + size);
      registers.insert(registers.begin(), i);
    } else {
      stack.insert(stack.begin(), i);
    }
  }
  stack.insert(stack.end(), registers.begin(), registers.end());
  for (std::size_t i : stack) {
    SemanticEntry& e = p.semantics.stack.entries[i];
    const std::uint16_t size = entry_size(p, e);
    if (!size || !e.node) continue;
    OperandNode* argument = new_operator_node(p, OP_Argument, e.node, nullptr);
    argument->argument = static_cast<std::uint8_t>(i - first + 1 < 256 ? i - first + 1 : 0);
    describe_operand(p, e);
    argument->value->flags &= ~VF_Lvalue;
    append_tree(p, argument);
    p.semantics.argument_bytes = static_cast<std::uint16_t>(p.semantics.argument_bytes + passedSize(size));
  }
  cut_operands(p, first);
}

// The function entry becomes the error operand that stands for the call.
void discardCall(Pass1& p, std::size_t function) {
  cut_operands(p, function + 1);
  SemanticEntry& e = top_operand(p);
  e = SemanticEntry{};
  e.flags = std::uint32_t{BT_Int} | EF_Error;
}

void recordCall(Pass1& p, const SemanticEntry& f) {
  if (!option_given(p, O_CT) || !f.symbol || throughPointer(f)) return;
  record_call(p, functionList(f), internal_name(*f.symbol));
}

// A structure result: its address, that of a fresh variable, is the last argument; the
// call has no value of its own and the entry reads the variable.
void hiddenResultArgument(Pass1& p, SemanticEntry& result, bool noreg) {
  SemanticState& s = p.semantics;
  SemanticEntry callee = top_operand(p);
  SemanticEntry object = result;
  object.name = new_temporary_name(p);
  object.lvalue = 0;
  find_variable_node(p, object);
  object.node = s.current_node;
  object.value = s.current_value;
  object.value->variable = variable_number(p, object.name, entry_size(p, object), VT_InMemory);
  OperandNode* address = new_operator_node(p, OP_Address, object.node, nullptr);
  address->value->size = 2;
  address->value->flags = (address->value->flags & ~VF_BaseMask) | BT_UnsignedInt | VF_Unsigned;
  ++object.node->uses;
  OperandNode* argument = new_operator_node(p, OP_Argument, address, nullptr);
  append_tree(p, argument);
  s.argument_bytes = static_cast<std::uint16_t>(s.argument_bytes + 2);
  OperandNode* call = new_operator_node(p, OP_Call, callee.node, nullptr);
  call->no_registers = noreg;
  call->value->word[0] = s.argument_bytes;
  s.argument_bytes = 0;
  p.semantics.current_node = call;
  SemanticEntry none = result;
  none.descriptor = nullptr;
  none.descriptor_length = 0;
  set_entry_base(none, BT_Void);
  describe_operand(p, none);
  append_tree(p, call);
  find_variable_node(p, object);
  object.node = s.current_node;
  object.value = s.current_value;
  object.value->variable = variable_number(p, object.name, entry_size(p, object), VT_InMemory);
  top_operand(p) = object;
  start_basic_block(p);
}

// The call node with its result; the entry on top (the function) becomes the result.
void completeCall(Pass1& p, bool structResult, bool noreg) {
  SemanticState& s = p.semantics;
  const SemanticEntry f = top_operand(p);
  if (s.unevaluated_depth) {
    if (!s.sizeof_reported) report_warning(p, W5035);
    s.sizeof_reported = true;
  } else {
    recordCall(p, f);
  }
  const bool pointer = throughPointer(f);
  if (pointer && !s.unevaluated_depth) indirect_operand(p);
  SemanticEntry& callee = top_operand(p);
  const std::size_t skip = pointer ? 5 : 3;
  SemanticEntry result = f;
  result.descriptor_length = static_cast<std::uint16_t>(f.descriptor_length > skip ? f.descriptor_length - skip : 0);
  result.descriptor = result.descriptor_length ? f.descriptor + skip : nullptr;
  result.lvalue = 0;
  result.symbol = nullptr;
  result.flags &= ~(EF_Const | EF_Volatile | EF_RegisterAttribute | (3u << EF_StorageShift) | OPF_Noreg | EF_BitField |
                    EF_NarrowField);
  result.flags |= EF_SideEffect;
  result.flags &= ~EF_ValueUsed;
  if (result.descriptor_length) result.flags |= EF_Unsigned;
  if (s.unevaluated_depth) {
    // Read without code (sizeof, the value a constant condition skips): the call is still
    // a value of its type that casts and operators take, only never placed in the tree.
    result.node = nullptr;
    result.value = nullptr;
    if (callee.node && !structResult) {
      OperandNode* call = new_operator_node(p, OP_Call, callee.node, nullptr);
      call->value->word[0] = 0;
      result.node = call;
      result.value = call->value;
      result.name = call->value->name;
      describe_operand(p, result);
      call->value->flags &= ~VF_Lvalue;
    }
    callee = result;
    return;
  }
  if (structResult) {
    hiddenResultArgument(p, result, noreg);
    return;
  }
  OperandNode* call = new_operator_node(p, OP_Call, callee.node, nullptr);
  call->no_registers = noreg;
  call->value->word[0] = s.argument_bytes;
  s.argument_bytes = 0;
  result.node = call;
  result.value = call->value;
  result.name = call->value->name;
  describe_operand(p, result);
  call->value->flags &= ~VF_Lvalue;
  if (!result.descriptor_length && entry_base(result) == BT_Void) append_tree(p, call);
  else materialise_operator(p, result);
  top_operand(p) = result;
  start_basic_block(p);
}

}  // namespace

void open_argument_list(Pass1& p) {
  SemanticEntry& f = top_operand(p);
  if (!p.semantics.unevaluated_depth && !(f.flags & EF_Error) && f.node && f.node->node_class == NC_Variable &&
      f.lvalue && throughPointer(f)) {
    f.symbol = nullptr;
    materialise_operator(p, f);
  }
  frames(p).push_back({operand_count(p), p.semantics.argument_bytes});
  p.semantics.argument_bytes = 0;
}

void finish_call(Pass1& p) {
  if (frames(p).empty()) internal_error(p);
  const CallFrame frame = frames(p).back();
  const std::size_t function = frame.first - 1;
  const SemanticEntry f = p.semantics.stack.entries[function];
  auto done = [&] {
    frames(p).pop_back();
    p.semantics.argument_bytes = frame.bytes;
  };
  bool bad = (f.flags & EF_Error) != 0;
  for (std::size_t i = frame.first; i < operand_count(p); ++i) bad |= (p.semantics.stack.entries[i].flags & EF_Error) != 0;
  if (bad || p.diag.syntax_reported) {
    discardCall(p, function);
    return done();
  }
  // Outside a function a call with arguments is no constant.
  if (scope_level(p) == 0 && operand_count(p) > frame.first && !p.semantics.unevaluated_depth) {
    report_error(p, E4006);
    discardCall(p, function);
    return done();
  }
  if (!is_function_or_pointer(f)) {
    report_error(p, E5000);
    discardCall(p, function);
    return done();
  }
  for (std::size_t i = frame.first; i < operand_count(p); ++i)
    if (is_logical_value(p.semantics.stack.entries[i].node)) onEntry(p, i, [&](SemanticEntry&) { logical_value(p); });
  if (!check_call_arguments(p, frame.first, functionList(f))) {
    discardCall(p, function);
    return done();
  }
  const bool structResult = returns_in_memory(p, entry_base(f), f.descriptor, f.descriptor_length);
  const bool noreg = takesNoRegisters(p, f);
  if (!p.semantics.unevaluated_depth) {
    savePendingOperands(p, std::max(frames(p).size() > 1 ? frames(p)[frames(p).size() - 2].first : 0, branchOperands(p)),
                        function, false);
    settleIncrementsBeforeCall(p, frame.first);
    if (expand_inline_call(p, function, frame.first)) {
      recordCall(p, f);
      return done();
    }
    pushArgumentNodes(p, frame.first, noreg, structResult);
  } else {
    cut_operands(p, frame.first);
  }
  completeCall(p, structResult, noreg);
  done();
}

void run_increments_before_right_operand(Pass1& p, bool leftValueKept) {
  if (!pending_increments(p) || p.semantics.unevaluated_depth || !operand_count(p)) return;
  SemanticEntry& left = top_operand(p);
  if (leftValueKept && left.node && !(left.flags & EF_Error) && readsPendingVariable(p, left.node)) {
    // A jump-code value is tested only later, where the increments may no longer have
    // happened: they wait for the end of the expression, as before.
    if (is_logical_node(left.node)) return;
    left.symbol = nullptr;
    materialise_operator(p, left);
  }
  savePendingOperands(p, branchOperands(p), operand_count(p) - 1, true);
  run_pending_increments(p);
}

void abandon_call(Pass1& p) {
  if (frames(p).empty()) return;
  const CallFrame frame = frames(p).back();
  frames(p).pop_back();
  p.semantics.argument_bytes = frame.bytes;
  cut_operands(p, frame.first > 0 ? frame.first - 1 : 0);
}

void forget_abandoned_calls(Pass1& p) {
  while (!frames(p).empty() && frames(p).back().first > operand_count(p)) {
    p.semantics.argument_bytes = frames(p).back().bytes;
    frames(p).pop_back();
  }
}

bool check_call_arguments(Pass1& p, std::size_t first, std::uint16_t list) {
  const ParameterListRecord& r = parameter_list_record(p, list);
  const std::size_t count = operand_count(p) - first;
  if (!r.parameters) {
    promoteFrom(p, first);
    return true;
  }
  if (is_lone_void(r.parameters)) {
    if (!count) return true;
    report_error(p, E5036);
    return false;
  }
  std::size_t i = first;
  std::int16_t position = 1;
  for (SymbolRecord* par = r.parameters; par; par = par->next, ++i, ++position) {
    if (i >= operand_count(p)) {
      report_error(p, E5035);
      return false;
    }
    bool ok = true;
    onEntry(p, i, [&](SemanticEntry& e) { ok = passArgument(p, e, *par, position); });
    if (!ok) return false;
  }
  if (i == operand_count(p)) return true;
  promoteFrom(p, i);
  if (r.variadic) return true;
  report_error(p, E5036);
  return false;
}

bool returns_in_memory(Pass1& p, std::uint8_t base, const std::uint8_t* d, std::size_t length) {
  if (base < BT_Double || length < 3) return false;
  std::size_t i = 0;
  while (i < length && d[i] != DV_Function) i += entry_length(d[i]);
  if (i >= length) internal_error(p);
  return i + 3 == length;
}

}  // namespace yelta
