// Reads the simulator description key by key in the order CORE, MEMORY, DEBUG, COPRO,
// PERIPHERAL. A fault never stops the reading: it is a message, and the key keeps its
// default (or the peripheral, or the rest of its interrupt sources, is left out).
#include "engine/SimDescription.h"

#include "PluginFile.h"
#include "ProfileText.h"
#include "platform/InputFile.h"
#include "platform/Path.h"
#include "platform/Text.h"

namespace {

enum DescriptionMessage {
  kMsgNotFound,
  kMsgBadLine,
  kMsgNotNumber,
  kMsgOutOfRange,
  kMsgBadFamily,
  kMsgNoPluginName,
  kMsgNotPlainName,
  kMsgPluginMissing,
  kMsgPathTooLong,
  kMsgOddVector,
};

const char* const kMessageTexts[] = {
    "simulator description not found; no plug-in is loaded",
    "the line is neither [section], key=value nor a ; comment",
    "\"%s\" is not a number: write decimal digits, or 0x and hexadecimal digits",
    "%s is outside %lld to %lld",
    "\"%s\" is neither J5 nor W27",
    "no plug-in is named",
    "\"%s\" is not a plain file name: plug-ins lie in the program folder (no folder, no \"..\")",
    "plug-in \"%s\" is not in the program folder %s",
    "the path of plug-in \"%s\" is 260 characters or longer",
    "%s is odd: the vectors are words",
};

class CDescriptionReader {
 public:
  CDescriptionReader(std::string_view text, const std::string& fileName, const std::string& folder,
                     SimDescription& out)
      : m_profile(text), m_fileName(fileName), m_folder(folder), m_out(out) {}

  void read();

 private:
  template <typename... Args>
  void fault(int line, const char* section, const std::string& key, DescriptionMessage message, Args... args);
  bool integer(const char* section, const std::string& key, int64_t lowest, int64_t highest, uint32_t& value);
  std::string text(const char* section, const std::string& key, const char* fallback);
  std::string plugin(const char* section, const std::string& key, bool required);

  void readCore();
  void readMemory();
  void readCopro();
  void readPeripherals();
  PeripheralDescription readPeripheral(unsigned n);
  bool readInterrupt(unsigned n, unsigned i, PeripheralInterrupt& entry);

  CProfileText m_profile;
  const std::string& m_fileName;
  const std::string& m_folder;
  SimDescription& m_out;
};

template <typename... Args>
void CDescriptionReader::fault(int line, const char* section, const std::string& key, DescriptionMessage message,
                               Args... args) {
  std::string where = line > 0 ? platform::format("%s(%d): ", m_fileName.c_str(), line) : m_fileName + ": ";
  if (section) where += platform::format("[%s] %s: ", section, key.c_str());
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
  m_out.errors.push_back(where + platform::format(kMessageTexts[message], args...));
#pragma GCC diagnostic pop
}

// A missing or empty key keeps `value`; true when the key was absent or acceptable.
bool CDescriptionReader::integer(const char* section, const std::string& key, int64_t lowest, int64_t highest,
                                 uint32_t& value) {
  const CProfileText::Value* found = m_profile.find(section, key);
  int line = found ? found->line : 0;
  std::string written = found && !found->text.empty() ? found->text : std::to_string(value);
  std::optional<int64_t> number = parseProfileInteger(written);
  if (!number) {
    fault(line, section, key, kMsgNotNumber, written.c_str());
    return false;
  }
  if (*number < lowest || *number > highest) {
    fault(line, section, key, kMsgOutOfRange, written.c_str(), static_cast<long long>(lowest),
          static_cast<long long>(highest));
    return false;
  }
  value = static_cast<uint32_t>(*number);
  return true;
}

std::string CDescriptionReader::text(const char* section, const std::string& key, const char* fallback) {
  const CProfileText::Value* found = m_profile.find(section, key);
  return found ? found->text : fallback;
}

// The full path of the plug-in the key names, or empty.
std::string CDescriptionReader::plugin(const char* section, const std::string& key, bool required) {
  const CProfileText::Value* found = m_profile.find(section, key);
  int line = found ? found->line : 0;
  std::string name = found ? found->text : std::string();
  if (name.empty()) {
    if (required) fault(line, section, key, kMsgNoPluginName);
    return std::string();
  }
  PluginFile file = findPluginFile(m_folder, name);
  switch (file.result) {
    case PluginFileResult::kFound:
      return file.path;
    case PluginFileResult::kNotPlainName:
      fault(line, section, key, kMsgNotPlainName, name.c_str());
      break;
    case PluginFileResult::kNotFound:
      fault(line, section, key, kMsgPluginMissing, name.c_str(), m_folder.c_str());
      break;
    case PluginFileResult::kPathTooLong:
      fault(line, section, key, kMsgPathTooLong, name.c_str());
      break;
  }
  return std::string();
}

void CDescriptionReader::read() {
  for (int line : m_profile.badLines()) fault(line, nullptr, std::string(), kMsgBadLine);
  readCore();
  readMemory();
  m_out.debugPath = plugin("DEBUG", "NAME", true);
  readCopro();
  readPeripherals();
}

void CDescriptionReader::readCore() {
  std::string family = text("CORE", "FAMILY_ID", "J5");
  if (family == "W27") {
    m_out.family = 1;
  } else if (family != "J5") {
    const CProfileText::Value* found = m_profile.find("CORE", "FAMILY_ID");
    fault(found ? found->line : 0, "CORE", "FAMILY_ID", kMsgBadFamily, family.c_str());
  }
  // Where the 64 software interrupt vectors begin: the device's SWI vector area.
  if (!integer("CORE", "SWI_VECTOR", 0, 0xFF80, m_out.swiVectorStart)) m_out.swiVectorStart = 0;
  if (m_out.swiVectorStart & 1) {
    const CProfileText::Value* found = m_profile.find("CORE", "SWI_VECTOR");
    fault(found ? found->line : 0, "CORE", "SWI_VECTOR", kMsgOddVector, found ? found->text.c_str() : "");
    m_out.swiVectorStart = 0;
  }
}

void CDescriptionReader::readMemory() {
  m_out.memoryPath = plugin("MEMORY", "NAME", true);
  if (m_out.memoryPath.empty()) return;
  if (!integer("MEMORY", "GM_WAITCYC", 0, 64, m_out.generalWaitCycles)) m_out.generalWaitCycles = 0;
}

void CDescriptionReader::readCopro() {
  m_out.coproPath = plugin("COPRO", "NAME", false);
  if (m_out.coproPath.empty()) return;
  if (!integer("COPRO", "COPRO_ID", 1, 255, m_out.coproId)) m_out.coproId = 0;
}

void CDescriptionReader::readPeripherals() {
  uint32_t count = 0;
  if (!integer("PERIPHERAL", "PERIPHERAL_NUM", 0, 32, count)) return;
  m_out.peripheralCount = count;
  for (unsigned n = 1; n <= count; ++n) m_out.peripherals.push_back(readPeripheral(n));
}

// A peripheral without a usable file or SFR start address is left unloaded (empty path).
PeripheralDescription CDescriptionReader::readPeripheral(unsigned n) {
  PeripheralDescription peripheral;
  std::string nameKey = platform::format("NAME%u", n);
  peripheral.name = text("PERIPHERAL", nameKey, "");
  if (peripheral.name.empty()) return peripheral;
  std::string path = plugin("PERIPHERAL", nameKey, true);
  uint32_t start = 0;
  if (path.empty() || !integer("PERIPHERAL", platform::format("PERIPHERAL%u_START", n), 0, 0xFFFF, start))
    return peripheral;
  peripheral.path = path;
  peripheral.sfrStart = static_cast<uint16_t>(start);
  uint32_t interrupts = 0;
  if (!integer("PERIPHERAL", platform::format("INT%u_NUM", n), 0, 128, interrupts)) return peripheral;
  for (unsigned i = 1; i <= interrupts; ++i) {
    PeripheralInterrupt entry;
    if (!readInterrupt(n, i, entry)) break;
    peripheral.interrupts.push_back(entry);
  }
  return peripheral;
}

bool CDescriptionReader::readInterrupt(unsigned n, unsigned i, PeripheralInterrupt& entry) {
  struct Field {
    const char* key;
    int64_t highest;
    uint16_t& value;
  };
  Field fields[] = {
      {"INT%u_VECTOR%u", 0xFFFF, entry.vector}, {"INT%u_IEADR%u", 0xFFFF, entry.ieAddress},
      {"INT%u_IEBIT%u", 7, entry.ieBit},        {"INT%u_IRQADR%u", 0xFFFF, entry.irqAddress},
      {"INT%u_IRQBIT%u", 7, entry.irqBit},
  };
  for (Field& field : fields) {
    uint32_t value = 0;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::string key = platform::format(field.key, n, i);
#pragma GCC diagnostic pop
    if (!integer("PERIPHERAL", key, 0, field.highest, value)) return false;
    field.value = static_cast<uint16_t>(value);
  }
  entry.symbol = text("PERIPHERAL", platform::format("INT%u_SYMBOL%u", n, i), "").substr(0, 31);
  return true;
}

}  // namespace

SimDescription parseSimDescription(std::string_view text, const std::string& fileName,
                                   const std::string& programFolder) {
  SimDescription description;
  description.found = true;
  CDescriptionReader(text, fileName, programFolder, description).read();
  return description;
}

SimDescription readSimDescription(const std::string& fileName, const std::string& programFolder) {
  std::string text;
  if (platform::readInputFile(fileName, text) != platform::ReadStatus::Ok) {
    SimDescription missing;
    missing.errors.push_back(fileName + ": " + kMessageTexts[kMsgNotFound]);
    return missing;
  }
  return parseSimDescription(text, platform::fileNameOf(fileName), programFolder);
}
