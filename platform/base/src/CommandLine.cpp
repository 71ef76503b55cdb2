#include "platform/CommandLine.h"

#include <string>

#include "platform/Path.h"

namespace platform {

namespace {

bool hasFolderBeforeSeparator(std::string_view word) {
  std::size_t sep = word.find_first_of("/\\", 1);
  return sep != std::string_view::npos && isFolder(word.substr(0, sep + 1));
}

}  // namespace

bool namesPath(std::string_view word, std::string_view defaultExtension) {
  if (word.empty()) return false;
  if (pathExists(word)) return true;
  if (!defaultExtension.empty() && extensionDot(word) == std::string_view::npos &&
      isRegularFile(std::string(word) + std::string(defaultExtension)))
    return true;
  return hasFolderBeforeSeparator(word);
}

bool isOptionWord(std::string_view word, std::string_view defaultExtension) {
  if (word.empty() || (word[0] != '/' && word[0] != '-')) return false;
  return !namesPath(word, defaultExtension);
}

}  // namespace platform
