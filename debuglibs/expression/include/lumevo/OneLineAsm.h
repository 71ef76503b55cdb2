// The one-line assembler of the debugger: one instruction line, typed by the user,
// becomes the code words to patch in at a code address (data-segment prefix word
// first). Labels and symbol operands are resolved through the assembler-level store;
// a label written in front of the instruction becomes a user symbol there.
//
// The words are those of the assembler for the same text; the line's own syntax,
// operand ranges and error numbers are the evaluator's (1000 syntax ... 1036).
#pragma once

#include "ambrel/CAsmDbgInfo.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CString.h"

#define LUMEVO_ONELINE_API __attribute__((visibility("default")))

class LUMEVO_ONELINE_API COneLineAsm {
 public:
  // Error numbers of the evaluator that the one-line assembler raises.
  enum : int {
    kErrSyntax = 1000,
    kErrSymbol = 1003,
    kErrRadix2 = 1009,
    kErrOctal = 1010,
    kErrDecimal = 1011,
    kErrHex = 1012,
    kErrRadix = 1013,
    kErrImm7 = 1022,
    kErrImm8 = 1023,
    kErrSpAdjust = 1024,
    kErrPswImm = 1025,
    kErrSegment = 1026,
    kErrCodeAddress = 1027,
    kErrAddress = 1028,
    kErrDisplacement = 1029,
    kErrRelative = 1031,
    kErrBit = 1032,
    kErrWidth = 1033,
    kErrVector = 1034,
    kErrLabel = 1035,
    kErrPrefix = 1036,
  };

  // The store must outlive the object; it is not owned.
  explicit COneLineAsm(CAsmDbgInfo* store) : m_store(store) {}

  // Assembles the line placed at the code address (segment * 0x10000 + offset), with
  // numbers in the radix when they carry no suffix and bit addresses counted in
  // dotValue bits per byte. Returns 0 and replaces the words (one per element), or
  // returns the error number of the first failure and leaves the words untouched.
  int Assemble(const CString& line, DWORD codeAddress, int radix, int dotValue, CDWordArray& words);

 private:
  CAsmDbgInfo* m_store;
};
