#include "RecordText.h"

#include "ProgramRecords.h"
#include "platform/Text.h"

namespace {

// The data bytes in hexadecimal, their sum added to *sum.
std::string dataDigits(const BYTE* data, DWORD count, unsigned* sum) {
  std::string digits;
  for (DWORD i = 0; i < count; ++i) {
    digits += platform::format("%02X", data[i]);
    *sum += data[i];
  }
  return digits;
}

std::string hexLine(DWORD offset, unsigned type, const BYTE* data, DWORD count) {
  offset &= 0xFFFF;
  unsigned sum = count + (offset >> 8) + (offset & 0xFF) + type;
  std::string line = platform::format(":%02X%04X%02X", static_cast<unsigned>(count), static_cast<unsigned>(offset), type);
  line += dataDigits(data, count, &sum);
  return line + platform::format("%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
}

}  // namespace

std::string HexDataLine(DWORD offset, const BYTE* data, DWORD count) { return hexLine(offset, 0, data, count); }

std::string HexSegmentLine(DWORD segment) {
  DWORD base = (segment * 0x1000) & 0xFFFF;
  const BYTE data[] = {static_cast<BYTE>(base >> 8), static_cast<BYTE>(base & 0xFF)};
  return hexLine(0, 2, data, 2);
}

std::string S2DataLine(DWORD address, const BYTE* data, DWORD count) {
  address &= 0xFFFFFF;
  unsigned length = count + 4;
  unsigned sum = length + (address >> 16) + ((address >> 8) & 0xFF) + (address & 0xFF);
  std::string line = platform::format("S2%02X%06X", length, static_cast<unsigned>(address));
  line += dataDigits(data, count, &sum);
  return line + platform::format("%02X\n", ~sum & 0xFF);
}

std::string SymbolLine(const symInfo& symbol) {
  return platform::format("0 %s %lXH %lXH ", symbol.name.GetString(), static_cast<unsigned long>(symbol.value),
                          static_cast<unsigned long>(symbol.segment)) +
         std::string(SymbolKindCode(symbol.type)) + "\n";
}
