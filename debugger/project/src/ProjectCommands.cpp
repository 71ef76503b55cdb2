/*
 * Connects the project menu commands, start-up and closing to ReadProjectFile and
 * WriteProjectFile, both of which return 1 for success. A path comes from a file dialog, from the
 * stored ProjectFile setting or from a built default name. Open, Save and Save As store the path
 * only after a result of 1, so a failed attempt leaves the setting and the recent list as they
 * were. Anything that replaces an open project first goes through the save question, because
 * reading overwrites the state that a save would write.
 */
#include "project/ProjectCommands.h"

#include <unistd.h>

#include <filesystem>

#include "platform/ui/RecentFileList.h"
#include "platform/ui/UiService.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "shell/VexoProfile.h"

namespace project {

// Only the part after the last slash or backslash is examined, so a dot in a folder name does not
// count as an extension. "v1.2/demo" becomes "v1.2/demo.pnq", "demo." becomes "demo.pnq", and
// "demo.txt" stays as it is.
CString WithProjectExtension(const CString& path) {
  const std::string text = path.str();
  const std::size_t slash = text.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
  if (name.empty() || name.back() == '.') return (text + "pnq").c_str();
  if (name.find('.') == std::string::npos) return (text + ".pnq").c_str();
  return path;
}

// Returns false when the dialog is not confirmed, and then leaves *path untouched.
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

// Without a program name the target MCU name is used. Folder "C:\work" and program "demo" give
// "C:\work\demo.PNQ"; with no project folder the result is the bare file name "demo.pnq".
CString DefaultProjectName(const CNqBaseApp& app, const CString& programName) {
  const CString name = programName.IsEmpty() ? app.m_strTargetMcuName : programName;
  if (app.m_strProjectDir.IsEmpty()) return name + ".pnq";
  return app.m_strProjectDir + "\\" + name + ".PNQ";
}

// Places default.pnq in the folder that holds the profile file.
CString DefaultRunningProjectPath(const CNqBaseApp& app) {
  const std::filesystem::path profile(VexoProfilePath(app.m_strProgramFolder.str()));
  return (profile.parent_path() / "default.pnq").string().c_str();
}

}  // namespace project

// The question comes first, whether a project is open or not: the open project is
// rewritten only when the user says Yes.
int CNqBaseApp::SaveProjectOnExit() {
  // The result is 0 when the user backs out, 1 when closing may go on, and otherwise whatever
  // WriteProjectFile returned. SaveProjectAtClose treats only 1 as permission to close.
  const int answer = ShowMessageId(IDS_SAVE_PROJECT_QUESTION, MB_YESNOCANCEL | MB_ICONQUESTION, static_cast<UINT>(-1));
  if (answer == IDCANCEL) return 0;
  if (answer != IDYES) return 1;
  CString path;
  // The stored path counts only while a project is open. Otherwise it may name a project from an
  // earlier session, so the path stays empty and the dialog asks for one.
  if (m_bProjectCurrent) path = ReadSetting(*this, TextSetting::ProjectFile);
  if (path.IsEmpty()) {
    if (!project::ChooseProjectFile(*this, false, &path)) return 0;
    WriteSetting(*this, TextSetting::ProjectFile, path);
  }
  CWaitCursor wait;
  const int result = WriteProjectFile(path);
  if (result == 1 && m_pRecentFileList) m_pRecentFileList->Add(path);
  return result;
}

namespace project {

namespace {

// 7029 when a project is open: Yes saves it first; false for Cancel.
bool OfferToSaveOpenProject(CNqBaseApp& app) {
  if (!app.m_bProjectCurrent) return true;
  const int answer = app.ShowMessageId(IDS_SAVE_PROJECT_QUESTION, MB_YESNOCANCEL | MB_ICONQUESTION, static_cast<UINT>(-1));
  if (answer == IDCANCEL) return false;
  if (answer == IDYES) SaveProjectCommand(app);
  return true;
}

// A file that does not exist is not read-only, so a new name passes.
bool IsReadOnlyFile(const CString& path) {
  const std::string native = path.str();
  return std::filesystem::exists(native) && ::access(native.c_str(), W_OK) != 0;
}

}  // namespace

// Unlike OpenProjectCommand, this stores the path in the setting but does not add it to the recent
// list.
bool OpenProjectByName(CNqBaseApp& app, const CString& path) {
  if (!OfferToSaveOpenProject(app) || app.ReadProjectFile(path, 0) != 1) return false;
  WriteSetting(app, TextSetting::ProjectFile, path);
  return true;
}

void OpenProjectCommand(CNqBaseApp& app) {
  if (!OfferToSaveOpenProject(app)) return;
  CString path;
  if (!ChooseProjectFile(app, true, &path)) return;
  if (app.ReadProjectFile(path, 0) == 1) RememberProjectFile(app, path);
}

// Never opens a dialog: with no stored path it writes to the default name.
void SaveProjectCommand(CNqBaseApp& app) {
  CString path = ReadSetting(app, TextSetting::ProjectFile);
  if (path.IsEmpty()) path = DefaultProjectName(app, g_strProgramName);
  // A failed write leaves "ProjectFile" and the list naming what they named.
  if (app.WriteProjectFile(path) == 1) RememberProjectFile(app, path);
}

void SaveProjectAsCommand(CNqBaseApp& app) {
  CString path;
  // A read-only choice shows the message and brings the dialog back; the loop ends with a writable
  // choice or a cancelled dialog.
  for (;;) {
    if (!ChooseProjectFile(app, false, &path)) return;
    if (!IsReadOnlyFile(path)) break;
    app.ShowMessageId(IDS_CANNOT_WRITE_FILE, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
  }
  if (app.WriteProjectFile(path) == 1) RememberProjectFile(app, path);
}

bool SaveProjectAtClose(CNqBaseApp& app) {
  // While m_bRunning is set the project is saved without a question, to the stored path if a
  // project is open and to default.pnq otherwise.
  if (app.m_bRunning) {
    CString path;
    if (app.m_bProjectCurrent) path = ReadSetting(app, TextSetting::ProjectFile);
    if (path.IsEmpty()) {
      path = DefaultRunningProjectPath(app);
      WriteSetting(app, TextSetting::ProjectFile, path);
    }
    return app.WriteProjectFile(path) == 1;
  }
  // A run without windows neither asks nor saves: it has no window records to write, and
  // the project it rewrote would lose the windows it names.
  if (!(app.m_dwProjectFlags & 0x10) || app.m_bWindowless) return true;
  // A save that failed has said why; the window stays, and No closes it unsaved.
  return app.SaveProjectOnExit() == 1;
}

// A path in m_strProjectFile wins over the stored setting, which is used only when bit 0x08 of
// m_dwProjectFlags is set. Only a read result of -1 makes this return false; having nothing to
// read counts as success.
bool ReadProjectAtStart(CNqBaseApp& app) {
  if (app.m_bNoProject || app.m_bProjectReadPending) return true;
  CString path = app.m_strProjectFile;
  const bool fromCommandLine = !path.IsEmpty();
  if (!fromCommandLine) {
    if (!(app.m_dwProjectFlags & 0x08)) return true;
    path = ReadSetting(app, TextSetting::ProjectFile);
    if (path.IsEmpty()) return true;
  }
  switch (app.ReadProjectFile(path, fromCommandLine ? 1 : 0)) {
    case -1:
      return false;
    // The file was refused, so the user may pick another one; start-up goes on even if that dialog
    // is cancelled.
    case 0:
      OpenProjectCommand(app);
      return true;
    case 1:
      WriteSetting(app, TextSetting::ProjectFile, path);
      return true;
    // This includes 2, which ReadProjectFile returns when the file could not be read and the user
    // gave up.
    default:
      return true;
  }
}

bool ReadPendingProject(CNqBaseApp& app) {
  if (!app.m_bProjectReadPending) return false;
  const CString path = app.m_strProjectFile;
  const bool read = !path.IsEmpty() && app.ReadProjectFile(path, 0) == 1;
  if (read) WriteSetting(app, TextSetting::ProjectFile, path);
  // Cleared after the attempt whatever its result, so a pending project is tried once. While the
  // flag is set, ReadProjectAtStart does nothing.
  app.m_bProjectReadPending = 0;
  return read;
}

}  // namespace project
