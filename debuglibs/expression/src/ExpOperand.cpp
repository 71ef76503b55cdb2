// C operands: the pool, type-chain questions, target reads, and the primaries (constants,
// variables of the C-level store found by scope, and C labels).
#include <algorithm>

#include "ExpTypes.h"

namespace lumevo {

// Index -1 stands for a missing operand and gives null, so an operator fed by a failed step fails
// as well.
ExpOperand* operandAt(int index) {
  auto& pool = expState().operands;
  return index >= 0 && static_cast<std::size_t>(index) < pool.size() ? &pool[static_cast<std::size_t>(index)] : nullptr;
}

// The pool is a deque, so appending leaves pointers from operandAt valid; operators may hold their
// operands while they add a result.
int addOperand(ExpOperand operand) {
  auto& pool = expState().operands;
  pool.push_back(std::move(operand));
  return static_cast<int>(pool.size()) - 1;
}

int failWith(DWORD error) {
  expFail(error);
  return -1;
}

int evalFailure() { return failWith(EXP_ERR_EVAL); }

// An index past the chain gives null, which the type questions below answer with false.
const Hierarchy* elementAt(const ExpOperand& op, std::size_t index) {
  return index < op.type.size() ? &op.type[index] : nullptr;
}

bool isBasic(const Hierarchy* h, int code) { return h && h->kind == H_BASIC && h->value1 == code; }
bool isStructOrUnion(const Hierarchy* h) { return isBasic(h, C_STRUCT) || isBasic(h, C_UNION); }

// Long double is read as 8 bytes, so it holds a double like double does.
bool isFloating(const ExpOperand& op) {
  const Hierarchy* h = currentElement(op);
  return isBasic(h, C_FLOAT) || isBasic(h, C_DOUBLE) || isBasic(h, C_LONG_DOUBLE);
}

bool isPointerLike(const ExpOperand& op) {
  const Hierarchy* h = currentElement(op);
  return h && (h->kind == H_POINTER || h->kind == H_ARRAY);
}

bool isFrameStorage(int storage) { return storage == CDB_LOCAL || storage == CDB_ARGUMENT; }

// Arrays, functions, structures and unions have an address but no single value to read; pointers
// and enumerations do have one.
bool isReadable(const Hierarchy* h) {
  if (!h) return false;
  if (h->kind == H_POINTER) return true;
  return h->kind == H_BASIC && !isStructOrUnion(h) && h->value1 != C_TYPEDEF && h->value1 != C_VOID;
}

// Every code other than structure or union is looked up as an enumeration. A missing store or
// unknown id gives false and leaves tag and members untouched.
bool findTag(int code, WORD typeId, unitCInfo* unit, resultSuUnEnumRecord& tag, std::vector<resultVarRecord>& members) {
  CQuarn* store = expState().store;
  if (!store) return false;
  BOOL found = code == C_STRUCT  ? store->findStructId(typeId, unit)
               : code == C_UNION ? store->findUnionId(typeId, unit)
                                 : store->findEnumId(typeId, unit);
  if (!found) return false;
  tag = *store->getSuUnEnumRecord();
  members.clear();
  if (tag.members)
    for (POSITION pos = tag.members->GetHeadPosition(); pos;) members.push_back(tag.members->GetNext(pos));
  // The list pointer is dropped so that callers use only the copied members.
  tag.members = nullptr;
  return true;
}

std::uint64_t basicSize(const ExpOperand& op, const Hierarchy& h) {
  // Indexed by basic type code. Structures and unions take their size from the store instead, and
  // an unknown tag or code gives 0.
  static constexpr std::uint64_t kSizes[] = {1, 2, 4, 4, 8, 0, 0, 0, 2, 8, 2, 0};
  if (h.value1 == C_STRUCT || h.value1 == C_UNION) {
    resultSuUnEnumRecord tag;
    std::vector<resultVarRecord> members;
    return findTag(h.value1, h.value2, op.var.unit, tag, members) ? tag.size : 0;
  }
  return h.value1 < std::size(kSizes) ? kSizes[h.value1] : 0;
}

// A pointer is far when the element after it says so: a pointer's far attribute, or
// for a basic type the variable's far flag.
bool pointerIsFar(const ExpOperand& op, std::size_t index) {
  const Hierarchy* next = elementAt(op, index + 1);
  if (!next) return false;
  if (next->kind == H_POINTER) return (next->value1 & PTR_FAR) != 0;
  // A pointer to an array or a function is not far by this test; elementSize widens function
  // pointers itself.
  return next->kind == H_BASIC && (op.var.attrFlags & ATTR_FAR);
}

// Multiplies array dimensions until another kind of element ends the walk. For int a[3][4], index
// 1 gives 4 * 2 = 8 bytes, the step of a + 1. A chain with no such element gives 0.
std::uint64_t elementSize(const ExpOperand& op, std::size_t index) {
  std::uint64_t count = 1;
  for (const Hierarchy* h = elementAt(op, index); h; h = elementAt(op, ++index)) {
    switch (h->kind) {
      case H_ARRAY: count *= h->value1; break;
      case H_FUNCTION: return count * 3;
      case H_POINTER: {
        const Hierarchy* next = elementAt(op, index + 1);
        // Far pointers and function pointers take 4 bytes, others 2; what lies behind the pointer
        // does not matter for its size.
        bool wide = pointerIsFar(op, index) || (next && next->kind == H_FUNCTION);
        return count * (wide ? 4 : 2);
      }
      default: return count * basicSize(op, *h);
    }
  }
  return 0;
}

// Cuts without sign extension: an int holding all ones becomes 0xFFFF. Floating values pass whole,
// as their bits are a pattern.
std::uint64_t trimToBasic(std::uint64_t value, int code) {
  switch (code) {
    case C_CHAR: return value & 0xFF;
    case C_INT:
    case C_SHORT: return value & 0xFFFF;
    case C_LONG: return value & 0xFFFFFFFF;
    default: return value;
  }
}

bool readMemory(int kind, std::uint64_t address, std::uint64_t size, std::uint64_t& value) {
  value = 0;
  // Nothing to read counts as success with value 0, without a call to the target.
  if (size == 0) return true;
  // The address is checked before the cast to 32 bits, which would otherwise wrap it to a
  // different place.
  if (size > 8 || address > 0xFFFFFFFFu) return false;
  std::uint64_t read = 0;
  if (!expState().evaluator->ReadMemoryBytes(kind, static_cast<DWORD>(address), static_cast<int>(size), &read)) return false;
  // A shift by 64 bits is undefined, so 8 bytes skip the mask. For 2 bytes the mask is 0xFFFF.
  value = size == 8 ? read : read & ((std::uint64_t(1) << (8 * size)) - 1);
  return true;
}

bool readRegister(int reg, std::uint64_t& value) {
  std::uint64_t read = 0;
  if (!expState().evaluator->ReadRegister(reg, &read)) return false;
  value = read;
  return true;
}

namespace {

// Where a variable lies: its register, its frame slot or its linear address.
bool locateVariable(ExpOperand& op) {
  const resultVarRecord& r = op.var;
  // Tested before the plain frame case, because a register variable has frame storage too, but its
  // address is a register number and not an offset.
  if (isFrameStorage(r.kind) && (r.attrFlags & ATTR_REGISTER)) {
    op.address = r.address;
    // failWith returns -1, which would convert to true in a bool function; the comma makes the
    // result false.
    if (!readRegister(static_cast<int>(r.address), op.value)) return failWith(EXP_ERR_READ_REGISTER), false;
    return true;
  }
  if (isFrameStorage(r.kind)) {
    std::uint64_t fp = 0;
    // Locals lie below the frame pointer and arguments above it. The sum wraps at 16 bits: with fp
    // 0x10, a local at offset 0x20 lies at 0xFFF0.
    if (!readRegister(EXP_REG_FP, fp)) return failWith(EXP_ERR_NOT_FOUND), false;
    // Frames lie in the 16-bit data space.
    op.address = (r.kind == CDB_LOCAL ? fp - r.address : fp + r.address) & 0xFFFF;
  } else {
    // The segment forms the upper word: segment 2 and address 0x1234 give 0x21234.
    op.address = std::uint64_t(r.segment) * 0x10000 + r.address;
  }
  // Types without a single value keep only their address, and value stays 0.
  if (!isReadable(currentElement(op))) return true;
  int kind = isFrameStorage(r.kind) ? MEM_FRAME : (r.attrFlags & ATTR_IN_DATA) ? MEM_DATA : MEM_PROGRAM;
  if (!readMemory(kind, op.address, r.size, op.value)) return failWith(EXP_ERR_READ_MEMORY), false;
  return true;
}

int variableOperand(const resultVarRecord& record) {
  // Refused before locateVariable, so the target is not read for such a variable.
  if (record.attrFlags & ATTR_REFUSED) return failWith(EXP_ERR_REFUSED);
  ExpOperand op;
  op.name = record.name;
  op.cls = OPERAND_OBJECT;
  op.var = record;
  op.var.type.RemoveAll();
  for (POSITION pos = record.type.GetHeadPosition(); pos;) op.type.push_back(record.type.GetNext(pos));
  op.storage = record.kind;
  // An empty chain means a plain number in fillCWatch, so a variable without a type must not enter
  // the pool.
  if (op.type.empty()) return failWith(EXP_ERR_NO_TYPE);
  if (!locateVariable(op)) return -1;
  return addOperand(std::move(op));
}

// The label's linear address becomes the operand's value, with no type chain. STORAGE_LABEL is
// what lets cBinary refuse it and fillCWatch recognise it. The first label of the first record is
// taken.
int labelOperand(const CString& name) {
  CQuarn* store = expState().store;
  if (!store->findLabel(name, expState().codeAddress) || store->getLabel()->IsEmpty()) return failWith(EXP_ERR_NOT_FOUND);
  const resultLabelRecordList& record = store->getLabel()->GetHead();
  if (record.labels.IsEmpty()) return failWith(EXP_ERR_NOT_FOUND);
  ExpOperand op;
  op.name = name;
  op.storage = STORAGE_LABEL;
  op.value = std::uint64_t(record.segment) * 0x10000 + record.labels.GetHead().address;
  return addOperand(std::move(op));
}

}  // namespace

// The value is not cut to the width of int: 100000 keeps all its bits. A floating constant must
// arrive as the bits of a double.
int cConstant(std::uint64_t value, bool isFloat) {
  ExpOperand op;
  op.value = value;
  op.var.attrFlags = ATTR_SIGNED;
  op.type.push_back(Hierarchy{H_BASIC, static_cast<WORD>(isFloat ? C_DOUBLE : C_INT), 0, 0});
  return addOperand(std::move(op));
}

int cIdentifier(const ExpSemantic& ident) {
  ExpState& s = expState();
  // This check also covers labelOperand, which uses the store without testing it.
  if (!s.store) return failWith(EXP_ERR_NOT_FOUND);
  CString name(s.text.substr(static_cast<std::size_t>(ident.pos), static_cast<std::size_t>(ident.len)));
  DWORD at = s.codeAddress;
  CQuarn& store = *s.store;
  // The order is the scope rule: a local hides an argument, which hides a static global, then a
  // global. The chain stops at the first hit, so the variable record read next belongs to that
  // lookup. Labels come last.
  if (store.findLocal(name, at) || store.findArgument(name, at) || store.findStaticGlobal(name, at) ||
      store.findGlobal(name))
    return variableOperand(store.getVariableRecord());
  return labelOperand(name);
}

}  // namespace lumevo
