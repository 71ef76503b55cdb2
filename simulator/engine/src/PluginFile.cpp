#include "PluginFile.h"

#include <vector>

#include "engine/SimDescription.h"
#include "platform/Path.h"

namespace {

bool isPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
  for (char c : name)
    if (platform::isFolderSeparator(c) || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

// The names the library loader tries for `name`, in its order.
std::vector<std::string> libraryFileNames(const std::string& name) {
  std::size_t dot = platform::extensionDot(name);
  std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
  if (platform::equalsNoCase(extension, ".so")) return {name};
  std::string stem = platform::equalsNoCase(extension, ".dll") ? name.substr(0, dot) : name;
  if (stem.size() > 3 && platform::equalsNoCase(stem.substr(0, 3), "lib")) return {stem + ".so", "lib" + stem + ".so"};
  return {"lib" + stem + ".so", stem + ".so"};
}

}  // namespace

PluginFile findPluginFile(const std::string& programFolder, const std::string& name) {
  if (!isPlainFileName(name)) return {PluginFileResult::kNotPlainName, {}};
  for (const std::string& candidate : libraryFileNames(name)) {
    std::optional<std::string> found = platform::findFileCaseBlind(platform::joinPath(programFolder, candidate));
    if (!found) continue;
    if (found->size() >= kMaxPluginPath) return {PluginFileResult::kPathTooLong, *found};
    return {PluginFileResult::kFound, *found};
  }
  return {PluginFileResult::kNotFound, {}};
}
