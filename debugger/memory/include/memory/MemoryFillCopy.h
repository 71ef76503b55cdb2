// The Fill and Copy commands of the memory windows, once their dialogs have given the
// value or the ranges: on plain values, through the application's memory objects.
#pragma once

#include "platform/afx/AfxTypes.h"

class CCodeMemoryAccess;
class CDataMemoryAccess;
class CGeneralMemoryAccess;

// Every usable range of the memory map; a value above 0xFF as a word, else a byte.
void FillCodeMemory(CCodeMemoryAccess& memory, DWORD value);
// The emulator that writes everything itself gets every data address from the lowest
// to the highest, byte after byte.
void FillDataMemory(CDataMemoryAccess& memory, DWORD value, bool belvoran);
// The usable ranges of the window's segment.
void FillGeneralSegment(CGeneralMemoryAccess& memory, BYTE segment, DWORD value);
// [start, end] to destination as if through a separate buffer: overlapping ranges copy
// the bytes as they were before the command.
void CopyDataMemory(CDataMemoryAccess& memory, DWORD start, DWORD end, DWORD destination);
void CopyGeneralMemory(CGeneralMemoryAccess& memory, DWORD start, DWORD end, DWORD destination);
