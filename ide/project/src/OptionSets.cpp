#include "ostra/OptionSets.h"

#include <string_view>

namespace ostra {

bool IsUsableSetName(std::string_view name) {
  if (name == "." || name == "..") return false;
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return false;
    if (std::string_view("/\\:;# ").find(c) != std::string_view::npos) return false;
  }
  return true;
}

}  // namespace ostra
