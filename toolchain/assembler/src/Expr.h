// Assembler expressions: operator-precedence parsing over the lexer's tokens into an
// expression value that keeps usage type, physical segment and relocation, so that the
// linker can finish what the assembler cannot know.
#pragma once

#include <cstdint>

#include "Value.h"

namespace kasmo {

struct Asm;

enum Unresolved : int { UR_None = 0, UR_Undefined = 1, UR_Forward = 2 };

struct ExprState {
  ExprValue value;           // the current expression value
  int unresolved = UR_None;  // the not-yet-resolved mark
  std::uint32_t shiftCount = 0;
  bool loneDsr = false;
  int depth = 0;             // open parentheses
  int operands = 0;          // operands read at the top level (for the lone-DSR test)
};

// Parses one expression from the current token on; the result is in a.expr.value.
std::uint32_t evaluateExpression(Asm& a);

}  // namespace kasmo
