// Program file lines for the tests, with their checksums computed: Intel HEX records and
// S2 records from an address and the bytes, and the dump of what reached a fake target.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Text.h"

inline std::string HexLine(unsigned type, unsigned offset, const std::vector<unsigned>& bytes) {
  unsigned sum = static_cast<unsigned>(bytes.size()) + (offset >> 8) + (offset & 0xFF) + type;
  std::string line = platform::format(":%02X%04X%02X", static_cast<unsigned>(bytes.size()), offset, type);
  for (unsigned b : bytes) {
    line += platform::format("%02X", b);
    sum += b;
  }
  return line + platform::format("%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
}

inline std::string HexData(unsigned offset, const std::vector<unsigned>& bytes) { return HexLine(0, offset, bytes); }

inline std::string S2Line(unsigned address, const std::vector<unsigned>& bytes) {
  unsigned count = static_cast<unsigned>(bytes.size()) + 4;
  unsigned sum = count + (address >> 16) + ((address >> 8) & 0xFF) + (address & 0xFF);
  std::string line = platform::format("S2%02X%06X", count, address);
  for (unsigned b : bytes) {
    line += platform::format("%02X", b);
    sum += b;
  }
  return line + platform::format("%02X\n", ~sum & 0xFF);
}

inline const std::string kS0 = "S00E00004A352044454255474745520D\n";
inline const std::string kS8 = "S804000000FB\n";
inline const std::string kHexEnd = ":00000001FF\n";

// n bytes counting up from `first`.
inline std::vector<unsigned> Bytes(unsigned n, unsigned first = 1) {
  std::vector<unsigned> bytes;
  for (unsigned i = 0; i < n; ++i) bytes.push_back((first + i) & 0xFF);
  return bytes;
}

// Runs of consecutive bytes within a segment, "010000:0102 010010:FF".
inline std::string DumpBytes(const std::map<uint32_t, uint8_t>& bytes) {
  std::string out;
  uint32_t next = 0xFFFFFFFF;
  for (auto [address, value] : bytes) {
    if (address != next || (address & 0xFFFF) == 0) out += platform::format("%s%06X:", out.empty() ? "" : " ", static_cast<unsigned>(address));
    out += platform::format("%02X", value);
    next = address + 1;
  }
  return out;
}
