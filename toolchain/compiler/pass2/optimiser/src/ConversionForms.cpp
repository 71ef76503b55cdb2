/*
 * Classifies conversion nodes and builds or retypes nodes for the rewrites that narrow integer
 * arithmetic. The tests build on each other: is_integer_conversion admits a node, source_class_of
 * settles how its operand is read, and the widening and narrowing tests compare the widths of the
 * two classes. Apart from retype and the two node builders, nothing here changes a tree.
 */
#include "ConversionForms.h"

#include "DataFlow.h"
#include "Operations.h"
#include "TreeEdits.h"

namespace yorva {

// Relies on the classes from OC_SignedByte to OC_Bit being consecutive, with no other kind between
// them.
bool is_integer_class(std::uint32_t cls) { return cls >= OC_SignedByte && cls <= OC_Bit; }

bool is_byte_operand_class(std::uint32_t cls) { return cls == OC_SignedByte || cls == OC_UnsignedByte; }

std::uint16_t integer_width(std::uint32_t cls) {
  return is_integer_class(cls) && cls != OC_Bit ? operand_class_bytes(cls) : 0;
}

bool is_low_bits_operation(std::uint8_t op) {
  // Quotients and right shifts are left out because high bits move down into their result: 0x100 /
  // 2 is 0x80, while the low byte alone gives 0.
  return op == TO_Add || op == TO_Multiply || op == TO_Complement || op == TO_Negate || op == TO_And ||
         op == TO_Or || op == TO_Xor || op == TO_Subtract;
}

bool is_integer_conversion(const OperandTreeNode* n) {
  if (!n || n->kind != NK_Operator || n->op != TO_Convert || !n->left) return false;
  const std::uint32_t to = class_of(n);
  const std::uint32_t from = class_of(n->left);
  if (!is_integer_class(to) || !is_integer_class(from) || !is_integer_class(source_class_of(n))) return false;
  // A long of 3 bytes is a far pointer: no integer of its class.
  return (to == OC_Bit || n->value->width == operand_class_bytes(to)) &&
         (from == OC_Bit || n->left->value->width == operand_class_bytes(from));
}

std::uint32_t source_class_of(const OperandTreeNode* n) {
  const std::uint32_t own = n->source_class;
  const std::uint32_t operand = class_of(n->left);
  // The line's source class names the sign; the operand's width stays its own.
  if (is_integer_class(own) && integer_width(own) == integer_width(operand)) return own;
  // A source class of another width is ignored: a word source over a byte operand still reads a
  // byte.
  return operand;
}

// A bit counts as 0 bytes, so bit to byte is a widening. A change of sign at one width is neither
// a widening nor a narrowing.
bool is_widening(const OperandTreeNode* n) {
  return is_integer_conversion(n) && integer_width(class_of(n)) > integer_width(source_class_of(n));
}

bool is_narrowing(const OperandTreeNode* n) {
  return is_integer_conversion(n) && integer_width(class_of(n)) < integer_width(source_class_of(n));
}

bool is_unsigned_byte_widening(const OperandTreeNode* n) {
  return is_widening(n) && source_class_of(n) == OC_UnsignedByte;
}

bool is_signed_byte_widening(const OperandTreeNode* n) { return is_widening(n) && source_class_of(n) == OC_SignedByte; }

bool is_unsigned_operation(const OperandTreeNode* n) { return (n->value->flags & kUnsignedBit) != 0; }

// The first value record is the node's own; those chained after it are its destinations.
bool has_own_destinations(const OperandTreeNode* n) { return n->value->next != nullptr; }

bool is_removable(const OperandTreeNode* n) { return n->uses <= 1 && !has_own_destinations(n) && !is_volatile_node(n); }

// The uses' count names the statement of a node's first parent.
bool computed_earlier(const OperandTreeNode* n, std::uint16_t stmt) {
  return n->kind == NK_Operator && n->uses > 1 && n->value->stmt != stmt;
}

bool reads_only(const OperandTreeNode* n) {
  const auto quiet = [](const OperandTreeNode* o) {
    return !o || (!is_volatile_node(o) && !has_own_destinations(o) && !(o->kind == NK_Operator && o->op == TO_Call));
  };
  if (!quiet(n)) return false;
  ExpressionWalk walk(0x08);
  walk.begin(const_cast<OperandTreeNode*>(n));
  // Operands are tested from their parent, so leaves are covered even if the walk does not yield
  // them.
  while (const OperandTreeNode* o = walk.next())
    if (!quiet(o) || !quiet(o->left) || !quiet(o->right)) return false;
  return true;
}

bool has_address_marks(const OperandTreeNode* n) {
  const auto isAddress = [](const OperandTreeNode* a) {
    return a && a->kind == NK_Operator && (a->op == TO_Address || a->op == TO_FarAddress);
  };
  // Looks one level down only; an address deeper in the tree is not noticed.
  return n->far_mark || n->value->far_mark || n->value->width == 3 || isAddress(n) || isAddress(n->left) ||
         isAddress(n->right);
}

void retype(OperandTreeNode* n, std::uint32_t cls) {
  OperandValueRecord* v = n->value;
  // Flags outside the class and the sign stay as they were. A constant's stored value is not cut
  // here; constant_at does that.
  v->flags = (v->flags & ~(kClassMask | kUnsignedBit)) | cls | (is_unsigned_class(cls) ? kUnsignedBit : 0);
  v->width = operand_class_bytes(cls);
  // A bit is stored with width 1, although integer_width gives 0 for it.
  if (cls == OC_Bit) v->width = 1;
}

OperandTreeNode* new_constant(Pass2& p, std::uint64_t value, std::uint32_t cls, std::uint16_t stmt) {
  OperandTreeNode* c = new_tree_node(p, NK_Constant);
  make_constant(c, value, cls);
  retype(c, cls);
  c->value->stmt = stmt;
  c->uses = 1;
  return c;
}

OperandTreeNode* new_conversion(Pass2& p, OperandTreeNode* operand, std::uint32_t cls, std::uint16_t stmt) {
  OperandTreeNode* n = new_tree_node(p, NK_Operator);
  n->op = TO_Convert;
  // The operand's use count is left alone: the new node goes into the slot that held the operand
  // and takes over that use.
  n->left = operand;
  n->value->value_kind = VK_Expression;
  n->value->stmt = stmt;
  n->source_class = static_cast<std::uint8_t>(class_of(operand));
  retype(n, cls);
  n->uses = 1;
  return n;
}

bool constant_in_range(const OperandTreeNode* n, std::int32_t low, std::int32_t high) {
  if (!n || n->kind != NK_Constant) return false;
  const auto v = static_cast<std::uint32_t>(n->value->constant);
  // 64 bits keep an unsigned long of 0xFFFFFFFF positive, so it fails against a 32-bit high
  // instead of passing as -1.
  std::int64_t value = 0;
  switch (class_of(n)) {
    case OC_SignedByte: value = static_cast<std::int8_t>(v); break;
    case OC_SignedWord: value = static_cast<std::int16_t>(v); break;
    case OC_SignedLong: value = static_cast<std::int32_t>(v); break;
    case OC_UnsignedByte: value = v & 0xFF; break;
    case OC_UnsignedWord: value = v & 0xFFFF; break;
    case OC_UnsignedLong: value = v; break;
    default: return false;
  }
  return value >= low && value <= high;
}

std::uint64_t constant_at(std::uint64_t c, std::uint32_t cls) {
  const unsigned bits = cls == OC_Bit ? 1u : integer_width(cls) * 8u;
  // Classes without an integer width give 0 bits, and a shift by 32 would be undefined, so both
  // keep the low 32 bits.
  if (bits == 0 || bits >= 32) return static_cast<std::uint32_t>(c);
  std::uint32_t v = static_cast<std::uint32_t>(c) & ((1u << bits) - 1);
  // 0x1FF at a signed byte is cut to 0xFF and becomes 0xFFFFFFFF; at an unsigned byte it stays
  // 0xFF. The sign fills 32 bits, not all 64 of the result.
  if (!is_unsigned_class(cls) && cls != OC_Bit && (v >> (bits - 1))) v |= ~((1u << bits) - 1);
  return v;
}

}  // namespace yorva
