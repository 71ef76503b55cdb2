// The writes of the change dialogs, on plain values: a value list written once from a
// start address, or repeated over [start, end]; one value over a range is a fill. Writes
// never leave [start, end]: a repeated word that starts on the end leaves only its low
// byte there, and a word fill over a range that cuts a word writes that byte alone.
// Code and physical-segment memory take a value above 0xFF (and every word of an
// instruction) as a word, low byte first, and a smaller one as a byte; data memory takes
// bytes only.
#pragma once

#include <vector>

#include "platform/afx/AfxTypes.h"

class CCodeMemoryAccess;
class CDataMemoryAccess;
class CGeneralMemoryAccess;

struct MemoryChange {
  DWORD start = 0;  // linear addresses
  DWORD end = 0;
  bool hasEnd = false;
  std::vector<DWORD> values;
  bool instruction = false;
  // Every value a word (the disassembly window's dialog).
  bool wordsOnly = false;
};

// Repeating rather than one fill: several values, or one on the emulator that writes
// everything itself.
bool RepeatsChange(const MemoryChange& change, bool belvoran);

// Each gives the count of values written (a word cut at the end counts as written), or -1
// when the memory could not be positioned at the start: then nothing was written.
int WriteCodeChange(CCodeMemoryAccess& memory, const MemoryChange& change, bool belvoran);
int WriteGeneralChange(CGeneralMemoryAccess& memory, const MemoryChange& change, bool belvoran);
// The data window's write after its dialog: FALSE when nothing was written.
BOOL WriteDataChange(CDataMemoryAccess& memory, const MemoryChange& change, int debugMode, bool belvoran);

// The ranges of a memory map that writes may reach (neither N/A, CROM nor test), clipped
// to [first, last], in map order.
struct LinearRange {
  DWORD first;
  DWORD last;
};
std::vector<LinearRange> ClipToWritableCode(DWORD first, DWORD last);
std::vector<LinearRange> ClipToWritableGeneral(DWORD first, DWORD last);
// The disassembly window's repeat: every writable range starts again with the first
// value. The count of words written.
int RepeatCodeWords(CCodeMemoryAccess& memory, const std::vector<LinearRange>& ranges,
                    const std::vector<DWORD>& values);
int RepeatGeneralWords(CGeneralMemoryAccess& memory, const std::vector<LinearRange>& ranges,
                       const std::vector<DWORD>& values);
