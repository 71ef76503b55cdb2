// Files that reach the debugger by name, routed by their extension (compared without
// regard to case). The program folder does not become the current folder: a script's
// file names go below its own folder.
#include <string>

#include "frame/MainFrame.h"
#include "platform/Path.h"
#include "shell/NqBaseApp.h"

BOOL CNqBaseApp::OpenDocumentFile(LPCTSTR path) {
  auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
  const std::string name = path ? path : "";
  const std::size_t dot = platform::extensionDot(name);
  if (!frame || dot == std::string::npos) return TRUE;
  // A second script while one runs is the driver's to refuse, with its message.
  if (platform::equalsNoCase(name.substr(dot), ".mcr")) frame->RunMacroAndRemember(name);
  return TRUE;
}
