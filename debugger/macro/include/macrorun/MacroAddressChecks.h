// The address checks that the run and break commands share.
#pragma once

#include "platform/afx/AfxTypes.h"
#include "target/TargetAddress.h"

class CMainFrame;

// A code address from a macro value's low 32 bits: the segment from bits 16 to 23, the
// offset from bits 0 to 15.
CCodeAddress MacroCodeAddress(ULONGLONG value);

// Whether the program counter may be set to the linear address: a code range of segment 0
// (system or user code, with or without table), or such a range or a code-and-data range of
// the physical segments.
bool IsMacroProgramCounterArea(DWORD linear);

// A start or break address of G: within the code end, and in a map range G may run from
// (code ranges below 10000H; above it code ranges and code-and-data ranges of the
// physical-segment map). False when refused, with the echo and the message logged.
bool CheckMacroGoAddress(CMainFrame& frame, ULONGLONG value);

// A breakpoint or sync-out address to remove or set: within the code end, and in a range
// of the code map (below 10000H) or of the physical-segment map. False when refused, with
// the echo and the message logged.
bool CheckMacroMappedCodeAddress(CMainFrame& frame, ULONGLONG value);

// The address report ("%04XH : " and "Specified address out of valid range") for an
// address outside lowest to highest; false then.
bool CheckMacroAddressWithin(CMainFrame& frame, DWORD linear, DWORD lowest, DWORD highest);
// The order report for a start above the end; false then.
bool CheckMacroRangeOrder(CMainFrame& frame, DWORD start, DWORD end);
