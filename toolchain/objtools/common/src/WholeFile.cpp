#include "objtools/WholeFile.h"

#include <fstream>
#include <iterator>

#include "platform/Path.h"

namespace objtools {

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& name) {
  std::ifstream in(platform::nativePath(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace objtools
