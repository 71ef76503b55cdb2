// The reductions that make the operands of an instruction line: constants, names, frame
// names, addresses, indirections and members, each pushed on the line's operand stack as
// an entry with its tree. A class prefix before an operand ("c.", "v.") gives that operand
// its attribute. Constants elsewhere (the numbers of a FUNCTION line, "stacksize") are no
// operands and are passed over.
#include <cstring>

#include "Operations.h"
#include "Parser.h"
#include "Pass2.h"
#include "ReaderGrammar.h"

namespace yorva {

namespace {

// The entry on top of the stack, made an operator node over its own tree.
void wrapTop(Pass2& p, std::uint8_t op, OperandTreeNode* right) {
  TreeState& t = p.trees;
  if (!t.count) return;
  TreeOperandEntry& e = operand_entry(p, t.count);
  if (!e.node) return;
  const std::uint32_t shape = (e.flags & kClassMask) | (operation_info(p.reader.operation).is_unsigned ? kUnsignedBit : 0);
  // "v.[p]": the prefix marked the pointer's entry; the access through it is the volatile one.
  const std::uint32_t access = shape | (e.flags & kVolatileBit);
  e.node = op == TO_Indirect ? build_indirection(p, e.node, access, e.width) : build_operator_node(p, op, e.node, right);
  e.name = e.node->value->name;
  e.is_constant = false;
  e.is_register = false;
}

// A register read inside an operand ("[@R1]") takes the tree the register holds.
void bindInnerRegister(Pass2& p) {
  TreeState& t = p.trees;
  if (!t.count) return;
  TreeOperandEntry& e = operand_entry(p, t.count);
  if (e.is_register && !e.node) {
    e.node = register_value(p, e.name);
    e.is_register = false;
    if (!e.node) e.node = dummy_operand(p);
  }
}

// The address entry whose object size a trailing constant gives ("movi #_a, @R1, #0ah":
// _a is 10 bytes), or null when the constant is an operand of its own.
TreeOperandEntry* addressSizedBy(Pass2& p) {
  const std::uint16_t op = p.reader.operation;
  const std::uint32_t n = p.trees.count;
  auto isAddress = [&](std::uint32_t i) {
    const OperandTreeNode* node = operand_entry(p, i).node;
    return node && node->kind == NK_Operator && node->op == TO_Address && node->left;
  };
  const bool completes = (op == 227 && n == 1) || ((op == 160 || op == 164) && n == 2) || ((op == 3 || op == 7) && n == 3);
  if (!completes) return nullptr;
  if (isAddress(1)) return &operand_entry(p, 1);
  if ((op == 3 || op == 7) && isAddress(2)) return &operand_entry(p, 2);
  return nullptr;
}

// The addressed object is a block of the size; a variable's frame slot must hold all of it.
// The name's leaf, and the address over it, may be shared with other reads of the name in
// the block ("scwl _g6" before "movi #_g6, @R2, #02h"), which keep their class: the block
// is a leaf of this address's own.
void sizeAddressedObject(Pass2& p, TreeOperandEntry& address, std::uint16_t size) {
  OperandTreeNode*& a = address.node;
  OperandTreeNode* leaf = a->left;
  if (a->uses > 1 || leaf->uses > 1) {
    if (a->uses > 1) --a->uses, a = copy_node(p, a);
    if (leaf->uses > 1) --leaf->uses;
    a->left = copy_node(p, leaf);
  }
  OperandValueRecord* v = a->left->value;
  if (v) widen_to_block(p, v, v->var, size);
}

}  // namespace

void make_constant_operand(Pass2& p) {
  if (!p.trees.reading_operands) return;
  const Token& t = production_value(p, 1);
  const std::uint64_t value = t.low | (static_cast<std::uint64_t>(t.high) << 32);
  TreeOperandEntry* address = addressSizedBy(p);
  if (!address) return push_constant_operand(p, value, t.constant_class);
  sizeAddressedObject(p, *address, static_cast<std::uint16_t>(value & 0xFFFF));
}

// Only the latest string is ever read, by the line that holds it: one record serves every
// string of the file, however many lines of text it carries.
void make_string_record(Pass2& p) {
  auto* r = table_count(p, TK_StringRecords) ? table_item_as<StringRecord>(p, TK_StringRecords, 0)
                                              : table_new_as<StringRecord>(p, TK_StringRecords);
  const Token& t = production_value(p, 1);
  r->text = t.text;
  r->length = t.length;
}

const StringRecord& current_string(Pass2& p) {
  static const StringRecord kNone{"", 0};
  return table_count(p, TK_StringRecords) ? *table_item_as<StringRecord>(p, TK_StringRecords, 0) : kNone;
}

void name_operand(Pass2& p) {
  if (p.trees.reading_operands) push_name_operand(p, production_value(p, 1).text);
}

void operand_name(Pass2& p) {
  if (p.trees.reading_operands) push_name_operand(p, production_value(p, 1).text);
}

// "#name": the address of the name. "#[operand]" and "#name.n" are the address of the
// object that their own node reads, which code selection forms; no variable is named.
void immediate_operand(Pass2& p) {
  if (!p.trees.reading_operands) return;
  if (p.trees.count) {
    TreeOperandEntry& e = operand_entry(p, p.trees.count);
    const bool object = e.node && e.node->value && e.name == e.node->value->name;
    // The variable must stay where the address points, and code outside the function may
    // read and write it through the address: calls and stores through memory may change it
    // as they may change a global.
    if (!object && e.name && *e.name && *e.name != '_') {
      VariableEntry* v = variable_entry(p, variable_of(p, e.name));
      v->address_taken = 1;
      v->external = 1;
    }
    if (!object) name_itself(p, e);
  }
  wrapTop(p, TO_Address, nullptr);
}

// A string literal's name read as an operand of its own ("movi n.$$S2, _k", where the
// first pass converts a literal to an integer) stands for the literal's address, as
// "#$$S2" does: the literal is an array, and its value is where it lies.
void plain_operand(Pass2& p) {
  if (!p.trees.reading_operands || !p.trees.count) return;
  const TreeOperandEntry& e = operand_entry(p, p.trees.count);
  const char* name = e.name;
  const bool literal = name && std::strncmp(name, "$$S", 3) == 0 && name[3] >= '0' && name[3] <= '9';
  if (literal && e.node && e.node->kind == NK_Name) immediate_operand(p);
}

// "[operand]": the memory the operand points at.
void bracket_operand(Pass2& p) {
  if (!p.trees.reading_operands) return;
  read_called_pointer(p);
  bindInnerRegister(p);
  wrapTop(p, TO_Indirect, nullptr);
}

// "target.n": bit n of the target.
void member_operand(Pass2& p) {
  TreeState& t = p.trees;
  if (!t.reading_operands || t.count < 2) return;
  OperandTreeNode* bit = operand_entry(p, t.count).node;
  drop_operands(p, 1);
  bindInnerRegister(p);
  wrapTop(p, TO_BitAccess, bit);
}

// A constant address: the memory there.
void absolute_address_operand(Pass2& p) {
  if (!p.trees.reading_operands) return;
  wrapTop(p, TO_Indirect, nullptr);
}

// "c[operand]": the memory at the operand plus c.
void offset_address_operand(Pass2& p) {
  TreeState& t = p.trees;
  if (!t.reading_operands || t.count < 2) return;
  OperandTreeNode* base = (bindInnerRegister(p), operand_entry(p, t.count).node);
  OperandTreeNode* offset = operand_entry(p, t.count - 1).node;
  drop_operands(p, 1);
  TreeOperandEntry& e = operand_entry(p, t.count);
  e.node = base;
  wrapTop(p, TO_Add, offset);
  wrapTop(p, TO_Indirect, nullptr);
}

// "c." const, "v." volatile; "r." and "zp." say where the operand lives, which the trees
// do not keep.
void SetOperandQualifier(Pass2& p) {
  switch (production_value(p, 1).sub_code) {
    case 1: p.trees.pending_qualifiers |= kConstBit; break;
    case 2: p.trees.pending_qualifiers |= kVolatileBit; break;
    default: break;
  }
}

}  // namespace yorva
