// The register numbers of the debug information (1 PC to 141 DSR) as the watch rows
// name, read and show them.
#pragma once

#include <cstdint>

#include "platform/afx/CString.h"

// The register's name; "UNKNOWN" for the numbers without one (1 and 11 to 19 included).
CString GetRegisterName(DWORD number);
// The name of a register variable's location: the register of bits 15-8 (when not 0)
// and ":" before the register of bits 7-0, as in R1:R0.
CString GetRegisterPairName(DWORD location);
// TRUE when the row reads the register of that number from the target (the numbers the
// watch shows without a value, the coprocessor's among them, are left as evaluated).
bool IsReadableWatchRegister(std::uint64_t number);
// The width in bits in which a register row shows its value: 4, 8, 16, 32 or 64, 0 for
// the numbers shown in the common radix text.
int WatchRegisterWidth(std::uint64_t number);
