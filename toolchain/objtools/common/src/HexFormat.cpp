// Intel HEX and S-record lines. The reader works on the whole text: it first decides the
// kind from the first line that can start one, then checks every line in full before it
// hands its bytes on, so a bad line never reaches the image.
#include "objtools/HexFormat.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace objtools {
namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// One line, built in a buffer of its own and appended whole: the lines are nearly all of
// what the converters write. Room for the count field's 255 bytes and a 4-byte head.
class LineText {
 public:
  explicit LineText(std::string_view start) { put(start); }
  void put(std::string_view text) {
    std::copy(text.begin(), text.end(), m_text.data() + m_size);
    m_size += text.size();
  }
  void putByte(std::uint8_t value) {
    m_text[m_size++] = kDigits[value >> 4];
    m_text[m_size++] = kDigits[value & 0x0F];
  }
  // The bytes as digits; returns their sum. (The digits go through a local pointer: a
  // store through a char may alias the size, which would be read again every time.)
  unsigned putBytes(std::span<const std::uint8_t> bytes) {
    unsigned sum = 0;
    char* out = m_text.data() + m_size;
    for (std::uint8_t b : bytes.first(std::min<std::size_t>(bytes.size(), 255))) {
      *out++ = kDigits[b >> 4];
      *out++ = kDigits[b & 0x0F];
      sum += b;
    }
    m_size = static_cast<std::size_t>(out - m_text.data());
    return sum;
  }
  void appendTo(std::string& out) {
    put(kHexLineEnd);
    out.append(m_text.data(), m_size);
  }

 private:
  std::array<char, 2 + 2 * (4 + 255 + 1) + 2> m_text;
  std::size_t m_size = 0;
};

// Upper-case digits only: lower-case ones are not accepted in fields.
int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool allDigits(std::string_view text) {
  for (char c : text)
    if (digitValue(c) < 0) return false;
  return true;
}

// The bytes of an all-digit text of even length.
std::vector<std::uint8_t> decodeBytes(std::string_view digits) {
  std::vector<std::uint8_t> bytes(digits.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(digitValue(digits[2 * i]) * 16 + digitValue(digits[2 * i + 1]));
  return bytes;
}

struct Line {
  std::string_view text;  // without its line end
  bool ended = false;     // a line end followed it
};

// Splits off the line at `pos` and moves `pos` past it.
Line nextLine(std::string_view text, std::size_t& pos) {
  std::size_t end = text.find('\n', pos);
  Line line;
  if (end == std::string_view::npos) {
    line.text = text.substr(pos);
    pos = text.size();
    return line;
  }
  line.text = text.substr(pos, end - pos);
  if (!line.text.empty() && line.text.back() == '\r') line.text.remove_suffix(1);
  line.ended = true;
  pos = end + 1;
  return line;
}

unsigned byteSum(std::span<const std::uint8_t> bytes) {
  unsigned sum = 0;
  for (std::uint8_t b : bytes) sum += b;
  return sum;
}

enum class LineResult { Data, Skip, End };

struct LineOutcome {
  HexError error = HexError::None;
  LineResult result = LineResult::Skip;
};

// State of an Intel HEX file across lines: the segment of the last type 02 record.
struct IntelState {
  unsigned segment = 0;
};

LineOutcome readIntelLine(const Line& line, IntelState& state, const HexDataSink& data) {
  std::string_view t = line.text;
  if (!line.ended || !t.starts_with(':') || t.size() < 11 || !allDigits(t.substr(1)))
    return {HexError::IntelLine};
  std::vector<std::uint8_t> bytes = decodeBytes(t.substr(1));
  if (t.size() != 2u * bytes[0] + 11) return {HexError::IntelLine};
  if (t == kIntelHexEnd) return {HexError::None, LineResult::End};
  if (byteSum(bytes) % 256 != 0) return {HexError::Checksum};
  std::uint8_t count = bytes[0], type = bytes[3];
  std::span<const std::uint8_t> payload(bytes.data() + 4, count);
  if (type == 0x02) {
    if (count != 2) return {HexError::IntelLine};
    state.segment = payload[0] >> 4;
    return {};
  }
  if (type != 0x00) return {HexError::IntelLine};
  std::uint32_t address = state.segment * 0x10000u + (bytes[1] << 8 | bytes[2]);
  if (count > 0 && address + count - 1 > 0xFFFFF) return {HexError::AddressRange};
  if (count > 0) data(address, payload);
  return {HexError::None, LineResult::Data};
}

LineOutcome readSRecordLine(const Line& line, const HexDataSink& data) {
  std::string_view t = line.text;
  if (!line.ended || t.size() < 4 || t[0] != 'S' || !allDigits(t.substr(1)))
    return {HexError::SRecordLine};
  char type = t[1];
  if (type != '0' && type != '2' && type != '3' && type != '7' && type != '8') return {HexError::SRecordLine};
  std::vector<std::uint8_t> bytes = decodeBytes(t.substr(2));
  if (t.size() != 2u * bytes[0] + 4) return {HexError::SRecordLine};
  if (type == '0') return {};
  if (type == '8' || type == '7') {
    if (t != (type == '8' ? kSRecordEnd : kSRecordS3End)) return {HexError::SRecordLine};
    return {HexError::None, LineResult::End};
  }
  if (byteSum(bytes) % 256 != 0xFF) return {HexError::Checksum};
  std::size_t addressSize = type == '2' ? 3 : 4;
  if (bytes[0] < addressSize + 1) return {HexError::SRecordLine};
  std::uint32_t address = 0;
  for (std::size_t i = 0; i < addressSize; ++i) address = address << 8 | bytes[1 + i];
  if (address > 0xFFFFFF) return {HexError::AddressRange};
  std::span<const std::uint8_t> payload(bytes.data() + 1 + addressSize, bytes[0] - addressSize - 1);
  if (!payload.empty() && address + payload.size() - 1 > 0xFFFFFF) return {HexError::AddressRange};
  if (!payload.empty()) data(address, payload);
  return {HexError::None, LineResult::Data};
}

}  // namespace

void cutHexLines(std::uint32_t address, std::size_t size,
                 const std::function<void(std::uint32_t, std::size_t, std::size_t)>& line) {
  std::size_t done = 0;
  while (done < size) {
    std::size_t count = hexLineLength(address, size - done);
    line(address, done, count);
    address += static_cast<std::uint32_t>(count);
    done += count;
  }
}

void appendHexLine(std::string& out, std::string_view line) {
  out += line;
  out += kHexLineEnd;
}

void appendIntelData(std::string& out, std::uint16_t offset, std::span<const std::uint8_t> bytes) {
  const std::uint8_t head[] = {static_cast<std::uint8_t>(bytes.size()), static_cast<std::uint8_t>(offset >> 8),
                               static_cast<std::uint8_t>(offset), 0x00};
  LineText line(":");
  unsigned sum = line.putBytes(head) + line.putBytes(bytes);
  line.putByte(static_cast<std::uint8_t>(-sum));
  line.appendTo(out);
}

void appendIntelSegment(std::string& out, unsigned segment) {
  const std::uint8_t body[] = {0x02, 0x00, 0x00, 0x02, static_cast<std::uint8_t>((segment & 0x0F) << 4), 0x00};
  LineText line(":");
  unsigned sum = line.putBytes(body);
  line.putByte(static_cast<std::uint8_t>(-sum));
  line.appendTo(out);
}

void appendSRecordData(std::string& out, std::uint32_t address, std::span<const std::uint8_t> bytes) {
  const std::uint8_t head[] = {static_cast<std::uint8_t>(bytes.size() + 4), static_cast<std::uint8_t>(address >> 16),
                               static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address)};
  LineText line("S2");
  unsigned sum = line.putBytes(head) + line.putBytes(bytes);
  line.putByte(static_cast<std::uint8_t>(~sum));
  line.appendTo(out);
}

std::optional<HexKind> detectHexKind(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::string_view line = nextLine(text, pos).text;
    if (line.starts_with(':')) return HexKind::IntelHex;
    if (line.size() >= 2 && line[0] == 'S' &&
        (line[1] == '2' || line[1] == '3' || line[1] == '7' || line[1] == '8'))
      return HexKind::SRecord;
  }
  return std::nullopt;
}

HexReadResult readHexFile(std::string_view text, const HexDataSink& data) {
  HexReadResult result;
  std::optional<HexKind> kind = detectHexKind(text);
  if (!kind) {
    result.error = HexError::UnknownFormat;
    return result;
  }
  result.kind = *kind;
  IntelState intel;
  std::size_t pos = 0;
  while (pos < text.size()) {
    ++result.line;
    Line line = nextLine(text, pos);
    LineOutcome outcome = *kind == HexKind::IntelHex ? readIntelLine(line, intel, data)
                                                     : readSRecordLine(line, data);
    if (outcome.error != HexError::None) {
      result.error = outcome.error;
      return result;
    }
    if (outcome.result == LineResult::End) return result;
  }
  result.error = *kind == HexKind::IntelHex ? HexError::IntelNoEnd : HexError::SRecordNoEnd;
  ++result.line;
  return result;
}

}  // namespace objtools
