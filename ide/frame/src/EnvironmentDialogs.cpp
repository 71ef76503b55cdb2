#include "frame/EnvironmentDialogs.h"

#include <string>

#include "frame/FontSettings.h"
#include "options/FieldChecks.h"
#include "options/FolderBrowser.h"
#include "options/OptionPage.h"
#include "ostra/ProjectMessages.h"
#include "ostra/ProjectPaths.h"
#include "platform/Path.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FontDialog.h"
#include "resources/OstraStringIds.h"

using namespace ostra;
using namespace ostra::options;

// --- System path.

namespace {

// The dialog's folders: member, edit, browse button, and its entry of the tool folders.
struct FolderField {
  CString CFileEnvBuildTool::*member;
  int edit;
  UINT browse;
  int toolFolder;
};
constexpr FolderField kFolderFields[] = {
    {&CFileEnvBuildTool::m_strTarnExePath, 1140, 1146, 0}, {&CFileEnvBuildTool::m_strDolvoExePath, 1141, 1147, 1},
    {&CFileEnvBuildTool::m_strVexoExePath, 1144, 1150, 2}, {&CFileEnvBuildTool::m_strDclPath, 1145, 1153, 4},
    {&CFileEnvBuildTool::m_strIncPath, 1010, 1152, 3},     {&CFileEnvBuildTool::m_strLibPath, 1148, 1154, 5},
};

}  // namespace

BEGIN_MESSAGE_MAP(CFileEnvBuildTool, CDialog)
  ON_COMMAND_RANGE(1146, 1154, OnBrowse)
END_MESSAGE_MAP()

CFileEnvBuildTool::CFileEnvBuildTool(const OstraSettings& settings, CWnd* parent)
    : CDialog(kTemplate, parent), m_settings(settings) {
  for (const FolderField& f : kFolderFields) {
    const ToolFolder& folder = kToolFolders[f.toolFolder];
    this->*f.member = settings.ReadToolSetting(folder.tool, folder.name, folder.defaultValue).c_str();
  }
}

void CFileEnvBuildTool::DoDataExchange(CDataExchange* pDX) {
  for (const FolderField& f : kFolderFields) DDX_Text(pDX, f.edit, this->*f.member);
}

void CFileEnvBuildTool::OnBrowse(UINT id) {
  for (const FolderField& f : kFolderFields) {
    if (f.browse != id) continue;
    UpdateData(TRUE);
    CString chosen;
    if (BrowseForFolder(this, this->*f.member, chosen)) {
      this->*f.member = chosen;
      UpdateData(FALSE);
    }
    return;
  }
}

void CFileEnvBuildTool::WriteFolders() const {
  for (int i = 0; i < static_cast<int>(std::size(kToolFolders)); ++i)
    for (const FolderField& f : kFolderFields)
      if (f.toolFolder == i) m_settings.WriteToolSetting(kToolFolders[i].tool, kToolFolders[i].name, (this->*f.member).str());
}

// --- Other.

BEGIN_MESSAGE_MAP(CFileEnvOther, CDialog)
  ON_BN_CLICKED(1086, OnEditorChoice)
  ON_BN_CLICKED(1087, OnEditorChoice)
  ON_BN_CLICKED(1075, OnBuildLog)
  ON_BN_CLICKED(1028, OnFont)
  ON_BN_CLICKED(1089, OnBrowseEditor)
  ON_BN_CLICKED(1052, OnBrowseLog)
END_MESSAGE_MAP()

CFileEnvOther::CFileEnvOther(const OstraSettings& settings, std::string projectFolder, CWnd* parent)
    : CDialog(kTemplate, parent), m_projectFolder(std::move(projectFolder)) {
  using namespace ostra::profile;
  m_bWordWrap = settings.GetProfileInt(kSettings, "Word Wrap", 0);
  m_bColour = settings.GetProfileInt(kSettings, "Color Construction", 0);
  LoadFontSetting(settings, m_lfFont, m_nFontTwips);
  m_strRecentFiles = std::to_string(settings.GetProfileInt(kSettings, "Recent File Size", 5)).c_str();
  m_strRecentProjects = std::to_string(settings.GetProfileInt(kSettings, "Recent Project Size", 5)).c_str();
  m_bSysIncDisplay = settings.GetProfileInt(kSettings, kSystemIncludeDisplay, 0);
  m_bDeleteResponse = settings.GetProfileInt(kSettings, kResponseFileDelete, 0);
  m_bBuildLog = settings.GetProfileInt(kSettings, kBuildLog, 0);
  m_strLogPath = settings.GetProfileString(kSettings, kBuildLogPath).c_str();
}

void CFileEnvOther::DoDataExchange(CDataExchange* pDX) {
  DDX_Radio(pDX, 1086, m_nEditorChoice);
  DDX_Check(pDX, 1048, m_bWordWrap);
  DDX_Check(pDX, 1049, m_bColour);
  DDX_Text(pDX, 1088, m_strExtEditor);
  DDX_Text(pDX, 1091, m_strOpenArgs);
  DDX_Text(pDX, 1092, m_strTagJumpArgs);
  DDX_Text(pDX, 1008, m_strRecentFiles);
  DDX_Text(pDX, 1009, m_strRecentProjects);
  DDX_Check(pDX, 1015, m_bSysIncDisplay);
  DDX_Check(pDX, 1016, m_bDeleteResponse);
  DDX_Check(pDX, 1075, m_bBuildLog);
  DDX_Text(pDX, 1076, m_strLogPath);
}

BOOL CFileEnvOther::OnInitDialog() {
  CDialog::OnInitDialog();
  enableGroups();
  return TRUE;
}

void CFileEnvOther::enableGroups() {
  const BOOL internal = m_nEditorChoice == 0;
  for (int id : {1028, 1048, 1049})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(internal);
  for (int id : {1088, 1089, 1091, 1092})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(!internal);
  for (int id : {1076, 1077, 1052})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(m_bBuildLog ? TRUE : FALSE);
}

void CFileEnvOther::OnEditorChoice() {
  UpdateData(TRUE);
  enableGroups();
}

void CFileEnvOther::OnBuildLog() {
  UpdateData(TRUE);
  enableGroups();
}

void CFileEnvOther::OnFont() {
  // A font without a height starts the chooser at ten points.
  if (m_lfFont.lfHeight == 0) m_lfFont.lfHeight = LogFontHeightOfPointSize10(100);
  CFontDialog dialog(&m_lfFont, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT, this);
  if (dialog.DoModal() != IDOK) return;
  dialog.GetCurrentFont(&m_lfFont);
  // The store keeps twentieths of a point.
  m_nFontTwips = dialog.GetSize() * 2;
}

void CFileEnvOther::OnBrowseEditor() {
  UpdateData(TRUE);
  // No default extension: the programs of this system have none.
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, AfxLoadString(::IDS_FILTER_EDITOR), this);
  const CString title = AfxLoadString(::IDS_SELECT_EDITOR);
  dialog.m_ofn.lpstrTitle = title;
  if (dialog.DoModal() != IDOK) return;
  m_strExtEditor = dialog.GetPathName();
  UpdateData(FALSE);
}

void CFileEnvOther::OnBrowseLog() {
  UpdateData(TRUE);
  CString chosen;
  if (!BrowseForFolder(this, m_strLogPath.IsEmpty() ? CString(m_projectFolder) : m_strLogPath, chosen)) return;
  m_strLogPath = chosen;
  UpdateData(FALSE);
  if (CWnd* edit = GetDlgItem(1076)) {
    GotoDlgCtrl(edit);
    if (auto* e = dynamic_cast<CEdit*>(edit)) e->SetSel(0, -1);
  }
}

namespace {

LeaveCheck checkRecentCount(const CString& text, int focusId) {
  if (!DecimalValue(text.str())) return FieldRefusal{::IDS_POSITIVE_INTEGER, {}, {}, focusId};
  return CheckIntegerRange(text, 1, 10, focusId);
}

}  // namespace

LeaveCheck CFileEnvOther::CheckValues() {
  if (LeaveCheck refused = checkRecentCount(m_strRecentFiles, 1008)) return refused;
  if (LeaveCheck refused = checkRecentCount(m_strRecentProjects, 1009)) return refused;
  if (m_nEditorChoice == 1 && !platform::pathExists(platform::nativePath(m_strExtEditor.str())))
    return FieldRefusal{::IDS_INVALID_PATH, m_strExtEditor.str(), {}, 1088};
  TrimInPlace(m_strLogPath);
  if (!m_strLogPath.IsEmpty() && !IsValidBuildLogSetting(m_strLogPath.str(), m_projectFolder))
    return FieldRefusal{::IDS_INVALID_PATH, m_strLogPath.str(), {}, 1076};
  return std::nullopt;
}

unsigned CFileEnvOther::RecentFiles() const { return static_cast<unsigned>(DecimalValue(m_strRecentFiles.str()).value_or(5)); }
unsigned CFileEnvOther::RecentProjects() const {
  return static_cast<unsigned>(DecimalValue(m_strRecentProjects.str()).value_or(5));
}

void CFileEnvOther::OnOK() {
  UpdateData(TRUE);
  if (LeaveCheck refused = CheckValues()) {
    ShowFieldRefusal(*this, *refused);
    return;
  }
  UpdateData(FALSE);
  CDialog::OnOK();
}

// --- Library settings.

BEGIN_MESSAGE_MAP(CLinkDlg, CDialog)
  ON_BN_CLICKED(1079, OnForceLink)
END_MESSAGE_MAP()

void CLinkDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, 1079, m_bForceLink);
  DDX_CBIndex(pDX, 1078, m_nPosition);
}

BOOL CLinkDlg::OnInitDialog() {
  auto* order = dynamic_cast<CComboBox*>(GetDlgItem(1078));
  // A force-linked library goes after every searched one: its place is the last.
  const int entries = m_bForceLink ? m_nCount + 1 : m_nCount;
  if (order)
    for (int i = 1; i <= entries; ++i) order->AddString(std::to_string(i).c_str());
  if (m_bForceLink) m_nPosition = m_nCount;
  CDialog::OnInitDialog();
  enableOrder();
  return TRUE;
}

void CLinkDlg::enableOrder() {
  for (int id : {1078, 1081})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(m_bForceLink ? FALSE : TRUE);
}

void CLinkDlg::OnForceLink() {
  UpdateData(TRUE);
  enableOrder();
  UpdateData(FALSE);
}
