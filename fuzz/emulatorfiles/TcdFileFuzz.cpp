// Any text as a TCD file: its version, as the set-up frame shows it before the load,
// reads from a first line long enough to hold it and is otherwise refused; the load,
// sent, ends with 1 or 0 after a message.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "../DebuggerFuzzApp.h"
#include "files/TcdFileLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::string path = WriteFuzzInput("fuzz.tcd", bytes, size);
  static std::unique_ptr<CNqBaseApp> app = MakeFuzzApp();
  app->m_nIceType = 4;  // the simulator takes every record unsent
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  const std::size_t firstLine = std::min(text.find('\n'), text.size());
  CString version = "held";
  const BOOL read = ReadTcdVersion(path, &version);
  if (read != (firstLine >= 17) || (!read && version.str() != "held") || (read && version.GetLength() > 5)) std::abort();
  CTcdFileLoader loader(path);
  int result = loader.IsOpen() ? loader.Load() : 0;
  if (result != 0 && result != 1) std::abort();
  return 0;
}
