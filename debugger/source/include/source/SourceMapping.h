// Between code addresses and source lines. Addresses are linear (segment << 16 + offset);
// lines are 1-based here, where they meet the debug information. A line with code has one
// or more inclusive address ranges in the debug information's order; a range that no
// later record closed ends at the open end 0xFFFFFF, which each user treats as the Parts
// of the window say (drawing never takes it as the program counter's line).
#pragma once

#include <vector>

#include "platform/afx/CString.h"
#include "platform/afx/AfxTypes.h"

class QuarnJ5;
class CRegisterCommand;

constexpr DWORD kOpenRangeEnd = 0xFFFFFF;

struct SourceRange {
  DWORD start = 0;
  DWORD end = 0;
  bool Holds(DWORD address) const { return start <= address && address <= end; }
};

struct SourceLocation {
  CString unit;
  CString file;
  int line = 0;  // 1-based
};

// The line of an address; false when no line record holds it.
bool FindSourceLine(QuarnJ5& dbg, DWORD address, SourceLocation* where);
// The ranges of a line; empty when the line has no code.
std::vector<SourceRange> FindLineRanges(QuarnJ5& dbg, const CString& unit, const CString& file, int line);
// The address of the public code symbol "_main"; false when there is none.
bool FindMainAddress(QuarnJ5& dbg, DWORD* address);
// The program counter as a linear address; false without a register command object.
bool ReadPcLinear(CRegisterCommand* registers, DWORD* address);
