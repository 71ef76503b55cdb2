/*
 * Asks what new item to create and, for a project, for which microcontroller. OnInitDialog fills
 * both lists, followSelection enables the microcontroller list only while row 0 is selected, and
 * OnOK leaves the choice in m_nSelect and m_strMcu.
 */
#include "frame/NewDialog.h"

#include "frame/OstraApp.h"
#include "ostra/DeviceFiles.h"
#include "ostra/ToolSettings.h"
#include "platform/Path.h"
#include "resources/OstraStringIds.h"

BEGIN_MESSAGE_MAP(CFileNewSelect, CDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, 1190, OnListChanged)
  ON_NOTIFY(NM_DBLCLK, 1190, OnListDoubleClick)
END_MESSAGE_MAP()

void CFileNewSelect::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, 1190, m_list);
  DDX_Control(pDX, 1029, m_mcu);
}

BOOL CFileNewSelect::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.InsertColumn(0, "", LVCFMT_LEFT, 120);
  // The string ids from IDS_NEW_PROJECT to IDS_NEW_TEXT must be consecutive and start with the
  // project: the row number is the result, and row 0 is what followSelection tests.
  for (UINT id = IDS_NEW_PROJECT; id <= IDS_NEW_TEXT; ++id) m_list.InsertItem(m_list.GetItemCount(), AfxLoadString(id));
  m_list.SetItemState(m_nSelect, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  const ostra::OstraSettings& settings = GetOstraApp()->Settings();
  const ostra::ToolFolder& dcl = ostra::kDclFolder;
  for (const std::string& name :
       ostra::InstalledMicrocontrollers({settings.ideFolder(), settings.ReadToolSetting(dcl.tool, dcl.name, dcl.defaultValue)}))
    m_mcu.AddString(name.c_str());
  const std::string recent = settings.GetProfileString(ostra::profile::kSettings, ostra::profile::kRecentTargetMcu);
  const int found = recent.empty() ? -1 : m_mcu.FindStringExact(-1, recent.c_str());
  // The recently used microcontroller if it is still listed, otherwise the first, and -1 for an
  // empty list.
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
  // With no row selected the dialog stays open, also after a double click on an empty place.
  if (selected < 0) return;
  m_nSelect = selected;
  m_strMcu.Empty();
  if (m_mcu.GetCurSel() >= 0) m_mcu.GetLBText(m_mcu.GetCurSel(), m_strMcu);
  CDialog::OnOK();
}
