// Where a plug-in named in the simulator description lies: only in the program folder,
// under a plain file name, found without regard to case, "X.dll" standing for "X.so" or
// "libX.so".
#pragma once

#include <cstddef>
#include <string>

constexpr std::size_t kMaxPluginPath = 260;  // a full plug-in path is shorter than this

enum class PluginFileResult {
  kFound,
  kNotPlainName,  // a folder, "..", a drive or a control character in the name
  kNotFound,
  kPathTooLong,   // the full path is not shorter than kMaxPluginPath
};

struct PluginFile {
  PluginFileResult result = PluginFileResult::kNotFound;
  std::string path;  // the full path of the file found
};

PluginFile findPluginFile(const std::string& programFolder, const std::string& name);
