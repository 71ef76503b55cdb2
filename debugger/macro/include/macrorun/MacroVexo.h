// The debugger's macro class: the command language of the macro libraries with the two
// operations that need the target, the evaluation of a value through the expression
// evaluator at the program counter and the IF test. It keeps no state of its own: each
// call reads the target and the debug information anew.
#pragma once

#include "macro/MacroVexoBase.h"

class CMacroVexo : public CMacroVexoBase {
 public:
  // 1 when the IF line's condition holds; an operand that cannot be read makes it false.
  int ResolveNames(MacroInfo& info) override;
  // 1 with the value stored when the text is an address, an assembler or C watch
  // expression, or a number (tried in that order); 0 with the value untouched.
  int EvaluateExpression(int kind, const char* text, ULONGLONG& value) override;
};

// The program counter's linear address (segment * 0x10000 + offset).
DWORD MacroProgramCounter();

// The byte at a linear data address: data memory below 0x10000, physical-segment memory
// above; false when the read fails (reported by the target layer).
bool ReadMacroMemoryByte(DWORD address, ULONGLONG& value);
