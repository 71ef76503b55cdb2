// The project's life as the user sees it: new, open, save, save as, the save question and
// close.
#include "frame/FileNames.h"
#include "frame/MainFrame.h"
#include "frame/OstraApp.h"
#include "frame/OstraIds.h"
#include "ostra/ProjectPaths.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "platform/ui/FileDialog.h"
#include "resources/OstraStringIds.h"

using namespace ostra;

namespace {

// A save dialog that proposes nothing; the chosen path, empty when cancelled.
CString chooseProjectPath(UINT titleId, UINT filterId) {
  CFileDialog dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, AfxLoadString(filterId));
  const CString title = AfxLoadString(titleId);
  dialog.m_ofn.lpstrTitle = title;
  if (dialog.DoModal() != IDOK) return CString();
  return dialog.GetPathName();
}

void reportSaveFailed() { AfxMessageBox(AfxLoadString(::IDS_SAVE_PROJECT_FAILED), MB_OK | MB_ICONEXCLAMATION); }

}  // namespace

CString CMainFrame::GetProjectFolder() const { return Project().GetProjectFolder().c_str(); }

BOOL CMainFrame::SaveProject(const CString& path) {
  OstraProject& project = Project();
  BOOL saved = FALSE;
  m_bSaveFailedSilently = FALSE;
  CollectEditorWindows();
  if (!path.IsEmpty()) {
    CWaitCursor wait;
    saved = project.WriteProjectFile(path.str());
    if (!saved && !m_bQuietProjectSave) reportSaveFailed();
  } else {
    const CString chosen = chooseProjectPath(IDS_SAVE_PROJECT_TITLE, IDS_FILTER_PROJECT);
    if (chosen.IsEmpty()) {
      m_bQuietProjectSave = FALSE;
      return FALSE;
    }
    CWaitCursor wait;
    const CString named = NameWithExtension(chosen, "pid");
    saved = project.WriteProjectFile(named.str());
    if (saved) {
      project.m_strProjectPath = AbsolutePath(named.str()).c_str();
      App().m_pRecentProjectList->Add(project.m_strProjectPath);
      m_wndTreeBar.SetProjectTitle(FileTitle(named.str()).c_str());
    } else {
      m_bSaveFailedSilently = TRUE;
    }
  }
  // A project that was not written keeps its mark, so that closing still asks.
  if (saved) project.m_bProjectModified = false;
  m_bQuietProjectSave = FALSE;
  return saved;
}

BOOL CMainFrame::SaveCurrentProject() { return SaveProject(Project().m_strProjectPath); }

BOOL CMainFrame::QuerySaveProject() {
  m_bQuietProjectSave = TRUE;
  if (!Project().m_bProjectModified) return TRUE;
  const int answer = AfxMessageBox(AfxLoadString(::IDS_SAVE_CURRENT_PROJECT), MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDCANCEL) return FALSE;
  if (answer == IDNO) return TRUE;
  if (SaveCurrentProject()) return TRUE;
  reportSaveFailed();
  return FALSE;
}

BOOL CMainFrame::OpenProject(const CString& path) {
  OstraProject& project = Project();
  const std::string full = AbsolutePath(path.str());
  if (platform::equalsNoCase(full, project.m_strProjectPath.str())) return TRUE;
  if (!SaveModifiedDocuments(TRUE) || !QuerySaveProject()) return TRUE;
  CWaitCursor wait;
  App().ResetProject();
  m_wndTreeBar.BuildSkeleton(FileTitle(full).c_str());
  BOOL opened = TRUE;
  if (project.ReadProjectFile(false, full) != 0) {
    AfxMessageBox(AfxLoadString(::IDS_READ_PROJECT_FAILED), MB_OK | MB_ICONEXCLAMATION);
    App().ResetProject();
    opened = FALSE;
  } else {
    App().m_pRecentProjectList->Add(project.m_strProjectPath);
    RestoreEditorWindows();
  }
  m_wndTreeBar.RefreshSetCaptions();
  return opened;
}

void CMainFrame::ResetProjectView() {
  m_wndTreeBar.ClearProject();
  m_wndOutputBar.ClearOutput();
  OstraProject& project = Project();
  project.m_bProjectModified = false;
  project.m_bOptionsChanged = false;
  project.m_bRelinkNeeded = false;
  m_bDebugAfterBuild = FALSE;
  m_bQuietProjectSave = FALSE;
}

void CMainFrame::CreateProject(const CString& mcu) {
  const CString chosen = chooseProjectPath(IDS_NEW_PROJECT_TITLE, IDS_FILTER_NEW_PROJECT);
  if (chosen.IsEmpty()) return;
  if (!SaveModifiedDocuments(TRUE)) return;
  const std::string name = chosen.str().substr(chosen.str().find_last_of('/') + 1);
  if (!IsAllowedProjectFileName(name)) {
    reportSaveFailed();
    return;
  }
  if (!QuerySaveProject()) return;
  CWaitCursor wait;
  App().ResetProject();
  OstraProject& project = Project();
  project.m_strProjectPath = AbsolutePath(NameWithExtension(chosen, "pid").str()).c_str();
  App().Settings().WriteProfileString(profile::kSettings, profile::kRecentTargetMcu, mcu.str());
  for (POSITION pos = project.m_ccQezSets.m_listNames.GetHeadPosition(); pos;)
    project.m_ccQezSets.Find(project.m_ccQezSets.m_listNames.GetNext(pos))->mcuName = mcu;
  if (!SaveCurrentProject()) {
    AfxMessageBox(AfxLoadString(::IDS_CONSTRUCT_PROJECT_FAILED), MB_OK | MB_ICONEXCLAMATION);
    App().ResetProject();
    return;
  }
  m_wndTreeBar.BuildSkeleton(FileTitle(project.m_strProjectPath.str()).c_str());
  App().m_pRecentProjectList->Add(project.m_strProjectPath);
  if (!m_wndTreeBar.IsVisible()) ShowProjectBar();
}

void CMainFrame::OnFileSaveProject() {
  if (!SaveCurrentProject() && m_bSaveFailedSilently) reportSaveFailed();
}

void CMainFrame::OnFileCloseProject() {
  if (SaveModifiedDocuments(TRUE) && QuerySaveProject()) App().ResetProject();
}

void CMainFrame::OnProjectAddFile() { m_wndTreeBar.AddFilesDialog(); }
