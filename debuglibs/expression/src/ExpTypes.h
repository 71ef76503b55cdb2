// What the C operators share: the operand pool, questions about type chains, element
// sizes, and reads of the target through the current evaluator.
#pragma once

#include "ExpC.h"

namespace lumevo {

enum HierarchyKind : BYTE { H_BASIC = 0, H_ARRAY = 1, H_FUNCTION = 2, H_POINTER = 3 };

// Variable attribute flags.
enum : BYTE {
  ATTR_SIGNED = 0x01, ATTR_POINTS_TO_DATA = 0x02, ATTR_REGISTER = 0x04, ATTR_REFUSED = 0x08,
  ATTR_BIT_FIELD = 0x10, ATTR_FAR = 0x20, ATTR_IN_DATA = 0x40
};
// Pointer element attributes.
enum : WORD { PTR_PROGRAM = 0x02, PTR_FAR = 0x04 };

// Memory kinds of ReadMemoryBytes.
enum : int { MEM_PROGRAM = 0, MEM_DATA = 1, MEM_FRAME = 2, MEM_REGISTER = 3 };

ExpOperand* operandAt(int index);
int addOperand(ExpOperand operand);
// Records error 1002 unless one is set, and gives the missing operand.
int evalFailure();
int failWith(DWORD error);

const Hierarchy* elementAt(const ExpOperand& op, std::size_t index);
inline const Hierarchy* currentElement(const ExpOperand& op) { return elementAt(op, op.level); }
bool isBasic(const Hierarchy* h, int code);
bool isStructOrUnion(const Hierarchy* h);
bool isFloating(const ExpOperand& op);
bool isPointerLike(const ExpOperand& op);
bool isFrameStorage(int storage);
// Basic types whose value a variable, member or dereference reads.
bool isReadable(const Hierarchy* h);

// Bytes of the element at the index of the operand's chain, as pointer arithmetic steps.
std::uint64_t elementSize(const ExpOperand& op, std::size_t index);
// Size of a basic type (struct and union from the store); long double reads 8 bytes.
std::uint64_t basicSize(const ExpOperand& op, const Hierarchy& h);
bool pointerIsFar(const ExpOperand& op, std::size_t index);
std::uint64_t trimToBasic(std::uint64_t value, int code);

// Reads up to 8 bytes; false for a failed read, a larger size or an address beyond 32 bits.
bool readMemory(int kind, std::uint64_t address, std::uint64_t size, std::uint64_t& value);
bool readRegister(int reg, std::uint64_t& value);

// The tag record of a struct, union or enum element, members copied.
bool findTag(int code, WORD typeId, unitCInfo* unit, resultSuUnEnumRecord& tag, std::vector<resultVarRecord>& members);

}  // namespace lumevo
