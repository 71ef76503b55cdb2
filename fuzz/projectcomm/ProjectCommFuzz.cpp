// Any bytes as a project file whose communication settings are taken: the reading ends,
// and it succeeds only with a settings record in the file.
#include <cstdlib>
#include <cstring>

#include "../DebuggerFuzzApp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::string path = WriteFuzzInput("FUZZ.PNQ", bytes, size);
  std::unique_ptr<CNqBaseApp> app = MakeFuzzApp();
  if (app->ReadProjectCommSettings(path.c_str()) && !std::memchr(bytes, 4, size)) std::abort();
  return 0;
}
