// The lines that the program file and data image savers write, in the forms the loaders
// read (ProgramRecords.h): upper-case hexadecimal, each line ended by one line feed.
#pragma once

#include <string>
#include <string_view>

#include "ambrel/CAsmDbgInfo.h"
#include "platform/afx/AfxTypes.h"

inline constexpr std::string_view kHexEndLine = ":00000001FF\n";
// The S0 line with the text "J5 DEBUGGER" and the S8 line that ends a file.
inline constexpr std::string_view kSRecordHeaderLine = "S00E00004A352044454255474745520D\n";
inline constexpr std::string_view kSRecordEndLine = "S804000000FB\n";
// After the last symbol line.
inline constexpr std::string_view kSymbolsEndLine = " $\n";

// An Intel HEX data record of `count` bytes (1 to 16) at the offset (the low 16 bits of
// the address); the checksum is the two's complement of the byte sum.
std::string HexDataLine(DWORD offset, const BYTE* data, DWORD count);
// The extended segment address record that puts the following records into the segment
// (base segment * 0x10000, written as segment * 0x1000).
std::string HexSegmentLine(DWORD segment);
// An S2 record of `count` bytes at the 24-bit linear address; the count field covers the
// address, the data and the checksum, which is the ones' complement of the byte sum.
std::string S2DataLine(DWORD address, const BYTE* data, DWORD count);
// "0 name valueH segmentH kind": value and segment in hexadecimal without leading zeros.
std::string SymbolLine(const symInfo& symbol);
