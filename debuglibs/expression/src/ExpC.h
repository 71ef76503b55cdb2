// C-syntax operands and operators. Every operand lives in the parse's operand pool and
// is named by its index; -1 stands for a missing operand (an earlier failure), which
// makes every result built on it missing too.
#pragma once

#include "ExpState.h"

namespace lumevo {

enum COperator : int {
  C_ADD, C_SUB, C_MUL, C_DIV, C_MOD, C_SHL, C_SHR, C_LT, C_LE, C_GT, C_GE, C_EQ, C_NE,
  C_AND, C_XOR, C_OR, C_ANDAND, C_OROR, C_PLUS, C_NEG, C_NOT, C_LNOT
};

// Basic type codes of type and cast chains.
enum CBasicType : int {
  C_CHAR = 0, C_INT = 1, C_LONG = 2, C_FLOAT = 3, C_DOUBLE = 4, C_STRUCT = 5, C_UNION = 6,
  C_VOID = 7, C_SHORT = 8, C_LONG_DOUBLE = 9, C_ENUM = 10, C_TYPEDEF = 11
};

// Primaries.
int cConstant(std::uint64_t value, bool isFloat);
int cIdentifier(const ExpSemantic& ident);

// Operators of the watch, number and list modes.
int cBinary(int op, int left, int right);
int cUnary(int op, int operand);
int cSubscript(int array, int index);
int cDereference(int operand);
int cAddressOf(int operand);
int cMember(int operand, const ExpSemantic& ident, bool arrow);

// Operators of the address mode, on plain numbers.
int addrBinary(int op, int left, int right);
int addrUnary(int op, int operand);

// Casts: a chain index from the type name, then the stars, then applied to an operand.
int castBasic(int code);
int castTag(int code, const ExpSemantic& ident);
int castTypedef(int typedefIndex);
int castStars(int chain, int stars);
int cCast(int chain, int operand);

// Results of the C modes.
bool finishCAddress(int operand);
bool finishCNumber(int operand);
bool appendCList(int operand);
bool finishCWatch(int operand);
// Fills the watch record from an operand; false when a tag cannot be found.
bool fillCWatch(const ExpOperand& operand);

}  // namespace lumevo
