// Loads an Intel HEX program into code memory: bytes below 0x10000 go to the code bank,
// the others to the general bank. The banks refuse what lies outside their windows; the
// code range of the set-up is not consulted, so a program can be loaded before it is set.
#include <limits>
#include <string>

#include "HexDigits.h"
#include "engine/IntelHex.h"
#include "engine/Sivromain.h"
#include "platform/InputFile.h"

namespace {

// Only a regular file is read: a fifo or a device never blocks the load.
bool readWholeFile(const std::string& fileName, std::string& text) {
  return platform::readInputFile(fileName, text) == platform::ReadStatus::Ok;
}

}  // namespace

int32_t CSivromain::m_LoadHexFile(const char* fileName) {
  ensureSettings();
  return AnalyzeInputHexFile(fileName ? fileName : "");
}

int32_t CSivromain::AnalyzeInputHexFile(const std::string& fileName) {
  int64_t highest = 0;
  int64_t lowest = std::numeric_limits<int64_t>::max();
  if (int32_t result = InputFileClassify(fileName, highest, lowest)) return result;
  if (highest > kHexHighestAddress) return kHexTooLarge;
  return AnalyzeIntelHex(fileName);
}

int32_t CSivromain::InputFileClassify(const std::string& fileName, int64_t& highest, int64_t& lowest) {
  std::string text;
  if (!readWholeFile(fileName, text)) return kHexOpenFailed;
  return classifyIntelHex(text, highest, lowest);
}

int32_t CSivromain::AnalyzeIntelHex(const std::string& fileName) {
  std::string text;
  if (!readWholeFile(fileName, text)) return kHexOpenFailed;
  return loadIntelHex(text, [this](uint32_t address, uint8_t byte) { return writeHexByte(address, byte); });
}

int32_t CSivromain::writeHexByte(uint32_t address, uint8_t byte) {
  if (!m_api.mem.SetVal) return kHexNoEntryPoint;
  bool segment0 = address < sim::kGeneralBase;
  dropPredecoded(address);
  int32_t result = segment0 ? m_api.mem.SetVal(sim::kSpaceCode, address, byte)
                            : m_api.mem.SetVal(sim::kSpaceGeneral, address - sim::kGeneralBase, byte);
  return result == 0 ? kHexLoaded : kHexRefused;
}

int32_t CSivromain::CheckIntelHexCheckSum(const std::string& line) { return hasIntelHexChecksum(line) ? 1 : 0; }

uint8_t CSivromain::StrToByte(const std::string& text, std::size_t position) { return hexByteAt(text, position); }

uint16_t CSivromain::StrToWord(const std::string& text, std::size_t position) { return hexWordAt(text, position); }
