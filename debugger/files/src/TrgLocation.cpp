// Where the target information file and its segment-list files are looked for.
#include <filesystem>

#include "TrgSections.h"
#include "platform/Path.h"
#include "platform/RegistryStore.h"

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

// The folder of the user's TrgPath value, ending in a separator; empty when none.
std::string trgPathFolder(const std::string& programFolder) {
  std::optional<std::string> value = platform::RegistryStore::currentUser().readValue(kVexoKey, "TrgPath");
  if (!value) return {};
  std::string folder = *value;
  if (folder.find(kToolBase) != std::string::npos)
    folder = toolBaseFolder(programFolder) + folder.substr(folder.rfind('%') + 1);
  if (!folder.empty() && !platform::isFolderSeparator(folder.back())) folder += '/';
  return folder;
}

}  // namespace

std::optional<std::string> FindTrgFile(const CNqBaseApp& app, const std::string& name, std::string& lastTried) {
  const std::string& program = app.m_strProgramFolder.str();
  std::string places[] = {program, trgPathFolder(program), program + "../Trg/"};
  for (const std::string& folder : places) {
    if (folder.empty()) continue;
    lastTried = folder + name;
    if (std::optional<std::string> found = platform::findFileCaseBlind(lastTried))
      return std::filesystem::absolute(platform::nativePath(*found)).lexically_normal().string();
  }
  return std::nullopt;
}
