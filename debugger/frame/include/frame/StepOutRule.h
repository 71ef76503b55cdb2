// Where Step out finds the return address of the C function at the program counter, and
// when it is offered at all: both read the function's attribute byte and its record in
// the debug information. Attribute 0x80 offers Step out; 0x10 marks a function that
// returns through the exception-level registers; 0x01 one that keeps its return address
// in its stack frame while the program counter lies in its outermost block (block 2).
// The record's return-address offset is -1 when the frame keeps none.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/afx/AfxTypes.h"

enum : BYTE {
  FUNC_ATTR_STEP_OUT = 0x80,
  FUNC_ATTR_EXCEPTION_RETURN = 0x10,
  FUNC_ATTR_FRAME_RETURN = 0x01,
};

enum class ReturnSource {
  None,       // not found: Step out does nothing
  Link,       // LR (with LCSR in the large model)
  Frame,      // the stack slot at SP plus the return-address offset
  Exception,  // ELR1 or ELR2 by the exception level (with ECSR1 or ECSR2)
};

// What the function's record says: its return-address offset and its outermost block
// (first and last address), when it has one.
struct StepOutRecord {
  DWORD retOffset = 0xFFFFFFFF;
  std::optional<std::pair<DWORD, DWORD>> outermostBlock;
};

// What the debug information and the registers say at the program counter.
struct StepOutFacts {
  DWORD pc = 0;
  bool functionFound = false;       // a function's block holds the program counter
  std::string name;                 // its name
  BYTE attributes = 0;              // its attribute byte
  std::optional<StepOutRecord> record;  // its record, or none
  bool firstAddressOfLine = false;  // the program counter starts a source line
  std::optional<int> exceptionLevel;    // PSW bits 1 and 0, when PSW reads
};

// The source of the return address, by the attribute byte and the record.
ReturnSource ChooseReturnSource(BYTE attributes, const std::optional<StepOutRecord>& record, DWORD pc);

// The enable rule's part after the idle test and the program counter's read.
bool StepOutOffered(const StepOutFacts& facts);
