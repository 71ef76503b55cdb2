/*
 * Gives the user's settings folder, and uses it for a program's file when the program's folder
 * cannot be written.
 */
#include "platform/UserFolders.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/Path.h"
#include "SettingsFolder.h"

namespace platform {

std::string userSettingsFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (config && *config) {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = joinPath(home && *home ? home : "/tmp", ".config");
  }
  return joinPath(base, "vorne/");
}

std::string besideProgramFile(std::string_view name, std::string_view programFolder) {
  std::string folder = nativePath(programFolder.empty() ? "." : programFolder);
  // The check needs the native spelling; the result keeps the folder as the caller spelled it.
  if (isFolder(folder) && ::access(folder.c_str(), W_OK) == 0) return joinPath(programFolder, name);
  return userSettingsFolder() + std::string(name);
}

}  // namespace platform
