// The constant expressions of #if and #elif: a scanner of their own over the directive line
// (identifiers offered to the macro expander first), and a shift-reduce driver over the
// parse tables generated from IfExpression.y, with a state stack and an operand stack,
// evaluating as it reduces. int and unsigned int are 16 bits wide, long 32.
#pragma once

#include <cstdint>

namespace yelta {

struct Pass1;

// Token codes: the grammar's terminals, 200 scan again, 45 an invalid byte; the other C
// punctuators have codes no rule accepts.
enum IfTokenCode : std::uint8_t {
  IT_End = 0, IT_Identifier = 1, IT_Number = 2, IT_LeftParen = 3, IT_RightParen = 4, IT_Not = 5,
  IT_Complement = 6, IT_Star = 7, IT_Slash = 8, IT_Percent = 9, IT_Plus = 10, IT_Minus = 11,
  IT_ShiftLeft = 12, IT_ShiftRight = 13, IT_Less = 14, IT_LessEqual = 15, IT_Greater = 16,
  IT_GreaterEqual = 17, IT_Equal = 18, IT_NotEqual = 19, IT_And = 20, IT_Xor = 21, IT_Or = 22,
  IT_AndAnd = 23, IT_OrOr = 24, IT_Question = 25, IT_Colon = 26, IT_OtherPunctuator = 30,
  IT_Invalid = 45, IT_ScanAgain = 200,
};

struct IfToken {
  std::uint8_t code = IT_End;
  std::uint32_t value = 0;
  std::uint16_t type = 3;  // ConstantType
};

// Skips blanks, comments and finished expansions of the directive line.
void skip_expression_blanks(Pass1& p);
// Scans one expression token at the cursor (also #line's number).
IfToken scan_if_token(Pass1& p);
// Evaluates the rest of the directive line; true when the value is not zero. Leaves every
// expansion.
bool evaluate_if_expression(Pass1& p);

}  // namespace yelta
