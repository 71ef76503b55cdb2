// Response files: a "/" only starts a comment when a second "/" follows it, and anything
// else after it is read normally.
#include "objtools/ResponseFile.h"

#include "platform/InputFile.h"

namespace objtools {

std::string_view responseFileName(std::string_view name) {
  if (!name.empty() && (name.back() == ',' || name.back() == ';')) name.remove_suffix(1);
  return name;
}

bool appendResponseFile(std::string_view name, std::string& text) {
  std::string_view file = responseFileName(name);
  std::string raw;
  if (platform::readInputFile(file, raw) != platform::ReadStatus::Ok) return false;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    bool comment = c == '#' || (c == '/' && i + 1 < raw.size() && raw[i + 1] == '/');
    if (comment) {
      while (i < raw.size() && raw[i] != '\n') ++i;
      text += ' ';
      continue;
    }
    text += (c == '\n' || c == '\r') ? ' ' : c;
  }
  if (file.size() < name.size()) text += name.back();
  return true;
}

}  // namespace objtools
