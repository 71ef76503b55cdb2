// Intel HEX records as the simulator's loader reads them: ":" count(2) offset(4) type(2)
// data(2 per byte) checksum(2), all hexadecimal; lines that do not begin with ":" are
// ignored, and LF and CRLF line ends read alike. Types: 0 data, 1 end of file, 2 extended
// segment address (value x 16), 4 extended linear address (value x 0x10000); others are
// read and ignored.
//
// The text is checked in two passes: the first finds the highest data address, so that a
// program too large for code memory is refused before a byte is written; the second
// checks each record and hands its bytes to the writer.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

// Results of the loader.
enum HexResult : int32_t {
  kHexLoaded = 0,
  kHexRefused = 2,        // the memory refused a data byte
  kHexOpenFailed = 7,
  kHexTooLarge = 8,       // the highest data address is above 0xFFFFF
  kHexBadRecord = 9,      // a character after ':' is not hexadecimal, or the count does not fit the line
  kHexChecksum = 10,
  kHexBadEnd = 11,        // an end-of-file record other than ":00000001FF"
  kHexNoEnd = 12,
  kHexEmpty = 13,
  kHexAfterEnd = 14,      // a record follows the end-of-file record
  kHexNoEntryPoint = -2,  // the memory cannot be written
};

constexpr int64_t kHexHighestAddress = 0xFFFFF;

// First pass: the lowest and highest data addresses up to the end-of-file record.
// 0, or kHexBadRecord for a character that is not hexadecimal. Records of no bytes count
// for neither address.
int32_t classifyIntelHex(std::string_view text, int64_t& highest, int64_t& lowest);

// Writes one byte at a 20-bit address: 0, or the loader's result that ends the load.
using HexByteWriter = std::function<int32_t(uint32_t address, uint8_t byte)>;

// Second pass: checks every record and writes the data bytes; stops at the first fault.
int32_t loadIntelHex(std::string_view text, const HexByteWriter& write);
