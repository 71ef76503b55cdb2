// The main frame's settings commands: the tool folders, the other environment settings
// applied to the open windows, both option sheets, and the Library settings dialog that
// the project tree opens.
#include <array>

#include "editors/OstraDocuments.h"
#include "editors/OstraEditView.h"
#include "frame/EnvironmentDialogs.h"
#include "frame/FontSettings.h"
#include "frame/MainFrame.h"
#include "frame/OstraApp.h"
#include "options/OptionSheets.h"

using namespace ostra;
using namespace ostra::editors;

namespace {

constexpr const char* kSettings = "Settings";

// Every open document's first view takes the editor settings; sources recolour when the
// colouring was switched.
void applyToEditors(bool recolour) {
  for (DocKind kind : {DocKind::C, DocKind::Header, DocKind::Asm, DocKind::Text}) {
    for (COstraDocument* doc : OpenDocuments(kind)) {
      POSITION pos = doc->GetFirstViewPosition();
      auto* view = pos ? dynamic_cast<COstraEditView*>(doc->GetNextView(pos)) : nullptr;
      if (!view) continue;
      view->ApplyEditorSettings();
      if (recolour && kind != DocKind::Text) view->RecolourDocument();
    }
  }
}

}  // namespace

void CMainFrame::OnEnvSystemPath() {
  CFileEnvBuildTool dialog(App().Settings(), this);
  if (dialog.DoModal() == IDOK) dialog.WriteFolders();
}

void CMainFrame::OnEnvOther() {
  const OstraSettings& s = App().Settings();
  CFileEnvOther dialog(s, GetProjectFolder().str(), this);
  dialog.m_nEditorChoice = m_bUseExEditor ? 1 : 0;
  dialog.m_strExtEditor = m_strEditorPath;
  dialog.m_strOpenArgs = m_strOpenOption;
  dialog.m_strTagJumpArgs = m_strTagJumpOption;
  if (dialog.DoModal() != IDOK) return;
  App().ResizeRecentList(false, static_cast<int>(dialog.RecentFiles()));
  App().ResizeRecentList(true, static_cast<int>(dialog.RecentProjects()));
  s.WriteProfileInt(kSettings, profile::kSystemIncludeDisplay, dialog.m_bSysIncDisplay);
  s.WriteProfileInt(kSettings, profile::kResponseFileDelete, dialog.m_bDeleteResponse);
  s.WriteProfileInt(kSettings, "Word Wrap", dialog.m_bWordWrap);
  s.WriteProfileInt(kSettings, profile::kBuildLog, dialog.m_bBuildLog);
  s.WriteProfileString(kSettings, profile::kBuildLogPath, dialog.m_strLogPath.str());
  if (dialog.m_nEditorChoice == 0) {
    const bool recolour = s.GetProfileInt(kSettings, "Color Construction", 0) != dialog.m_bColour;
    s.WriteProfileInt(kSettings, "Color Construction", dialog.m_bColour);
    SaveFontSetting(s, dialog.m_lfFont, dialog.m_nFontTwips);
    m_wndTreeBar.RefreshFont();
    m_wndOutputBar.ApplyOutputFont();
    applyToEditors(recolour);
  } else {
    m_strEditorPath = dialog.m_strExtEditor;
    m_strOpenOption = dialog.m_strOpenArgs;
    m_strTagJumpOption = dialog.m_strTagJumpArgs;
    s.WriteProfileString(kSettings, "Editor Path", m_strEditorPath.str());
    s.WriteProfileString(kSettings, "Open Option", m_strOpenOption.str());
    s.WriteProfileString(kSettings, "TagJump Option", m_strTagJumpOption.str());
  }
  m_bUseExEditor = dialog.m_nEditorChoice != 0;
  s.WriteProfileInt(kSettings, "Use ExEditor", m_bUseExEditor ? 1 : 0);
  m_wndTreeBar.RefreshSystemIncludes();
}

void CMainFrame::afterOptionSheet(BOOL changed) {
  // Nothing committed leaves the flags and the tree as they were.
  if (!changed) return;
  m_wndTreeBar.RefreshSetCaptions();
  ShowProjectBar();
  Project().m_bProjectModified = true;
  Project().m_bOptionsChanged = true;
}

void CMainFrame::OnOptionsCompiler() {
  CPrjOptCcQezSheet sheet(Project(), App().m_lfDialogFont);
  sheet.DoModal();
  afterOptionSheet(sheet.m_bChanged);
}

void CMainFrame::OnOptionsTarget() {
  CPrjOptTargetSheet sheet(Project(), App().m_lfDialogFont);
  sheet.DoModal();
  afterOptionSheet(sheet.m_bChanged);
}

BOOL CMainFrame::RunLibrarySettings(BOOL& forceLink, int& position, int searchedCount) {
  CLinkDlg dialog(this);
  dialog.m_nCount = searchedCount;
  dialog.m_bForceLink = forceLink;
  dialog.m_nPosition = position;
  if (dialog.DoModal() != IDOK) return FALSE;
  forceLink = dialog.m_bForceLink;
  position = dialog.m_nPosition;
  return TRUE;
}
