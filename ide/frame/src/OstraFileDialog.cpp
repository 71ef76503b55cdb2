#include "frame/OstraFileDialog.h"

#include "ostra/ProjectMessages.h"
#include "platform/Path.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Resources.h"
#include "resources/OstraStringIds.h"

CString OverwriteTestPath(const CString& chosen, const CString& defaultExt) {
  const std::string& path = chosen.str();
  if (defaultExt.IsEmpty()) return chosen;
  // A name ending in "." takes the extension's letters, so that it holds one point.
  if (!path.empty() && path.back() == '.') return CString(path + defaultExt.str().substr(1));
  if (platform::extensionDot(path) != std::string::npos) return chosen;
  return CString(path + defaultExt.str());
}

bool ConfirmOverwrite(const CString& chosen, const CString& defaultExt) {
  const CString tested = OverwriteTestPath(chosen, defaultExt);
  if (!platform::isRegularFile(platform::nativePath(tested.str()))) return true;
  const std::string question = ostra::FillMessageArguments(AfxLoadString(::IDS_FILE_EXISTS).str(), tested.str(), {});
  return AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}
