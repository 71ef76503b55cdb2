/*
 * Prepares a throwaway program folder and loads engines or the bare memory plug-in from it.
 * Plug-ins are linked rather than copied, the description is written beside them, and only then is
 * the engine constructed on that folder. Failing to make the folder, link a plug-in, read a
 * fixture or bind throws, which stops the test early.
 */
#include "EngineFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/Path.h"

namespace {

std::string binFolder() {
  const char* folder = std::getenv("J5_BIN_DIR");
  return folder ? folder : platform::programFolder() + "../bin";
}

}  // namespace

std::string sourceFile(const std::string& relative) {
  const char* root = std::getenv("J5_SOURCE_DIR");
  return std::string(root ? root : J5_SOURCE_ROOT) + "/" + relative;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

CEngineFolder::CEngineFolder() {
  // mkdtemp replaces the X's inside pattern itself, so it must be a writable string; the slash
  // added afterwards lets file names be appended directly.
  std::string pattern = (std::filesystem::temp_directory_path() / "sivroengine-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  m_path = pattern + "/";
  for (const char* plugin : {"Fennet.so", "Grisk.so", "Harlo.so"})
    std::filesystem::create_symlink(platform::joinPath(binFolder(), plugin), m_path + plugin);
  std::filesystem::create_symlink(platform::programFolder() + "TickPeripheral.so", m_path + "TickPeripheral.so");
}

CEngineFolder::~CEngineFolder() {
  // Passing an error code keeps filesystem errors from throwing out of the destructor. Links are
  // removed, not their targets.
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

std::string CEngineFolder::write(const std::string& name, const std::string& content) const {
  std::string path = m_path + name;
  // The temporary stream closes at the end of this statement, so the content is written out before
  // the caller gets the path.
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

void CEngineFolder::useChip(const std::string& fixture) const {
  describe(readFile(sourceFile("tests/chips/" + fixture)));
}

Banks::Banks(const CEngineFolder& folder) {
  if (!library.loadFrom(folder.path(), "Fennet.so") || mem.bind(library) != sim::MemApi::kCount)
    throw std::runtime_error("cannot bind Fennet.so: " + library.error());
}

Window Banks::window(uint16_t space) const {
  uint32_t first = 0, last = 0;
  mem.GetRange(space, &first, &last);
  return {first, last};
}

uint8_t Banks::byte(uint16_t space, uint32_t address) const {
  uint8_t value = 0;
  mem.GetVal(space, address, &value);
  return value;
}

ChipEngine::ChipEngine(const std::string& description) {
  // "M620.cs8" has no line end and is taken as a fixture name; "[DEBUG]\nNAME=Grisk.dll\n" is
  // taken as the text itself.
  if (description.find('\n') == std::string::npos)
    folder.useChip(description);
  else
    folder.describe(description);
  engine = std::make_unique<CSivromain>(folder.path());
}
