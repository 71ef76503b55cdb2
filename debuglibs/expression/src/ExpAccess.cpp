// Reaching other objects from an operand: dereference, subscript, address and members
// (bit fields included), each reading what it reaches from the target.
#include "ExpTypes.h"

namespace lumevo {
namespace {

// Reads the element at the index, lying at the address: basic types in data or program
// memory by the variable's flag, pointers by their own attribute; arrays, functions,
// structs and unions are not read. kind is the memory read, or -1 when none.
bool readElement(ExpOperand& op, std::size_t index, std::uint64_t size, int& kind) {
  const Hierarchy* h = elementAt(op, index);
  kind = -1;
  op.value = 0;
  if (!isReadable(h)) return true;
  if (h->kind == H_POINTER)
    kind = (h->value1 & PTR_PROGRAM) ? MEM_PROGRAM : MEM_DATA;
  else
    kind = (op.var.attrFlags & ATTR_POINTS_TO_DATA) ? MEM_DATA : MEM_PROGRAM;
  return readMemory(kind, op.address, size, op.value);
}

std::uint64_t pointedSize(const ExpOperand& op, std::size_t index, bool inArray) {
  const Hierarchy* h = elementAt(op, index);
  if (!h) return 0;
  if (h->kind != H_POINTER) return basicSize(op, *h);
  const Hierarchy* next = elementAt(op, index + 1);
  if (inArray && next && next->kind == H_FUNCTION) return 4;
  return pointerIsFar(op, index) ? 3 : 2;
}

}  // namespace

int cDereference(int operand) {
  ExpOperand* x = operandAt(operand);
  if (!x) return -1;
  if (x->cls == OPERAND_VALUE) return evalFailure();
  ExpOperand r = *x;
  if (x->cls == OPERAND_ADDRESS) {
    r.cls = OPERAND_OBJECT;
    return addOperand(std::move(r));
  }
  const Hierarchy* h = currentElement(*x);
  if (!h || (h->kind != H_POINTER && h->kind != H_ARRAY)) return evalFailure();
  std::size_t next = x->level + 1;
  const Hierarchy* target = elementAt(*x, next);
  bool array = h->kind == H_ARRAY;
  if (!array && target && target->kind == H_FUNCTION) return evalFailure();
  if (array) {
    if (h->value1) r.var.size /= h->value1;
  } else {
    r.address = x->value;
    r.storage = STORAGE_DEREFERENCED;
  }
  int kind = -1;
  if (!readElement(r, next, pointedSize(r, next, array), kind)) return failWith(EXP_ERR_READ_MEMORY);
  r.level = next;
  r.subscripts.push_back(0);
  if (!r.steps.empty()) r.steps.pop_back();
  bool inData = kind == MEM_DATA || (kind < 0 && !isFrameStorage(x->storage) && (x->var.attrFlags & ATTR_IN_DATA));
  r.var.attrFlags = static_cast<BYTE>(inData ? r.var.attrFlags | ATTR_IN_DATA : r.var.attrFlags & ~ATTR_IN_DATA);
  return addOperand(std::move(r));
}

int cSubscript(int array, int index) {
  ExpOperand* a = operandAt(array);
  if (!a || !operandAt(index)) return -1;
  if (a->cls == OPERAND_VALUE) return evalFailure();
  return cDereference(cBinary(C_ADD, array, index));
}

int cAddressOf(int operand) {
  ExpOperand* x = operandAt(operand);
  if (!x) return -1;
  if (x->cls == OPERAND_VALUE) return evalFailure();
  ExpOperand r = *x;
  for (const Hierarchy* h = currentElement(r); h && h->kind == H_ARRAY; h = currentElement(r)) {
    ++r.level;
    r.subscripts.push_back(0);
  }
  r.cls = OPERAND_ADDRESS;
  return addOperand(std::move(r));
}

namespace {

// Reads a bit field: the bytes that hold its bits, shifted down and masked to its width.
bool readBitField(ExpOperand& m, std::uint64_t base, int kind) {
  auto dot = static_cast<std::uint64_t>(expState().evaluator->dotValue());
  if (dot == 0) return false;
  std::uint64_t width = m.var.size;
  m.address = base * dot + m.var.address;
  std::uint64_t first = m.address / dot, last = (m.address + width) / dot, raw = 0;
  if (!readMemory(kind, first, last - first + 1, raw)) return expFail(EXP_ERR_READ_MEMORY), false;
  std::uint64_t shift = m.address % dot;
  raw = shift < 64 ? raw >> shift : 0;
  m.value = width >= 64 ? raw : raw & ((std::uint64_t(1) << width) - 1);
  return true;
}

int memberOperand(const ExpOperand& parent, const resultVarRecord& member, std::uint64_t base) {
  ExpOperand m;
  m.name = member.name;
  m.cls = OPERAND_OBJECT;
  m.var = member;
  m.var.type.RemoveAll();
  m.var.unit = parent.var.unit;
  m.var.attrFlags = static_cast<BYTE>((member.attrFlags & ~ATTR_IN_DATA) |
                                      ((parent.var.attrFlags & ATTR_POINTS_TO_DATA) ? ATTR_IN_DATA : 0));
  for (POSITION pos = member.type.GetHeadPosition(); pos;) m.type.push_back(member.type.GetNext(pos));
  m.storage = parent.storage;
  int kind = isFrameStorage(parent.storage) ? ((member.attrFlags & ATTR_REGISTER) ? MEM_REGISTER : MEM_FRAME)
                                            : ((m.var.attrFlags & ATTR_IN_DATA) ? MEM_DATA : MEM_PROGRAM);
  if (member.attrFlags & ATTR_BIT_FIELD) {
    if (!readBitField(m, base, kind)) return evalFailure();
    return addOperand(std::move(m));
  }
  m.address = base + std::uint64_t(member.segment) * 0x10000 + member.address;
  if (m.type.empty()) return failWith(EXP_ERR_NO_TYPE);
  if (isReadable(currentElement(m)) && !readMemory(kind, m.address, member.size, m.value))
    return failWith(EXP_ERR_READ_MEMORY);
  return addOperand(std::move(m));
}

}  // namespace

int cMember(int operand, const ExpSemantic& ident, bool arrow) {
  ExpOperand* x = operandAt(operand);
  if (!x) return -1;
  const Hierarchy* h = currentElement(*x);
  const Hierarchy* tag = arrow ? (h && h->kind == H_POINTER ? elementAt(*x, x->level + 1) : nullptr) : h;
  bool usable = arrow ? x->cls != OPERAND_ADDRESS : x->cls == OPERAND_OBJECT;
  if (!usable || !isStructOrUnion(tag)) return evalFailure();
  resultSuUnEnumRecord record;
  std::vector<resultVarRecord> members;
  if (!findTag(tag->value1, tag->value2, x->var.unit, record, members)) return evalFailure();
  const std::string& text = expState().text;
  std::string name = text.substr(static_cast<std::size_t>(ident.pos), static_cast<std::size_t>(ident.len));
  for (const resultVarRecord& member : members)
    if (member.name == name.c_str()) return memberOperand(*x, member, arrow ? x->value : x->address);
  return evalFailure();
}

}  // namespace lumevo
