#include "settings/PropertyDirectryDialog.h"

#include <unistd.h>

#include <string>

#include "settings/FolderTexts.h"
#include "shell/NqBaseApp.h"

IMPLEMENT_DYNAMIC(CPropertyDirectryDialog, CPropertyPage)

BEGIN_MESSAGE_MAP(CPropertyDirectryDialog, CPropertyPage)
  ON_BN_CLICKED(1264, OnSameDirectory)
  ON_BN_CLICKED(16, OnBrowseProject)
  ON_BN_CLICKED(17, OnBrowseProgram)
  ON_BN_CLICKED(14, OnBrowseSource)
  ON_BN_CLICKED(13, OnBrowseRamData)
  ON_BN_CLICKED(18, OnBrowseTrace)
  ON_BN_CLICKED(19, OnBrowseWatch)
  ON_BN_CLICKED(20, OnBrowseMacro)
  ON_EN_CHANGE(1261, OnChanged)
  ON_EN_CHANGE(1427, OnChanged)
  ON_EN_CHANGE(1426, OnChanged)
  ON_EN_CHANGE(1421, OnChanged)
  ON_EN_CHANGE(1420, OnChanged)
  ON_EN_CHANGE(1429, OnChanged)
  ON_EN_CHANGE(1441, OnChanged)
END_MESSAGE_MAP()

namespace {

enum Row { kProject, kProgram, kSource, kRamData, kTrace, kWatch, kMacro, kRows };

struct RowControls {
  int edit, button, label;  // label 0: none
};
const RowControls kRowControls[kRows] = {
    {1261, 16, 0}, {1427, 17, 1458}, {1426, 14, 1461}, {1421, 13, 1460}, {1420, 18, 1462}, {1429, 19, 1463}, {1441, 20, 1466},
};
// The single folders of the application in row order (the source list has none).
CString CNqBaseApp::* const kAppFolders[kRows] = {
    &CNqBaseApp::m_strProjectDir, &CNqBaseApp::m_strProgramDir, nullptr, &CNqBaseApp::m_strRamDataDir,
    &CNqBaseApp::m_strTraceDir,   &CNqBaseApp::m_strWatchDir,   &CNqBaseApp::m_strMacroDir,
};
// The rows that only debug mode 0 has.
bool debugModeZeroOnly(int row) { return row == kRamData || row == kTrace || row == kMacro; }

const char kBrowseTitle[] = "Directorys";

std::string currentFolder() {
  char buffer[4096];
  return ::getcwd(buffer, sizeof buffer) ? buffer : "";
}

}  // namespace

void CPropertyDirectryDialog::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  for (int row = 0; row < kRows; ++row) DDX_Text(pDX, kRowControls[row].edit, m_strFolders[row]);
  DDX_Check(pDX, 1264, m_bSameDirAsProject);
}

BOOL CPropertyDirectryDialog::OnInitDialog() {
  const CNqBaseApp& app = *GetNqBaseApp();
  for (int row = 0; row < kRows; ++row)
    if (kAppFolders[row] && (app.m_nDebugMode == 0 || !debugModeZeroOnly(row))) m_strFolders[row] = app.*kAppFolders[row];
  m_strFolders[kSource] = JoinFolderList(app.m_SourceDirs).c_str();
  m_bSameDirAsProject = app.m_bDirsFollowProject;
  CPropertyPage::OnInitDialog();
  EnableRows();
  return TRUE;
}

bool CPropertyDirectryDialog::RowEnabled(int row) const {
  const CNqBaseApp& app = *GetNqBaseApp();
  if (row == kProject) return true;
  if (m_bSameDirAsProject) return false;
  if (debugModeZeroOnly(row) && app.m_nDebugMode != 0) return false;
  return row != kTrace || app.m_bHasTrace;
}

void CPropertyDirectryDialog::EnableRows() {
  for (int row = 0; row < kRows; ++row)
    for (int id : {kRowControls[row].edit, kRowControls[row].button, kRowControls[row].label})
      if (id) GetDlgItem(id)->EnableWindow(RowEnabled(row) ? TRUE : FALSE);
}

void CPropertyDirectryDialog::OnSameDirectory() {
  UpdateData(TRUE);
  EnableRows();
  SetModified(TRUE);
}

void CPropertyDirectryDialog::Browse(int row) {
  CNqBaseApp& app = *GetNqBaseApp();
  // What the page read last, not what was typed since.
  const CString start = m_strFolders[row].IsEmpty() ? app.m_strLastBrowseDir : m_strFolders[row];
  CString path;
  if (GetUiService().ChooseFolder(kBrowseTitle, start, &path) != IDOK) return;
  m_strFolders[row] = path;
  app.m_strLastBrowseDir = path;
  SetDlgItemText(kRowControls[row].edit, path);
  SetModified(TRUE);
}

void CPropertyDirectryDialog::OnBrowseSource() {
  UpdateData(TRUE);
  CNqBaseApp& app = *GetNqBaseApp();
  const std::vector<std::string> entries = SplitFolderList(m_strFolders[kSource].str());
  const CString start = entries.empty() ? app.m_strLastBrowseDir : CString(entries.back().c_str());
  CString path;
  if (GetUiService().ChooseFolder(kBrowseTitle, start, &path) != IDOK) return;
  if (!m_strFolders[kSource].IsEmpty()) m_strFolders[kSource] += ',';
  m_strFolders[kSource] += path;
  app.m_strLastBrowseDir = path;
  SetDlgItemText(kRowControls[kSource].edit, m_strFolders[kSource]);
  SetModified(TRUE);
}

BOOL CPropertyDirectryDialog::OnKillActive() {
  if (!UpdateData(TRUE)) return FALSE;
  const std::string base = currentFolder();
  // Typed folders become absolute; none is tested for existence (a folder may be made later).
  auto absolute = [&base](const CString& folder) { return CString(AbsoluteFolder(folder.str(), base).c_str()); };
  const bool debugModeZero = GetNqBaseApp()->m_nDebugMode == 0;
  m_strFolders[kProject] = absolute(m_strFolders[kProject]);
  for (int row = kProgram; row < kRows; ++row) {
    if (row == kSource || (debugModeZeroOnly(row) && !debugModeZero)) continue;
    m_strFolders[row] = m_bSameDirAsProject ? m_strFolders[kProject] : absolute(m_strFolders[row]);
  }
  UpdateData(FALSE);
  return CPropertyPage::OnKillActive();
}

BOOL CPropertyDirectryDialog::OnApply() {
  UpdateData(TRUE);
  CNqBaseApp& app = *GetNqBaseApp();
  const bool debugModeZero = app.m_nDebugMode == 0;
  app.m_strProjectDir = m_strFolders[kProject];
  for (int row = kProgram; row < kRows; ++row) {
    if (!kAppFolders[row] || (debugModeZeroOnly(row) && !debugModeZero)) continue;
    app.*kAppFolders[row] = m_bSameDirAsProject ? m_strFolders[kProject] : m_strFolders[row];
  }
  app.m_SourceDirs.RemoveAll();
  if (m_bSameDirAsProject)
    app.m_SourceDirs.AddTail(m_strFolders[kProject]);
  else
    for (const std::string& folder : SplitFolderList(m_strFolders[kSource].str())) app.m_SourceDirs.AddTail(folder.c_str());
  app.m_bDirsFollowProject = m_bSameDirAsProject;
  return CPropertyPage::OnApply();
}
