// Any text as the firmware file, checked: the check ends with 1 or 0.
#include <cstdlib>

#include "../DebuggerFuzzApp.h"
#include "files/FirmwareFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::string path = WriteFuzzInput("vexo.fim", bytes, size);
  static std::unique_ptr<CNqBaseApp> app = MakeFuzzApp();
  CFirmwareFileLoader loader(path);
  int result = loader.IsOpen() ? loader.Load() : 0;
  if (result != 0 && result != 1) std::abort();
  return 0;
}
