#include "project/ProjectCommands.h"

#include <filesystem>

#include "platform/ui/RecentFileList.h"
#include "platform/ui/UiService.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "shell/VexoProfile.h"

namespace project {

CString WithProjectExtension(const CString& path) {
  const std::string text = path.str();
  const std::size_t slash = text.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
  if (name.empty() || name.back() == '.') return (text + "pnq").c_str();
  if (name.find('.') == std::string::npos) return (text + ".pnq").c_str();
  return path;
}

bool ChooseProjectFile(CNqBaseApp& app, bool open, CString* path) {
  FileDialogRequest request;
  request.open = open ? TRUE : FALSE;
  if (open) request.title = "Load project file";
  request.filter = "Project file(*.pnq)|*.pnq|All files(*.*)|*.*|";
  request.defaultExt = "pnq";
  request.initialFolder = app.m_strProjectDir;
  CString chosen;
  if (GetUiService().ChooseFile(request, &chosen) != IDOK) return false;
  *path = WithProjectExtension(chosen);
  return true;
}

void RememberProjectFile(CNqBaseApp& app, const CString& path) {
  WriteSetting(app, TextSetting::ProjectFile, path);
  if (app.m_pRecentFileList) app.m_pRecentFileList->Add(path);
}

CString DefaultProjectName(const CNqBaseApp& app, const CString& programName) {
  const CString name = programName.IsEmpty() ? app.m_strTargetMcuName : programName;
  if (app.m_strProjectDir.IsEmpty()) return name + ".pnq";
  return app.m_strProjectDir + "\\" + name + ".PNQ";
}

CString DefaultRunningProjectPath(const CNqBaseApp& app) {
  const std::filesystem::path profile(VexoProfilePath(app.m_strProgramFolder.str()));
  return (profile.parent_path() / "default.pnq").string().c_str();
}

}  // namespace project

int CNqBaseApp::SaveProjectOnExit() {
  CString path;
  if (m_bProjectCurrent) path = ReadSetting(*this, TextSetting::ProjectFile);
  if (path.IsEmpty()) {
    const int answer = ShowMessageId(IDS_SAVE_PROJECT_QUESTION, MB_YESNOCANCEL | MB_ICONQUESTION, static_cast<UINT>(-1));
    if (answer == IDCANCEL) return 0;
    if (answer != IDYES) return 1;
    if (!project::ChooseProjectFile(*this, false, &path)) return 0;
    WriteSetting(*this, TextSetting::ProjectFile, path);
  }
  CWaitCursor wait;
  const int result = WriteProjectFile(path);
  if (result == 1 && m_pRecentFileList) m_pRecentFileList->Add(path);
  return result;
}
