#include "Casts.h"

#include <cstring>

#include "ArithmeticOperators.h"
#include "Conditions.h"
#include "Conversions.h"
#include "Declarations.h"
#include "Diag.h"
#include "ObjectOperators.h"
#include "OperatorNodes.h"
#include "Pass1.h"
#include "Pools.h"
#include "SemanticStack.h"
#include "SymbolRecord.h"
#include "SymbolTable.h"
#include "TypeDescriptor.h"
#include "TypeOperations.h"

namespace yelta {

namespace {

constexpr std::uint8_t kClassBase[16] = {3, 6, 3, 9, 0, 3, 3, 3, 0, 1, 10, 11, 12, 0, 3, 0};

bool isPointer(const SemanticEntry& e) { return e.descriptor_length && e.descriptor[0] == DV_Pointer; }
bool isStructure(std::uint8_t b) { return b == BT_Struct || b == BT_Union; }
bool isFloating(std::uint8_t b) { return b == BT_Float || b == BT_Double; }

// Memory attributes written in a cast's type name are not kept: W4015, and they go.
void dropMemoryAttributes(Pass1& p, std::uint8_t* d, std::size_t length, std::uint8_t& own) {
  const DeclState& ds = p.decl;
  std::size_t i = 0;
  while (i < length && d[i] != DV_Pointer) i += entry_length(d[i]);
  if (i < length) {
    if ((d[i + 1] & (Q_Near | Q_Far)) && !ds.defaulted_first) report_warning(p, W4015);
    if (!ds.defaulted_first) d[i + 1] &= static_cast<std::uint8_t>(~(Q_Near | Q_Far));
    return;
  }
  if ((own & (Q_Near | Q_Far | Q_Huge)) && !ds.defaulted) report_warning(p, W4015);
  own &= static_cast<std::uint8_t>(~(Q_Near | Q_Far | Q_Huge));
}

// A private node for the entry: a copy of its node and value record with one use.
void makePrivate(Pass1& p, SemanticEntry& e) {
  OperandNode* c = copy_node(p, *e.node);
  if (e.node->uses > 1) --e.node->uses;
  e.node = c;
  e.value = c->value;
}

bool oddConstant(const OperandNode* n) { return n && n->node_class == NC_Constant && (n->value->word[0] & 1); }
bool isVariable(const OperandNode* n) { return n && n->node_class == NC_Variable; }

// A char-sized object read through a pointer to a wider one may sit at an odd address.
void checkAlignment(Pass1& p, const SemanticEntry& target, const SemanticEntry& operand) {
  const std::uint8_t tb = entry_base(target), ob = entry_base(operand);
  if (tb == BT_Char || tb == BT_UnsignedChar || tb == BT_Void) return;
  if (ob != BT_Char && ob != BT_UnsignedChar && ob != BT_Void) return;
  if (isStructure(tb) && target.descriptor_length == 2 && tag_record(p, target.tag).alignment == 1) return;
  const OperandNode* n = operand.node;
  const bool addition = n && n->node_class == NC_Operator && n->op == OP_Add && (isVariable(n->right) || oddConstant(n->right));
  if (isVariable(n) || oddConstant(n) || addition) report_warning(p, W4027);
}

// The error checks of a cast; false when one was reported.
bool checkCast(Pass1& p, const SemanticEntry& target, const SemanticEntry& operand) {
  const std::uint8_t tb = entry_base(target), ob = entry_base(operand);
  if (operand.value && operand.value->kind_mark) return report_binary_operand_error(p, E5030), false;
  if (!operand.descriptor_length && ob == BT_Void && !(tb == BT_Void && !target.descriptor_length))
    return report_binary_operand_error(p, E5030), false;
  if (target.descriptor_length) {
    if (target.descriptor[0] == DV_Array) return report_binary_operand_error(p, E5029), false;
    if (target.descriptor[0] == DV_Function) return report_binary_operand_error(p, E5028), false;
    if (!operand.descriptor_length && isFloating(ob)) return report_binary_operand_error(p, E5030), false;
    checkAlignment(p, target, operand);
    return true;
  }
  if (isStructure(tb) || (!operand.descriptor_length && isStructure(ob))) return report_binary_operand_error(p, E5030), false;
  if (operand.descriptor_length && isFloating(tb)) return report_binary_operand_error(p, E5030), false;
  return true;
}

void convertBy(Pass1& p, SemanticEntry& e, std::uint8_t op, std::uint8_t base, std::uint16_t size) {
  convert_by(p, e, op, base);
  e.node->explicit_cast = 1;
  if (e.node->uses < 2) e.value->size = size;
}

// A pointer to a pointer of another width: widened with its segment 0, or cut to its
// offset with W4025.
bool pointerToPointer(Pass1& p, const SemanticEntry& target, SemanticEntry& operand) {
  const std::uint16_t from = entry_size(p, operand), to = entry_size(p, target);
  if (from == 2 && to == 3) {
    convertBy(p, operand, OP_UnsignedToFar, entry_base(operand), 3);
    operand.flags = (operand.flags & ~(7u << EF_AddressClassShift)) | (1u << EF_AddressClassShift);
    return true;
  }
  if (from == 3 && to == 2) {
    report_warning(p, W4025);
    convertBy(p, operand, 78, entry_base(operand), 2);
    operand.flags &= ~(7u << EF_AddressClassShift);
    return true;
  }
  return false;
}

// A number cast to a pointer takes the pointer's width.
bool numberToPointer(Pass1& p, const SemanticEntry& target, SemanticEntry& operand) {
  const std::uint16_t from = entry_size(p, operand), to = entry_size(p, target);
  const bool operatorNode = operand.node && operand.node->node_class == NC_Operator;
  promote_operand(p, operand);
  if (from < to) {
    if (to == 3) convertBy(p, operand, (operand.flags & EF_Unsigned) ? OP_UnsignedToFar : OP_IntToFar, BT_FarAddress, 3);
    return to == 3;
  }
  if (operatorNode && from > to) {
    convertBy(p, operand, to == 2 ? 51 : 80, to == 2 ? BT_UnsignedInt : BT_FarAddress, to);
    return true;
  }
  return false;
}

// Both plain: widened by the usual conversion, narrowed by the cast narrowing. An unsigned
// field is converted from the unsigned value it holds, without the promotion.
void castArithmetic(Pass1& p, const SemanticEntry& target, SemanticEntry& operand) {
  const std::uint8_t tb = entry_base(target);
  if (tb >= BT_Int && tb != BT_Bit && !is_narrow_unsigned_field(operand)) promote_operand(p, operand);
  if (tb > entry_base(operand) && tb != BT_Bit) return convert_operand(p, operand, tb);
  narrow_conversion(p);
}

// Steps that convert the operand; true when they made a node.
bool convertOperand(Pass1& p, SemanticEntry& target, SemanticEntry& operand) {
  if (isPointer(target) && isPointer(operand)) return pointerToPointer(p, target, operand);
  if (operand.descriptor_length && !target.descriptor_length) {
    const bool far = entry_size(p, operand) == 3;
    operand.descriptor = nullptr;
    operand.descriptor_length = 0;
    set_entry_base(operand, far ? BT_FarAddress : BT_UnsignedInt);
    makePrivate(p, operand);
    operand.value->type = nullptr;
    operand.value->type_length = 0;
    operand.value->flags = (operand.value->flags & ~VF_BaseMask) | entry_base(operand);
  }
  if (!operand.descriptor_length && target.descriptor_length) return numberToPointer(p, target, operand);
  if (target.descriptor_length) {
    promote_operand(p, operand);
    makePrivate(p, operand);
    return true;
  }
  if (entry_base(target) == BT_Void) {
    makePrivate(p, operand);
    return true;
  }
  const OperandNode* before = operand.node;
  castArithmetic(p, target, operand);
  return operand.node != before;
}

std::uint16_t sizeOfEntry(Pass1& p, const SemanticEntry& e) {
  const std::uint8_t b = entry_base(e);
  if (e.flags & EF_BitField) return b == BT_Char || b == BT_UnsignedChar ? 1 : 2;
  if (e.descriptor_length) {
    SizedObject o;
    if (e.symbol) o = sized(*e.symbol);
    else o.attributes = memory_qualifiers(e);  // an element or an object read through
    o.tag = e.tag;
    o.base_size = base_type_size(b);
    if (isStructure(b)) o.base_class = b == BT_Struct ? BC_Struct : BC_Union;
    return type_size(p, e.descriptor, e.descriptor_length, o);
  }
  if (isStructure(b)) return tag_size(p, e.tag);
  return base_type_size(b);
}

}  // namespace

// An array operand stands for the address of its first element, a function designator for
// the function's address, as in any other operation. The cast retypes the node it converts,
// and the leaf retyped (the array's own, one a pointer took from an array, the function's)
// would read the object: the address gets a node of its own.
void decay_designator(Pass1& p, SemanticEntry& e) {
  decay_array(p, e);
  decay_function(p, e);
  if (!is_array_leaf(*e.node) && !is_function_leaf(*e.node)) return;
  address_of_designator(p, e);
  e.symbol = nullptr;  // the address is no read of the object
  store_operand(p, e);
}

void push_type_name(Pass1& p) {
  DeclState& d = p.decl;
  const DeclarationFrame& f = d.type_name;
  const BaseType bt = base_type_of_state(f.type_state);
  std::uint8_t base = kClassBase[bt.base_class & 0xF];
  if (bt.is_unsigned && (base == BT_Char || base == BT_Int || base == BT_Long)) ++base;
  const std::size_t length = d.type_name_descriptor.size();
  std::uint8_t* descriptor = length ? reinterpret_cast<std::uint8_t*>(string_space(p, length)) : nullptr;
  if (length) std::memcpy(descriptor, d.type_name_descriptor.data(), length);
  std::uint8_t own = d.type_name_memory;
  dropMemoryAttributes(p, descriptor, length, own);
  SemanticEntry e;
  e.flags = base;
  if (bt.is_unsigned || (base == BT_UnsignedChar || base == BT_UnsignedInt || base == BT_UnsignedLong)) e.flags |= EF_Unsigned;
  if (f.qualifiers & 0x100) e.flags |= EF_Volatile;
  if (f.qualifiers & 0x200) e.flags |= EF_Const;
  if (own & Q_Noreg) e.flags |= OPF_Noreg;
  // Where the innermost target lives, kept past a pointer level as a variable's symbol
  // keeps it: it gives the pointer its width.
  if (own & Q_Near) e.flags |= OPF_Near;
  if (own & Q_Far) e.flags |= OPF_Far;
  if (own & Q_Huge) e.flags |= OPF_Huge;
  e.descriptor = descriptor;
  e.descriptor_length = static_cast<std::uint16_t>(length);
  e.tag = isStructure(base) ? f.tag : 0;
  e.scalar_size = base_class_size(bt.base_class);
  push_operand(p, e);
}

void cast_expression(Pass1& p) {
  if (!check_operands(p)) return;
  if (is_logical_value(operand_at(p, 0).node)) logical_value(p);
  SemanticEntry& operand = operand_at(p, 0);
  SemanticEntry& target = operand_at(p, 1);
  if (!operand.node) return report_binary_operand_error(p, E5030);
  const std::uint32_t memory = operand.flags & (OPF_Near | OPF_Far | OPF_Huge);
  if (!checkCast(p, target, operand)) return;
  decay_designator(p, operand);
  const bool made = convertOperand(p, target, operand);
  SemanticEntry& value = operand_at(p, 0);
  if (value.node->node_class == NC_Constant && value.node->uses > 1) makePrivate(p, value);
  const bool isVolatile = (target.flags & EF_Volatile) != 0;
  if (isVolatile && value.node->uses > 1) makePrivate(p, value);
  SemanticEntry result = target;
  result.node = value.node;
  result.name = value.name;
  result.value = value.value;
  result.symbol = value.symbol;
  result.lvalue = (value.value->flags & VF_Lvalue) && !made && !isVolatile ? 1 : 0;
  result.flags = (result.flags & ~(3u << EF_StorageShift)) | (value.flags & (EF_SideEffect | EF_ValueUsed));
  if (!result.descriptor_length) result.flags = (result.flags & ~(OPF_Near | OPF_Far | OPF_Huge)) | memory;
  pop_operand(p);
  SemanticEntry& top = top_operand(p);
  top = result;
  p.semantics.current_node = top.node;
  p.semantics.current_value = top.value;
  describe_operand(p, top);
  if (isVolatile) top.value->flags |= VF_Volatile;
  const OperandNode* n = top.node;
  if (n->node_class == NC_Operator && (n->op == OP_UnsignedToFar || n->op == OP_IntToFar) && n->left &&
      n->left->node_class == NC_Operator && n->left->op == OP_Address)
    n->left->value->flags = (n->left->value->flags & ~VF_BaseMask) | entry_base(top);
}

void sizeof_expression(Pass1& p) {
  const SemanticEntry e = top_operand(p);
  const bool function = e.descriptor_length && e.descriptor[0] == DV_Function;
  std::uint16_t size = 0;
  if (!(e.flags & EF_Error)) {
    if ((e.flags & EF_BitField) || function) report_error(p, E5038);
    else size = sizeOfEntry(p, e);
  }
  pop_operand(p);
  if (p.semantics.unevaluated_depth) --p.semantics.unevaluated_depth;
  p.semantics.sizeof_reported = false;
  if (!size && !(e.flags & EF_Error) && !((e.flags & EF_BitField) || function)) report_warning(p, W5036);
  SemanticEntry c;
  c.flags = std::uint32_t{BT_UnsignedInt} | EF_Unsigned;
  c.scalar_size = 2;
  find_constant_node(p, size, 0, BT_UnsignedInt, c);
  c.node = p.semantics.current_node;
  c.value = p.semantics.current_value;
  if (c.node->uses < 2) c.node->op = 0;
  push_operand(p, c);
}

}  // namespace yelta
