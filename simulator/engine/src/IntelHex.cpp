#include "engine/IntelHex.h"

#include <algorithm>
#include <cctype>

#include "HexDigits.h"

namespace {

// Field positions of a record line.
constexpr std::size_t kCountAt = 1;
constexpr std::size_t kOffsetAt = 3;
constexpr std::size_t kTypeAt = 7;
constexpr std::size_t kDataAt = 9;
constexpr std::size_t kFrameDigits = 11;  // ':' and the digits of every field but the data

enum RecordType : uint8_t { kData = 0, kEndOfFile = 1, kSegmentBase = 2, kLinearBase = 4 };

// Calls `visit(line)` for every line of the text, without its "\n" or "\r\n"; stops when it
// returns a result other than 0 and returns that.
template <typename Visit>
int32_t forEachLine(std::string_view text, Visit visit) {
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (int32_t result = visit(line)) return result;
  }
  return 0;
}

bool isRecord(std::string_view line) { return !line.empty() && line.front() == ':'; }

bool allHexDigits(std::string_view line) {
  return std::all_of(line.begin() + 1, line.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

int hexDigit(char c) {
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

unsigned hexDigitsAt(std::string_view text, std::size_t position, std::size_t digits) {
  if (text.size() < position + digits) return 0;
  unsigned value = 0;
  for (std::size_t i = 0; i < digits; ++i) value = value << 4 | hexDigit(text[position + i]);
  return value;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// The address bases that type 2 and type 4 records set; each leaves the other alone.
struct Bases {
  int64_t segment = 0;
  int64_t linear = 0;

  void take(std::string_view line) {
    uint8_t type = hexByteAt(line, kTypeAt);
    if (type == kSegmentBase) segment = int64_t{hexWordAt(line, kDataAt)} * 16;
    if (type == kLinearBase) linear = int64_t{hexWordAt(line, kDataAt)} << 16;
  }
  int64_t firstAddress(std::string_view line) const { return hexWordAt(line, kOffsetAt) + segment + linear; }
};

// The checks of the second pass, in their order; 0 when the record may be used.
int32_t checkRecord(std::string_view line, bool endSeen) {
  if (!allHexDigits(line)) return kHexBadRecord;
  if (!hasIntelHexChecksum(line)) return kHexChecksum;
  if (endSeen) return kHexAfterEnd;
  // The data must fill the line exactly: one digit too many is a fault, not ignored.
  std::size_t count = hexByteAt(line, kCountAt);
  if (line.size() < kFrameDigits || line.size() - kFrameDigits != 2 * count) return kHexBadRecord;
  return 0;
}

int32_t writeData(std::string_view line, const Bases& bases, const HexByteWriter& write) {
  std::size_t count = hexByteAt(line, kCountAt);
  int64_t first = bases.firstAddress(line);
  for (std::size_t i = 0; i < count; ++i) {
    int64_t address = first + static_cast<int64_t>(i);
    // The first pass refused such files; this holds if the file changed in between.
    if (address > kHexHighestAddress) return kHexTooLarge;
    if (int32_t result = write(static_cast<uint32_t>(address), hexByteAt(line, kDataAt + 2 * i))) return result;
  }
  return 0;
}

}  // namespace

uint8_t hexByteAt(std::string_view text, std::size_t position) {
  return static_cast<uint8_t>(hexDigitsAt(text, position, 2));
}

uint16_t hexWordAt(std::string_view text, std::size_t position) {
  return static_cast<uint16_t>(hexDigitsAt(text, position, 4));
}

bool hasIntelHexChecksum(std::string_view line) {
  if (line.size() < 3) return true;
  unsigned sum = 0;
  for (std::size_t i = 1; i + 1 < line.size(); i += 2) sum += hexByteAt(line, i);
  // A last lone digit belongs to no byte; the count check refuses such a line.
  return (sum & 0xFF) == 0;
}

int32_t classifyIntelHex(std::string_view text, int64_t& highest, int64_t& lowest) {
  Bases bases;
  constexpr int32_t kEnd = -100;  // stops the walk at the end-of-file record
  int32_t result = forEachLine(text, [&](std::string_view line) -> int32_t {
    if (!isRecord(line)) return 0;
    if (!allHexDigits(line)) return kHexBadRecord;
    uint8_t type = hexByteAt(line, kTypeAt);
    std::size_t count = hexByteAt(line, kCountAt);
    if (type == kData && count > 0) {
      int64_t first = bases.firstAddress(line);
      lowest = std::min(lowest, first);
      highest = std::max(highest, first + static_cast<int64_t>(count) - 1);
    }
    if (type == kEndOfFile) return kEnd;
    bases.take(line);
    return 0;
  });
  return result == kEnd ? 0 : result;
}

int32_t loadIntelHex(std::string_view text, const HexByteWriter& write) {
  if (text.empty()) return kHexEmpty;
  Bases bases;
  bool endSeen = false;
  int32_t result = forEachLine(text, [&](std::string_view line) -> int32_t {
    if (!isRecord(line)) return 0;
    if (int32_t fault = checkRecord(line, endSeen)) return fault;
    switch (hexByteAt(line, kTypeAt)) {
      case kData:
        return writeData(line, bases, write);
      case kEndOfFile:
        if (!equalsNoCase(line, ":00000001FF")) return kHexBadEnd;
        endSeen = true;
        return 0;
      default:
        bases.take(line);
        return 0;
    }
  });
  if (result != 0) return result;
  return endSeen ? kHexLoaded : kHexNoEnd;
}
