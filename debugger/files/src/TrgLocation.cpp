// Where the target information file and its segment-list files are looked for, and the
// search over folders that the device definition's search shares.
#include <filesystem>

#include "FileSearch.h"
#include "TrgSections.h"
#include "platform/Path.h"
#include "platform/RegistryStore.h"
#include "platform/ToolFolders.h"

namespace {

constexpr const char* kVexoKey = "Software\\Vorne\\Vexo";
constexpr const char* kToolBase = "%J5TOOLBASE%";

// The program folder without its trailing separator and then without its last part.
std::string toolBaseFolder(const std::string& programFolder) {
  std::string folder = programFolder;
  while (!folder.empty() && platform::isFolderSeparator(folder.back())) folder.pop_back();
  std::size_t last = platform::lastFolderSeparator(folder);
  return last == std::string::npos ? std::string() : folder.substr(0, last);
}

}  // namespace

std::string RegistryFolder(const char* key, const char* value, const std::string& programFolder) {
  std::optional<std::string> text = platform::RegistryStore::currentUser().readValue(key, value);
  if (!text) return {};
  std::string folder = *text;
  if (folder.find(kToolBase) != std::string::npos)
    folder = toolBaseFolder(programFolder) + folder.substr(folder.rfind('%') + 1);
  if (!folder.empty() && !platform::isFolderSeparator(folder.back())) folder += '/';
  return folder;
}

std::string ToolBaseFolder(const std::string& programFolder, const char* name) {
  return platform::joinPath(platform::toolBase(programFolder), name) + "/";
}

std::optional<std::string> FindInFolders(const std::vector<std::string>& folders, const std::string& name,
                                         std::string& lastTried) {
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    lastTried = folder + name;
    if (std::optional<std::string> found = platform::findFileCaseBlind(lastTried))
      return std::filesystem::absolute(platform::nativePath(*found)).lexically_normal().string();
  }
  return std::nullopt;
}

std::vector<std::string> TargetInformationFolders(const std::string& programFolder) {
  return {programFolder, RegistryFolder(kVexoKey, "TrgPath", programFolder), ToolBaseFolder(programFolder, "trg"),
          programFolder + "../Trg/"};
}

std::optional<std::string> FindTrgFile(const CNqBaseApp& app, const std::string& name, std::string& lastTried) {
  return FindInFolders(TargetInformationFolders(app.m_strProgramFolder.str()), name, lastTried);
}
