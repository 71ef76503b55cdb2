// Files that reach the debugger by name, routed by their extension (compared without
// regard to case). The program folder does not become the current folder: a script's
// file names go below its own folder.
#include <string>

#include "frame/MainFrame.h"
#include "platform/Path.h"
#include "project/ProjectCommands.h"
#include "shell/NqBaseApp.h"

void CMainFrame::OpenFileByName(const std::string& path) {
  const std::size_t dot = platform::extensionDot(path);
  if (dot == std::string::npos) return;
  // A second script while one runs is the driver's to refuse, with its message.
  if (platform::equalsNoCase(path.substr(dot), ".mcr")) RunMacroAndRemember(path);
  if (platform::equalsNoCase(path.substr(dot), ".pnq")) project::OpenProjectByName(*GetNqBaseApp(), path.c_str());
}
