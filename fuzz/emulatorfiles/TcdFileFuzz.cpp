// Any text as a TCD file, sent: the load ends with 1 or 0 after a message.
#include <cstdlib>

#include "../DebuggerFuzzApp.h"
#include "files/TcdFileLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::string path = WriteFuzzInput("fuzz.tcd", bytes, size);
  static std::unique_ptr<CNqBaseApp> app = MakeFuzzApp();
  app->m_nIceType = 4;  // the simulator takes every record unsent
  CTcdFileLoader loader(path);
  int result = loader.IsOpen() ? loader.Load() : 0;
  if (result != 0 && result != 1) std::abort();
  return 0;
}
