// Intel HEX (extended segment addresses, 20-bit) and S-record (24-bit) lines: the forms
// the converters write, the cutting of a run of bytes into lines, and the reader that
// checks a whole file and hands its data lines on. Digits are upper case; every line
// written ends with CR LF, and the reader takes LF and CR LF alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace objtools {

inline constexpr std::string_view kIntelHexEnd = ":00000001FF";
inline constexpr std::string_view kSRecordHeader = "S00E00004A352044454255474745520D";
inline constexpr std::string_view kSRecordEnd = "S804000000FB";
inline constexpr std::string_view kSRecordS3End = "S70500000000FA";
inline constexpr std::string_view kHexLineEnd = "\r\n";

// The byte count of the first line of a run at `address`: never past the 16-byte block.
inline std::size_t hexLineLength(std::uint32_t address, std::size_t left) {
  std::size_t room = 16 - (address % 16);
  return left < room ? left : room;
}

// Calls line(address, first, count) for each line of the run of `size` bytes at `address`.
void cutHexLines(std::uint32_t address, std::size_t size,
                 const std::function<void(std::uint32_t, std::size_t, std::size_t)>& line);

// The lines, with their line end appended to `out`.
void appendIntelData(std::string& out, std::uint16_t offset, std::span<const std::uint8_t> bytes);
// The extended segment address record of segment 0-15 (":02000002", digit, "000", checksum).
void appendIntelSegment(std::string& out, unsigned segment);
// An S2 line; the address holds 24 bits.
void appendSRecordData(std::string& out, std::uint32_t address, std::span<const std::uint8_t> bytes);
void appendHexLine(std::string& out, std::string_view line);

enum class HexKind { IntelHex, SRecord };

enum class HexError {
  None,
  UnknownFormat,    // no line that starts a HEX or S-record file
  IntelLine,        // a malformed Intel HEX line or record type
  SRecordLine,      // a malformed S-record line
  IntelNoEnd,       // the file stops before ":00000001FF"
  SRecordNoEnd,     // the file stops before an S7 or S8 line
  Checksum,
  AddressRange,     // beyond 0xFFFFF (Intel HEX) or 0xFFFFFF (S-records)
};

struct HexReadResult {
  HexError error = HexError::None;
  HexKind kind = HexKind::IntelHex;
  std::size_t line = 0;  // 1-based number of the line at fault (0 when none)
};

// Receives each data line: the linear address of its first byte and its bytes, already
// checked against the address limit.
using HexDataSink = std::function<void(std::uint32_t address, std::span<const std::uint8_t> bytes)>;

// The kind that the file's first line starting with ":" or "S2", "S3", "S7", "S8" gives.
std::optional<HexKind> detectHexKind(std::string_view text);

// Reads a whole Intel HEX or S-record file. Data lines before a fault have been handed on.
HexReadResult readHexFile(std::string_view text, const HexDataSink& data);

}  // namespace objtools
