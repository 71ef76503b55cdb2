// The small texts of the watch rows: a value by radix and type, the Memory column by
// storage class, addresses as segment and offset.
#pragma once

#include <cstdint>

#include "platform/afx/CString.h"

// The value in the item's radix: 0 "%XH", 1 decimal by the C type code (signed or
// unsigned, 8, 16 or 32 bits), 2 binary in the type's width; empty for other radices.
CString WatchRadixText(std::uint64_t value, int typeCode, DWORD radix);
// "ROM", "RAM", "STACK", "REG" for storage classes 0 to 3, else empty.
CString WatchMemoryText(int storageClass);
// "%02lX:%04lXH" of the segment and offset, as 00:F020H.
CString WatchAddressText(DWORD address);
// The same with ".bit" after it, as 00:F020H.5.
CString WatchBitAddressText(DWORD byteAddress, DWORD bit);
// A value in a register-wide radix text: bits 4, 8, 16 or 32 with "%0nXH", "%d" of the
// low 32 bits (signed) or binary; 64 bits hexadecimal, unsigned decimal or binary.
CString WatchWidthText(std::uint64_t value, int bits, DWORD radix);
