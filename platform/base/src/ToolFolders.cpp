/*
 * Finds the tools' folders: a stored setting that is not empty wins over the built-in fallback,
 * and the base token in either is replaced by the installation folder. That folder is derived from
 * the program's own one by dropping a last part named bin.
 */
#include "platform/ToolFolders.h"

#include "platform/Path.h"

namespace platform {

namespace {

struct FolderSetting {
  const char* key;
  const char* value;
  const char* fallback;
};

// In the order of ToolFolder.
const FolderSetting kSettings[] = {
    {"Software\\Vorne\\Tarn", "ExePath", "%J5TOOLBASE%/bin"},
    {"Software\\Vorne\\Tarn", "IncPath", "%J5TOOLBASE%/inc"},
    {"Software\\Vorne\\Dolvo", "DclPath", "%J5TOOLBASE%/dcl"},
    {"Software\\Vorne\\Dolvo", "LibPath", "%J5TOOLBASE%/lib"},
};

constexpr std::string_view kBaseToken = "%J5TOOLBASE%";

void trimSeparators(std::string& folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
}

}  // namespace

// For example "/opt/tools/bin/" is trimmed to "/opt/tools/bin", its leaf is bin, and what is left
// is "/opt/tools". Trimming stops at one character, so the root "/" stays.
std::string toolBase(std::string_view programFolder) {
  std::string folder(programFolder);
  trimSeparators(folder);
  if (equalsNoCase(fileNameOf(folder), "bin")) {
    folder = folderOf(folder);
    trimSeparators(folder);
  }
  return folder;
}

std::string toolFolder(ToolFolder which, const RegistryStore& settings, std::string_view base) {
  const FolderSetting& s = kSettings[static_cast<int>(which)];
  std::optional<std::string> value = settings.readValue(s.key, s.value);
  std::string text = value && !value->empty() ? *value : s.fallback;
  if (std::size_t at = text.find(kBaseToken); at != std::string::npos) text.replace(at, kBaseToken.size(), base);
  return text;
}

std::string toolFolder(ToolFolder which) {
  return toolFolder(which, RegistryStore::currentUser(), toolBase(programFolder()));
}

std::string toolBaseFolder(std::string_view name) { return joinPath(toolBase(programFolder()), name); }

}  // namespace platform
