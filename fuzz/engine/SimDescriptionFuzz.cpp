// Reads an arbitrary simulator description. Whatever the bytes, the reader ends with the
// values inside their ranges and never names a plug-in outside the program folder.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/SimDescription.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

// A program folder holding files of the plug-ins' names, so that names can be found;
// removed when the run ends.
struct ProgramFolder {
  ProgramFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cs8fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    for (const char* name : {"Fennet.so", "Grisk.so", "Harlo.so", "TickPeripheral.so"})
      std::ofstream(pattern + "/" + name) << "";
    path = pattern + "/";
  }
  ~ProgramFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

bool insideFolder(const std::string& path, const std::string& folder) {
  return path.empty() || (path.compare(0, folder.size(), folder) == 0 && path.find('/', folder.size()) == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ProgramFolder program;
  const std::string& folder = program.path;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  SimDescription d = parseSimDescription(text, "fuzz.cs8", folder);
  require(d.family <= 1 && d.generalWaitCycles <= 64 && d.coproId <= 255 && d.peripheralCount <= 32);
  require(d.peripherals.size() == d.peripheralCount);
  for (const std::string* path : {&d.memoryPath, &d.debugPath, &d.coproPath}) require(insideFolder(*path, folder));
  for (const PeripheralDescription& p : d.peripherals) {
    require(insideFolder(p.path, folder) && p.interrupts.size() <= 128);
    for (const PeripheralInterrupt& i : p.interrupts) require(i.ieBit <= 7 && i.irqBit <= 7 && i.symbol.size() <= 31);
  }
  return 0;
}
