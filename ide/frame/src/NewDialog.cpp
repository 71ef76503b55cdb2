#include "frame/NewDialog.h"

#include <dirent.h>

#include <algorithm>

#include "frame/OstraApp.h"
#include "ostra/ProjectPaths.h"
#include "ostra/ToolSettings.h"
#include "platform/Path.h"
#include "resources/OstraStringIds.h"

BEGIN_MESSAGE_MAP(CFileNewSelect, CDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, 1190, OnListChanged)
  ON_NOTIFY(NM_DBLCLK, 1190, OnListDoubleClick)
END_MESSAGE_MAP()

std::vector<CString> InstalledMicrocontrollers(const std::vector<std::string>& folders) {
  std::vector<CString> names;
  for (const std::string& folder : folders) {
    DIR* dir = ::opendir(platform::nativePath(folder.empty() ? "." : folder).c_str());
    if (!dir) continue;
    std::vector<std::string> found;
    while (dirent* entry = ::readdir(dir)) {
      const std::string file = entry->d_name;
      if (ostra::LowerExtension(file) == ".dcl") found.push_back(file.substr(0, file.size() - 4));
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end());
    for (const std::string& title : found) {
      const bool known = std::any_of(names.begin(), names.end(),
                                     [&](const CString& name) { return platform::equalsNoCase(name.str(), title); });
      if (!known) names.emplace_back(title.c_str());
    }
  }
  return names;
}

void CFileNewSelect::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, 1190, m_list);
  DDX_Control(pDX, 1029, m_mcu);
}

BOOL CFileNewSelect::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.InsertColumn(0, "", LVCFMT_LEFT, 120);
  for (UINT id = IDS_NEW_PROJECT; id <= IDS_NEW_TEXT; ++id) m_list.InsertItem(m_list.GetItemCount(), AfxLoadString(id));
  m_list.SetItemState(m_nSelect, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  const ostra::OstraSettings& settings = GetOstraApp()->Settings();
  for (const CString& name :
       InstalledMicrocontrollers({settings.ideFolder(), settings.ReadToolSetting("Dolvo", "DclPath", "%J5TOOLBASE%/dcl")}))
    m_mcu.AddString(name);
  const std::string recent = settings.GetProfileString(ostra::profile::kSettings, ostra::profile::kRecentTargetMcu);
  const int found = recent.empty() ? -1 : m_mcu.FindStringExact(-1, recent.c_str());
  m_mcu.SetCurSel(found >= 0 ? found : m_mcu.GetCount() > 0 ? 0 : -1);
  followSelection();
  return TRUE;
}

void CFileNewSelect::followSelection() {
  const bool project = m_list.GetNextItem(-1, LVNI_SELECTED) == 0;
  m_mcu.EnableWindow(project);
  if (CWnd* label = GetDlgItem(1030)) label->EnableWindow(project);
}

void CFileNewSelect::OnListChanged(NMHDR*, LRESULT* result) {
  followSelection();
  *result = 0;
}

void CFileNewSelect::OnListDoubleClick(NMHDR*, LRESULT* result) {
  OnOK();
  *result = 0;
}

void CFileNewSelect::OnOK() {
  const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
  if (selected < 0) return;
  m_nSelect = selected;
  m_strMcu.Empty();
  if (m_mcu.GetCurSel() >= 0) m_mcu.GetLBText(m_mcu.GetCurSel(), m_strMcu);
  CDialog::OnOK();
}
