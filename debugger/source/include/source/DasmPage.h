// What the disassembly window shows for a top address and a number of lines, without a
// display: each line's address, label, instruction and object-code texts, whether it is
// the program-counter line, and its mark icons. The window draws exactly these lines.
#pragma once

#include <vector>

#include "source/DasmDoc.h"

// Icons of the mark column.
constexpr UINT kDasmIconBlank = 228;
constexpr UINT kDasmIconBreak = 230;
constexpr UINT kDasmIconBreakDisabled = 232;
constexpr UINT kDasmIconExecuted = 249;

struct DasmLine {
  CCodeAddress address;
  CString label;
  CString text;
  CString code;
  int length = 2;
  bool pc = false;
  UINT breakIcon = 0;     // 0: no breakpoint icon (outside executable areas)
  UINT executedIcon = 0;  // 0: the target has no executed marks
};

struct DasmPageRequest {
  CCodeAddress top;
  int topWord = 0;
  int visibleLines = 0;  // whole lines; one partly visible line more is built
  int codeWords = 0;
  DWORD codeEnd = 0;
  int pad = 0;
  BOOL showCode = TRUE;
  BOOL showAttribute = TRUE;
  BOOL vectorAsData = FALSE;
  CCodeAddress pc;
};

struct DasmPage {
  std::vector<DasmLine> lines;
  CCodeAddress second;  // the address of the second line
  CCodeAddress bottom;  // the address after the last whole line
};

// Builds the lines; a failed read sets readFailed, and with it set every later line
// shows "????" without reading.
DasmPage BuildDasmPage(CDasmDoc& doc, const DasmPageRequest& request, BOOL& readFailed);

// The next line's address: the offset moves on by the length, a carry out of 0xFFFF
// into the segment.
CCodeAddress NextLineAddress(CCodeAddress address, int length);
