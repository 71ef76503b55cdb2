#include "ObjectOperators.h"

#include <cstring>

#include "ArithmeticOperators.h"
#include "Assignment.h"
#include "ConstObjects.h"
#include "Diag.h"
#include "Identifiers.h"
#include "Lex.h"
#include "OperatorNodes.h"
#include "Options.h"
#include "Parser.h"
#include "Pass1.h"
#include "Pools.h"
#include "SemanticStack.h"
#include "Semantics.h"
#include "SymbolRecord.h"
#include "SymbolTable.h"
#include "TypeDescriptor.h"
#include "TypeOperations.h"
#include "UseBeforeAssignment.h"

namespace yelta {

namespace {

bool isOp(const OperandNode* n, std::uint8_t op) { return n && n->node_class == NC_Operator && n->op == op; }
bool isIndirection(const OperandNode* n) {
  return isOp(n, OP_Indirect) || isOp(n, OP_ArrayElement) || isOp(n, OP_BitFieldNear) || isOp(n, OP_BitFieldFar);
}
bool isStructure(const SemanticEntry& e) {
  return !e.descriptor_length && (entry_base(e) == BT_Struct || entry_base(e) == BT_Union);
}
bool startsWith(const SemanticEntry& e, std::uint8_t code) { return e.descriptor_length && e.descriptor[0] == code; }

void fail(Pass1& p, ErrorMessage row, MessageArgs args = {}) {
  report_error(p, row, args);
  mark_error(top_operand(p));
}

// The entry's type with a pointer level on top: the type of its address.
void makePointerType(Pass1& p, SemanticEntry& e) {
  auto* d = reinterpret_cast<std::uint8_t*>(string_space(p, e.descriptor_length + 2u));
  d[0] = DV_Pointer;
  d[1] = operand_is_far(p, e) ? Q_Far : Q_Near;
  if (e.descriptor_length) std::memcpy(d + 2, e.descriptor, e.descriptor_length);
  e.descriptor = d;
  e.descriptor_length = static_cast<std::uint16_t>(e.descriptor_length + 2);
}

OperandNode* integerConstant(Pass1& p, std::uint32_t value, std::uint8_t base) {
  SemanticEntry c;
  c.flags = std::uint32_t{base} | (base == BT_UnsignedInt ? std::uint32_t{EF_Unsigned} : 0u);
  find_constant_node(p, value, 0, base, c);
  p.semantics.current_node->op = 0;
  return p.semantics.current_node;
}

OperandNode* unsignedConstant(Pass1& p, std::uint32_t value) { return integerConstant(p, value, BT_UnsignedInt); }

bool isSignedField(const SymbolRecord& field) { return !(field.flags & SF_Unsigned); }

// A field of one bit that may change is a bit of its unit's memory, named by its position;
// a signed one is read as 0 or -1, as a wider field is.
bool isOneBitField(const SemanticEntry& e, const SymbolRecord& member) {
  return (member.flags & SF_BitField) && member.base_size == 1 && !(e.flags & EF_Const) && !isSignedField(member);
}

// The unit on top becomes the field's value: (unit >> position) AND mask; a signed field
// narrower than its unit takes copies of its top bit ((v ^ s) - s), and an unsigned one
// narrower than int is marked to become an int where it is promoted (promote_operand).
void fieldFromUnit(Pass1& p, const SymbolRecord& field) {
  if (field.bit_position) {
    push_int_constant(p, field.bit_position);
    shift_operands(p, OP_ShiftRight);
  }
  push_int_constant(p, (1u << field.base_size) - 1);
  bit_and_action(p);
  if (field.base_size >= 16) return;
  if (!isSignedField(field)) {
    if (entry_base(top_operand(p)) == BT_UnsignedInt) top_operand(p).flags |= EF_NarrowField;
    return;
  }
  const std::uint32_t sign = 1u << (field.base_size - 1);
  push_int_constant(p, sign);
  xor_operands(p);
  push_int_constant(p, sign);
  subtract_operands(p);
}

// The value of a bit field read from its unit.
void readBitField(Pass1& p, SemanticEntry& e, const SymbolRecord& member) {
  e.base_node = e.node;
  SemanticEntry unit = e;
  unit.flags &= ~(EF_BitField | EF_NarrowField);
  unit.lvalue = 0;
  push_operand(p, unit);
  fieldFromUnit(p, member);
  SemanticEntry value = pop_operand(p);
  e.node = value.node;
  e.value = value.value;
  e.name = value.name;
  e.flags = (e.flags & ~EF_BaseMask) | entry_base(value) | (value.flags & EF_NarrowField);
}

SymbolRecord* lookupMember(Pass1& p, const SemanticEntry& e, const char* name) {
  const TagRecord& t = tag_record(p, e.tag);
  if (!t.member_count) {
    fail(p, E4033, {name});
    return nullptr;
  }
  for (std::uint16_t i = 0; i < t.member_count; ++i)
    if (std::strcmp(t.members[i]->name, name) == 0) return t.members[i];
  fail(p, E5006, {name});
  return nullptr;
}

// The member lives where its base object lives and is const or volatile with it. A pointer
// member, or an array of pointers, takes those qualifiers at its own pointer level (the
// entry's flags describe what it points to); any other member takes them in the entry.
void qualifyMember(Pass1& p, SemanticEntry& e, std::uint32_t base) {
  e.flags |= base & ((3u << EF_AreaShift) | EF_SideEffect);
  std::size_t i = 0;
  while (i < e.descriptor_length && e.descriptor[i] == DV_Array) i += 3;
  if (i >= e.descriptor_length || e.descriptor[i] != DV_Pointer) {
    e.flags |= base & (EF_Const | EF_Volatile | OPF_Near | OPF_Far);
    return;
  }
  std::uint8_t q = 0;
  if (base & EF_Const) q |= Q_Const;
  if (base & EF_Volatile) q |= Q_Volatile;
  if (base & OPF_Near) q |= Q_Near;
  if (base & OPF_Far) q |= Q_Far;
  if (!q) return;
  auto* d = reinterpret_cast<std::uint8_t*>(string_space(p, e.descriptor_length));
  std::memcpy(d, e.descriptor, e.descriptor_length);
  if (q & (Q_Near | Q_Far)) d[i + 1] = static_cast<std::uint8_t>(d[i + 1] & ~(Q_Near | Q_Far));
  d[i + 1] = static_cast<std::uint8_t>(d[i + 1] | q);
  e.descriptor = d;
}

bool hasType(const ValueRecord& v, const SemanticEntry& e) {
  if (value_base(v) != entry_base(e) || v.tag != e.tag || v.type_length != e.descriptor_length) return false;
  return !v.type_length || std::memcmp(v.type, e.descriptor, v.type_length) == 0;
}

// A member at offset 0 has the address of the member that encloses it, so the cache gives
// the enclosing member's node (v.nest.y read as v.nest): a member of another type takes a
// private copy, which the entry then describes.
void takePrivateIfRetyped(Pass1& p, const SemanticEntry& e) {
  SemanticState& s = p.semantics;
  OperandNode* n = s.current_node;
  if (!n || n->uses < 2 || hasType(*n->value, e)) return;
  --n->uses;
  s.current_node = copy_node(p, *n);
  s.current_value = s.current_node->value;
}

// The base entry on top becomes the member: its address is the base's plus the offset.
void buildMemberAccess(Pass1& p, SymbolRecord& member) {
  SemanticEntry base = pop_operand(p);
  OperandNode* n = base.node;
  bool form4 = base.lvalue == 1;
  if (isOp(n, OP_Indirect) || (isOp(n, OP_ArrayElement) && (n->value->flags & VF_Lvalue))) {
    if (n->uses > 1) --n->uses;
    n = n->left;
    form4 = true;
  }
  build_operator_node(p, OP_Add, n, unsignedConstant(p, member.member_offset));
  OperandNode* address = p.semantics.current_node;
  SemanticEntry e;
  load_symbol_operand(p, member, e);
  qualifyMember(p, e, base.flags);
  e.flags &= ~EF_RegisterAttribute;
  e.flags &= ~(3u << EF_StorageShift);
  if (option_given(p, O_Za) && (member.flags & SF_Const)) e.flags |= EF_ReadOnly;
  e.name = address->value->name;
  SemanticEntry pointer = e;
  makePointerType(p, pointer);
  pointer.lvalue = 0;
  p.semantics.current_node = address;
  p.semantics.current_value = address->value;
  describe_operand(p, pointer);
  e.node = address;
  e.value = address->value;
  if (startsWith(e, DV_Array) || startsWith(e, DV_Function)) {
    e.lvalue = form4 ? !startsWith(e, DV_Array) : base.lvalue;
    return push_operand(p, e);
  }
  if (isOneBitField(e, member)) {
    OperandNode* position = integerConstant(p, member.bit_position, BT_Int);
    build_operator_node(p, form4 ? OP_BitFieldFar : OP_BitFieldNear, address, position);
    set_entry_base(e, BT_Bit);
    e.lvalue = 1;
    store_operand(p, e);
    e.symbol = &member;
    return push_operand(p, e);
  }
  build_operator_node(p, form4 ? OP_Indirect : OP_ArrayElement, address, nullptr);
  takePrivateIfRetyped(p, e);
  e.lvalue = isStructure(e) ? 0 : 1;
  store_operand(p, e);
  e.symbol = &member;
  if (e.flags & EF_BitField) readBitField(p, e, member);
  push_operand(p, e);
}

// The entry's node already computes the address: the entry becomes that value, typed as a
// pointer to the object.
void becomeComputedAddress(Pass1& p, SemanticEntry& e) {
  makePointerType(p, e);
  e.lvalue = 0;
  e.symbol = nullptr;
  e.flags &= ~(EF_Const | EF_Volatile | EF_ReadOnly);
  p.semantics.current_node = e.node;
  p.semantics.current_value = e.value;
  describe_operand(p, e);
}

}  // namespace

void address_of(Pass1& p) {
  unfold_for_address(p);  // &k of a const k folded to its value takes k itself
  if (!check_operand(p)) return;
  SemanticEntry& e = top_operand(p);
  if (!p.semantics.unevaluated_depth) mark_assigned(p, e);
  if (startsWith(e, DV_Function) && e.node && e.node->node_class == NC_Variable) return;
  if (e.symbol && (storage_of(*e.symbol) == SC_Register || (e.flags & EF_RegisterAttribute)) && !(e.flags & EF_BitField) &&
      (!e.node || e.node->node_class == NC_Variable))
    return fail(p, E5009);
  // An array reached by an address computation (a member, a row of an array) stands for
  // that address, its own address too: its object is no variable (looked up as one, the
  // member's name became a symbol).
  if (startsWith(e, DV_Array) && isOp(e.node, OP_Add)) return becomeComputedAddress(p, e);
  if (!e.lvalue) {
    const bool array = startsWith(e, DV_Array) || (e.descriptor_length > 2 && e.descriptor[2] == DV_Array);
    const bool structure = isStructure(e) && !(e.name && e.name[0] == '@');
    if (!array && !structure) return fail(p, E5007, {"&"});
    if (array && e.value && e.node && e.node->uses < 2 && !is_array_leaf(*e.node)) e.value->flags |= VF_AddressTaken;
    e.lvalue = 1;
  }
  if (e.flags & EF_BitField) return fail(p, E5022, {"&"});
  const SemanticEntry object = e;
  OperandNode* n = e.node;
  if (isIndirection(n) && e.value->kind != VK_Variable) {
    e.node = n->left;
    if (n->uses > 1) --n->uses;
    ++e.node->uses;
    e.value = e.node->value;
    return becomeComputedAddress(p, e);
  }
  // The object itself, not the value a store left in its cache entry.
  const bool leaf = is_array_leaf(*n);
  if (!leaf && (n->node_class != NC_Variable || n->uses > 1)) {
    const std::uint16_t number = e.value->variable;
    find_variable_node(p, e);
    e.node = p.semantics.current_node;
    e.value = p.semantics.current_value;
    e.value->variable = number;
    if (object.value->flags & VF_AddressTaken) e.value->flags |= VF_AddressTaken;
  }
  if (e.value->variable) variable_entry(p, e.value->variable)->kind = VT_AddressTaken;
  if (leaf) address_of_designator(p, e);
  else build_operator_node(p, OP_Address, e.node, nullptr);
  makePointerType(p, e);
  e.lvalue = 0;
  e.symbol = nullptr;
  e.flags &= ~(EF_Const | EF_Volatile | EF_ReadOnly);
  store_operand(p, e);
}

void address_of_designator(Pass1& p, SemanticEntry& e) {
  OperandNode* copy = copy_node(p, *e.node);
  if (e.node->uses > 1) --e.node->uses;
  copy->value->flags |= VF_AddressTaken;
  build_operator_node(p, OP_Address, copy, nullptr);
  e.node = p.semantics.current_node;
  e.value = p.semantics.current_value;
}

void member_of(Pass1& p) {
  const char* name = rule_token(p, 3).text.c_str();
  if (!check_operand(p)) return;
  SemanticEntry& e = top_operand(p);
  if (!isStructure(e)) return fail(p, E5005, {name});
  SymbolRecord* m = lookupMember(p, e, name);
  if (!m) return;
  if (isOp(e.node, OP_ArrayElement)) {
    OperandNode* n = e.node;
    if (n->uses > 1) --n->uses;
    e.node = n->left;
    e.value = e.node->value;
  }
  buildMemberAccess(p, *m);
}

void member_through_pointer(Pass1& p) {
  const char* name = rule_token(p, 3).text.c_str();
  if (!check_operand(p)) return;
  SemanticEntry& e = top_operand(p);
  const bool single = e.descriptor_length == 2 || e.descriptor_length == 3;
  const bool aggregate = entry_base(e) == BT_Struct || entry_base(e) == BT_Union;
  if (!single || e.descriptor[0] == DV_Function || !aggregate) return fail(p, E5010, {name});
  SymbolRecord* m = lookupMember(p, e, name);
  if (!m) return;
  indirect_operand(p);
  if (top_operand(p).flags & EF_Error) return;
  buildMemberAccess(p, *m);
}

void subscript(Pass1& p) {
  if (!check_operands(p)) return;
  SemanticEntry& right = operand_at(p, 0);
  SemanticEntry& left = operand_at(p, 1);
  if (left.descriptor_length && right.descriptor_length) return report_binary_operand_error(p, E5027);
  if (isStructure(left) || isStructure(right)) return report_binary_operand_error(p, E5004, {"["});
  if (startsWith(left, DV_Array) && fold_const_element(p)) return;
  build_subscript(p);
}

void build_subscript(Pass1& p) {
  SemanticEntry& right = operand_at(p, 0);
  SemanticEntry& left = operand_at(p, 1);
  auto isBase = [](const SemanticEntry& e) {
    return e.descriptor_length && e.descriptor[0] != DV_Function && !is_function_or_pointer(e);
  };
  if (!isBase(left) && !isBase(right)) return report_binary_operand_error(p, E5003);
  if (isBase(right)) std::swap(operand_at(p, 0), operand_at(p, 1));
  if (entry_base(operand_at(p, 0)) == BT_Float || entry_base(operand_at(p, 0)) == BT_Double)
    return report_binary_operand_error(p, E5025);
  SemanticEntry& base = operand_at(p, 1);
  if (startsWith(base, DV_Array) && !base.lvalue && (isOp(base.node, OP_Indirect) || isOp(base.node, OP_ArrayElement))) {
    OperandNode* n = base.node;
    if (n->uses > 1) --n->uses;
    base.node = n->left;
    base.value = base.node->value;
  }
  hoist_constant_term(p);
  if (top_operand(p).flags & EF_Error) return;
  add_operands(p);
  if (top_operand(p).flags & EF_Error) return;
  indirect_operand(p);
}

namespace {

const char* incrementText(bool decrement) { return decrement ? "--" : "++"; }

bool checkIncrementable(Pass1& p, bool decrement) {
  SemanticEntry& e = top_operand(p);
  if (isStructure(e)) {
    fail(p, E5004, {incrementText(decrement)});
    return false;
  }
  if (!e.lvalue || startsWith(e, DV_Array) || startsWith(e, DV_Function)) {
    fail(p, E5007, {incrementText(decrement)});
    return false;
  }
  if (is_void_pointer(e)) {
    fail(p, E5023, {"void *"});
    return false;
  }
  if ((e.flags & EF_ReadOnly) || entry_is_const_object(e)) {
    fail(p, E5008);
    return false;
  }
  return true;
}

// target = target +/- 1; the result stands for the new value. A narrow unsigned field is
// stepped as the unsigned word it is read as: its promotion would change no stored bit.
void incrementOperand(Pass1& p, bool decrement) {
  SemanticEntry target = top_operand(p);
  if (target.node) ++target.node->uses;
  target.flags &= ~(EF_Assigned | EF_NarrowField);
  push_operand(p, target);
  push_int_constant(p, 1);
  if (decrement) subtract_operands(p);
  else add_operands(p);
  if (top_operand(p).flags & EF_Error) {
    pop_operand(p);
    return mark_error(top_operand(p));
  }
  // The new value has the target's type: no conversion warnings.
  operand_at(p, 1).flags |= EF_CompoundValue;
  assign_operands(p);
  SemanticEntry& r = top_operand(p);
  r.lvalue = 0;
  r.flags &= ~EF_ValueUsed;
  r.flags |= EF_SideEffect;
}

std::vector<PendingIncrement>& pendingList(Pass1& p) { return p.semantics.pending_increments; }

void carryOut(Pass1& p, std::size_t index) {
  PendingIncrement item = pendingList(p)[index];
  pendingList(p).erase(pendingList(p).begin() + static_cast<std::ptrdiff_t>(index));
  push_variable(p, *const_cast<SymbolRecord*>(item.symbol));
  if (checkIncrementable(p, item.decrement)) incrementOperand(p, item.decrement);
  pop_operand(p);
}

}  // namespace

void pre_increment(Pass1& p, bool decrement) {
  if (!check_operand(p)) return;
  SemanticEntry& e = top_operand(p);
  e.flags &= ~EF_ValueUsed;
  e.flags |= EF_SideEffect;
  if (!checkIncrementable(p, decrement)) return;
  incrementOperand(p, decrement);
}

void post_increment(Pass1& p, bool decrement) {
  if (!check_operand(p)) return;
  if (!checkIncrementable(p, decrement)) return;
  SemanticEntry& e = top_operand(p);
  e.flags &= ~EF_ValueUsed;
  e.flags |= EF_SideEffect;
  const bool plain = e.node && e.node->node_class == NC_Variable && e.symbol && !(e.flags & EF_Volatile) &&
                     (!startsWith(e, DV_Pointer) || e.value == e.node->value);
  if (plain && !p.semantics.unevaluated_depth && !option_given(p, O_Od)) {
    pendingList(p).push_back({e.symbol, decrement});
    e.lvalue = 0;
    return;
  }
  // The old value is kept in a temporary; the expression reads it.
  SemanticEntry target = pop_operand(p);
  SemanticEntry saved = target;
  if (saved.node) ++saved.node->uses;
  saved.symbol = nullptr;
  materialise_operator(p, saved);
  saved.lvalue = 0;
  push_operand(p, target);
  incrementOperand(p, decrement);
  pop_operand(p);
  saved.flags |= EF_SideEffect;
  push_operand(p, saved);
}

bool pending_increments(const Pass1& p) { return !p.semantics.pending_increments.empty(); }

void run_pending_increments(Pass1& p) {
  while (!pendingList(p).empty()) carryOut(p, pendingList(p).size() - 1);
}

void run_pending_increment_of(Pass1& p, const SymbolRecord& s) {
  std::vector<PendingIncrement>& list = pendingList(p);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].symbol == &s) return carryOut(p, i);
}

void reread_pending_operands(Pass1& p, const char* name, std::size_t below) {
  for (std::size_t i = 0; i < below && i < operand_count(p); ++i) {
    SemanticEntry& e = p.semantics.stack.entries[i];
    if (!e.node || (e.flags & EF_Error) || !e.symbol || !e.name || e.name[0] == '@' || isStructure(e)) continue;
    const bool own = e.node->node_class == NC_Variable && e.node->value->name && std::strcmp(e.node->value->name, e.name) == 0;
    if (own || std::strcmp(e.name, name) == 0 || !tree_reads_variable(e.node, name)) continue;
    const std::uint16_t number = e.value ? e.value->variable : 0;
    find_variable_node(p, e);
    e.node = p.semantics.current_node;
    e.value = p.semantics.current_value;
    e.value->variable = number;
  }
}

void settle_pending_increments(Pass1& p) {
  if (pendingList(p).empty()) return;
  if (operand_count(p) && top_operand(p).node && !(top_operand(p).flags & EF_Error)) {
    SemanticEntry& e = top_operand(p);
    if (e.node->node_class != NC_Constant) {
      e.symbol = nullptr;
      materialise_operator(p, e);
    }
  }
  run_pending_increments(p);
}

namespace {

// The assignment's value is the field as stored, not the whole unit around it: read from
// the stored unit as a read of the field is. The marks of the assignment itself stay (a
// statement of its own still only stores).
void storedFieldValue(Pass1& p, const SymbolRecord& field) {
  const SemanticEntry& stored = top_operand(p);
  if ((stored.flags & EF_Error) || !stored.node) return;
  const std::uint32_t marks = stored.flags & (EF_SideEffect | EF_ValueUsed | EF_Assigned);
  fieldFromUnit(p, field);
  SemanticEntry& value = top_operand(p);
  value.flags = (value.flags & ~(EF_SideEffect | EF_ValueUsed | EF_Assigned)) | marks;
  value.lvalue = 0;
}

// The unit read into a fresh temporary of the compiler's own, which is no volatile object.
void readUnitOnce(Pass1& p, SemanticEntry& unit) {
  OperandNode* read = unit.node;
  ++read->uses;
  unit.symbol = nullptr;
  materialise_operator(p, unit);
  ValueRecord* stored = read->value;
  while (stored->next) stored = stored->next;
  stored->flags &= ~VF_Volatile;
  unit.flags &= ~EF_Volatile;
  unit.value->flags &= ~VF_Volatile;
}

}  // namespace

bool store_bit_field(Pass1& p) {
  SemanticEntry& target = operand_at(p, 1);
  const SemanticEntry& value = operand_at(p, 0);
  if (!(target.flags & EF_BitField) || !target.base_node || !target.symbol || entry_base(value) == BT_Bit ||
      entry_base(target) == BT_Bit)
    return false;
  const SymbolRecord& field = *target.symbol;
  const std::uint32_t position = field.bit_position;
  const std::uint32_t mask = (1u << field.base_size) - 1;
  const std::uint32_t keep = ~(mask << position) & 0xFFFF;
  SemanticEntry unit = target;
  unit.flags &= ~(EF_BitField | EF_NarrowField | EF_Assigned);
  unit.node = target.base_node;
  unit.value = unit.node->value;
  unit.lvalue = 1;
  // A byte unit is read and stored as a byte: the value is narrowed to it, so the store
  // never writes the byte after the unit.
  const bool byteUnit = base_class_of(field) == BC_Char;
  if (byteUnit) {
    set_entry_base(unit, BT_UnsignedChar);
    unit.flags |= EF_Unsigned;
  }
  const SemanticEntry v = pop_operand(p);
  pop_operand(p);
  SemanticEntry unitTarget = unit;
  ++unit.node->uses;
  push_operand(p, unitTarget);
  unit.lvalue = 0;
  std::int32_t constant = 0;
  if (entry_integral_constant(v, constant)) {
    const std::uint32_t bits = (static_cast<std::uint32_t>(constant) & mask) << position;
    push_operand(p, unit);
    if (bits == 0 || keep + bits != 0xFFFF) {
      push_int_constant(p, keep);
      bit_and_action(p);
    }
    if (bits) {
      push_int_constant(p, bits);
      bit_or_action(p);
    }
  } else {
    // unit ^ ((unit ^ (v << p)) & (m << p)): the bits outside the field stay. A volatile
    // unit is read once, just before the store, into a temporary that the formula reads
    // twice: two reads could see two different units.
    if ((unit.flags & EF_Volatile) || (unit.node->value->flags & VF_Volatile)) readUnitOnce(p, unit);
    ++unit.node->uses;
    push_operand(p, unit);
    push_operand(p, unit);
    push_operand(p, v);
    if (position) {
      push_int_constant(p, position);
      shift_operands(p, OP_ShiftLeft);
    }
    xor_operands(p);
    push_int_constant(p, mask << position);
    bit_and_action(p);
    xor_operands(p);
  }
  // The unit's new byte, narrowed here so that the store itself converts nothing.
  if (byteUnit) convert_operand(p, top_operand(p), BT_UnsignedChar);
  assign_operands(p);
  storedFieldValue(p, field);
  return true;
}

}  // namespace yelta
