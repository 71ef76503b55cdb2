#include "status/ChipFileSearch.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "files/ChipFileFolders.h"
#include "platform/Path.h"

namespace {

// The files of the folder whose extension is the given one, without regard to case.
std::vector<std::string> filesWithExtension(const std::string& folder, const char* extension) {
  std::vector<std::string> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(platform::nativePath(folder), error)) {
    const std::string name = entry.path().filename().string();
    const std::size_t dot = platform::extensionDot(name);
    if (dot != std::string::npos && platform::equalsNoCase(name.substr(dot), extension) && entry.is_regular_file(error))
      found.push_back(entry.path().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

std::vector<std::string> FindDeviceDefinitionFiles(const std::string& programFolder) {
  for (const std::string& folder : DeviceDefinitionFolders(programFolder)) {
    if (folder.empty()) continue;
    std::vector<std::string> files = filesWithExtension(folder, ".DCL");
    if (!files.empty()) return files;
  }
  return {};
}

std::string FindTargetInformationFolder(const std::string& programFolder) {
  for (const std::string& folder : TargetInformationFolders(programFolder))
    if (!folder.empty() && !filesWithExtension(folder, ".TRG").empty()) return folder;
  return {};
}

bool HasChipFile(const std::string& folder, const std::string& name) {
  return platform::findFileCaseBlind(folder + name).has_value();
}

int FindEntryBeginningWith(const std::vector<CString>& entries, const std::string& name) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& entry = entries[i].str();
    if (entry.size() >= name.size() && platform::equalsNoCase(entry.substr(0, name.size()), name))
      return static_cast<int>(i);
  }
  return -1;
}
