#include "PluginFile.h"

#include "platform/Path.h"

PluginFile findPluginFile(const std::string& programFolder, const std::string& name) {
  if (!platform::isPlainFileName(name)) return {PluginFileResult::kNotPlainName, {}};
  std::optional<std::string> found = platform::findLibraryFile(programFolder, name);
  if (!found) return {PluginFileResult::kNotFound, {}};
  if (found->size() >= kMaxPluginPath) return {PluginFileResult::kPathTooLong, *found};
  return {PluginFileResult::kFound, *found};
}
