#include "ProgramFileNames.h"

#include "platform/Path.h"

namespace {

std::string_view extensionOf(std::string_view name) {
  std::size_t dot = platform::extensionDot(name);
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

}  // namespace

bool HasProgramFileExtension(std::string_view name, std::string_view extension) {
  std::string_view own = extensionOf(name);
  return own.empty() || own == "." || platform::equalsNoCase(own, extension);
}

std::string ReplaceExtension(std::string_view name, std::string_view extension) {
  std::size_t dot = platform::extensionDot(name);
  return std::string(name.substr(0, dot)) + std::string(extension);
}

std::string CompleteProgramFileName(std::string_view name, std::string_view extension) {
  std::string_view own = extensionOf(name);
  if (!own.empty() && own != ".") return std::string(name);
  std::string completed = ReplaceExtension(name, extension);
  return platform::findFileCaseBlind(completed).value_or(completed);
}
