// The value texts of the watch rows: a run of memory bytes as units of one, two or four
// bytes in a radix, and the binary form the application's formatters give. Pure
// functions of their arguments: nothing is read from the target here.
#pragma once

#include <cstdint>

#include "platform/afx/CString.h"
#include "target/TargetAddress.h"

// Radix codes of the value texts (the item's m_nRadix): 3 is the bit form of bit items.
enum WatchRadix : DWORD { WATCH_HEX = 0, WATCH_DEC = 1, WATCH_BIN = 2, WATCH_BITS = 3 };

// The low `bits` bits of the value, most significant first, "-" between groups of four
// counted from the least significant end, "B" at the end: 0x5A in 8 bits is 0101-1010B.
CString WatchBinaryText(std::uint64_t value, int bits);

// The units of the cells as the Value column shows a memory item. unitSize 0 byte, 1
// word, 2 double word (little-endian); a count of 1 or less gives the single form of the
// first unit, more a list in which every unit ends in a blank; reverse lists the units
// from the last, after "(Rev) ". Units with an unreadable cell (attribute 1, 0x200, 0x800
// or 0x1000) show asterisks. Radix 3 shows bits from bitNumber mod 8 of the first cell
// on, each bit taken from its own cell. The cells must hold count units (and, for bits,
// the cells of count bits).
CString FormatMemoryValue(DWORD bitNumber, const CCodeByteCell* cells, int unitSize, std::int32_t count, DWORD reverse,
                          DWORD radix);
