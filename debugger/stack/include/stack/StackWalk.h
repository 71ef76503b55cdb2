// The call-stack walk: from the program counter and the registers, the chain of C
// functions that led there, innermost first, read from the frame layout the compiler
// records for each function. The walk reads through a source (the debug information,
// registers and memory of the session, or a test's table) and never writes the target.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/afx/AfxTypes.h"

// What the debug information says of the function that holds a code address.
struct StackFunctionFacts {
  std::string name;
  WORD argumentSize = 0;  // the arguments that lie in the caller's frame
  // Bit 0: the return address is stored in the frame; bit 1: the caller's frame pointer
  // is (large model). None when the function's own record or its type has no frame.
  std::optional<BYTE> frameKind;
  WORD frameSize = 0;
  // Address ranges (start, end) of the function's blocks 1 and 2.
  std::optional<std::pair<DWORD, DWORD>> block1, block2;
};

class StackWalkSource {
 public:
  virtual ~StackWalkSource() = default;
  // None when no function of the debug information holds the address.
  virtual std::optional<StackFunctionFacts> FunctionAt(DWORD pc) = 0;
  virtual WORD FP() = 0;
  virtual WORD LR() = 0;
  virtual BYTE LCSR() = 0;
  virtual BYTE DataByte(DWORD address) = 0;
  // The code word at a linear address (low byte first).
  virtual WORD CodeWord(DWORD address) = 0;
  // The word at code address 0: the initial stack pointer, the top of the stack.
  virtual WORD StackTop() = 0;
  virtual bool LargeModel() const = 0;
};

inline constexpr const char* kUnknownFunction = "????????";

struct CallChain {
  std::vector<std::string> names;  // innermost first, then "main" or "????????"
  bool reachedMain = false;
};

// The walk from pc with sp as the innermost frame's value. In the small model a program
// counter in a function's prologue (block 1 before block 2) has the return address still
// in LR and SP moved only by the prologue's instructions before it, which the walk reads
// from the code. It ends at "main", at a code
// address that lies in no function ("????????"), after a function whose frame cannot be
// worked out, or with "????????" when the stack cannot hold another frame (each takes at
// least a word of it) or a step would give back the very frame it started from.
CallChain WalkCallChain(StackWalkSource& source, DWORD pc, DWORD sp);
