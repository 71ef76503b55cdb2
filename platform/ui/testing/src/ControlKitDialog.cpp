#include "platform/ui/ControlKitDialog.h"

#include <cstring>

#include "platform/ui/FileDialog.h"

namespace controlkit {

namespace {

const DialogControlDef kControls[] = {
    {IDC_STATIC, ControlKind::Static, "&Name", 0, 0},
    {kName, ControlKind::Edit, "", 0, 0},
    {kReadOnly, ControlKind::Edit, "", ES_READONLY, 0},
    {kCount, ControlKind::Edit, "", ES_NUMBER, 0},
    {kSpin, ControlKind::Spin, "", 0, 0},
    {IDC_STATIC, ControlKind::Group, "Kind", 0, 1},
    {kCode, ControlKind::Radio, "&Code", WS_GROUP, 1},
    {kData, ControlKind::Radio, "&Data", 0, 1},
    {kVerify, ControlKind::Check, "&Verify", 0, 1},
    {kHistory, ControlKind::Combo, "", 0, 2},
    {kWidth, ControlKind::Combo, "", CBS_DROPDOWNLIST, 2},
    {kUnits, ControlKind::ListBox, "", LBS_SORT, 3},
    {kSymbols, ControlKind::List, "", LVS_REPORT, 3},
    {kTabs, ControlKind::Tab, "", TCS_BOTTOM, 4},
    {kProgress, ControlKind::Progress, "", 0, 5},
    {IDC_STATIC, ControlKind::Static, "&Program", 0, 6},
    {kFile, ControlKind::Edit, "", 0, 6},
    {kBrowse, ControlKind::Button, "&Browse...", 0, 7},
    {IDOK, ControlKind::Button, "OK", BS_DEFPUSHBUTTON, 7},
    {IDCANCEL, ControlKind::Button, "Cancel", 0, 7},
};

struct Symbol {
  const char* name;
  const char* address;
};
const Symbol kSymbolRows[] = {{"main", "0200"}, {"start", "0100"}, {"loop", "0300"}};

// Item data is the row's index in kSymbolRows; the column picks the key.
int compareSymbols(LPARAM a, LPARAM b, LPARAM column) {
  const Symbol& x = kSymbolRows[a];
  const Symbol& y = kSymbolRows[b];
  return column == 0 ? std::strcmp(x.name, y.name) : std::strcmp(x.address, y.address);
}

}  // namespace

const DialogDef kTemplate = {kDialogId, "Control kit", kControls, static_cast<int>(std::size(kControls))};

BEGIN_MESSAGE_MAP(CControlKitDialog, CResizingDialog)
  ON_BN_CLICKED(kBrowse, OnBrowse)
  ON_EN_CHANGE(kName, OnNameChange)
  ON_NOTIFY(LVN_COLUMNCLICK, kSymbols, OnSymbolsColumnClick)
  ON_NOTIFY(NM_DBLCLK, kSymbols, OnSymbolsDoubleClick)
  ON_NOTIFY(UDN_DELTAPOS, kSpin, OnSpinDelta)
  ON_NOTIFY(TCN_SELCHANGING, kTabs, OnTabChanging)
  ON_NOTIFY(TCN_SELCHANGE, kTabs, OnTabChanged)
END_MESSAGE_MAP()

BOOL CControlKitDialog::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  // The lists are filled after the controls are bound, then the members go in again so
  // that the combos find their entries.
  for (const CString& entry : m_historyList) m_history.AddString(entry);
  m_history.LimitText(300);
  auto* width = static_cast<CComboBox*>(GetDlgItem(kWidth));
  for (const char* entry : {"8 bit", "16 bit", "32 bit"}) width->AddString(entry);
  auto* name = static_cast<CEdit*>(GetDlgItem(kName));
  name->LimitText(8);
  for (const char* unit : {"timer", "adc", "Port"}) m_units.AddString(unit);
  m_units.SetItemColors(m_units.FindStringExact(-1, "adc"), RGB(255, 255, 255), RGB(0, 0, 128));
  m_units.SetHorizontalExtent(400);
  m_symbols.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
  m_symbols.InsertColumn(1, "Address", LVCFMT_RIGHT, 80);
  for (int i = 0; i < static_cast<int>(std::size(kSymbolRows)); ++i) {
    int row = m_symbols.InsertItem(i, kSymbolRows[i].name);
    m_symbols.SetItemText(row, 1, kSymbolRows[i].address);
    m_symbols.SetItemData(row, static_cast<DWORD_PTR>(i));
  }
  m_spin.SetRange32(0, 10);
  m_spin.SetPos32(5);
  for (int i = 0; i < 3; ++i) {
    std::string text = "Watch " + std::to_string(i + 1);
    TCITEM item;
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = text.data();
    item.lParam = 100 + i;
    m_tabs.InsertItem(i, &item);
  }
  m_tabs.SetCurSel(0);
  static_cast<CProgressCtrl*>(GetDlgItem(kProgress))->SetPos(40);
  UpdateData(FALSE);
  AddControl(kSymbols, 1, 1, TRUE);
  AddControl(kUnits, 0, 1, TRUE);
  AddControl(kTabs, 1, 2, TRUE);
  AddControl(kProgress, 1, 2, TRUE);
  AddControl(IDOK, 2, 2, TRUE);
  AddControl(IDCANCEL, 2, 2, TRUE);
  return TRUE;
}

void CControlKitDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, kHistory, m_history);
  DDX_Control(pDX, kUnits, m_units);
  DDX_Control(pDX, kSymbols, m_symbols);
  DDX_Control(pDX, kSpin, m_spin);
  DDX_Control(pDX, kTabs, m_tabs);
  DDX_Text(pDX, kName, m_strName);
  if (pDX->m_bSaveAndValidate && m_strName.IsEmpty()) {
    GetUiService().MessageBox("Enter a name.", GetWindowText(), MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
  }
  DDX_Radio(pDX, kCode, m_nKind);
  DDX_Check(pDX, kVerify, m_bVerify);
  DDX_CBString(pDX, kHistory, m_strHistory);
  DDX_CBIndex(pDX, kWidth, m_nWidth);
  DDX_Text(pDX, kReadOnly, m_strReadOnly);
  DDX_Text(pDX, kCount, m_strCount);
}

void CControlKitDialog::OnBrowse() {
  CFileDialog dialog(TRUE, "abs", nullptr, OFN_HIDEREADONLY, "Programs (*.abs)|*.abs|All files (*.*)|*.*|", this);
  dialog.m_ofn.lpstrTitle = "Load program";
  if (dialog.DoModal() != IDOK) return;
  SetDlgItemText(kFile, dialog.GetPathName());
}

void CControlKitDialog::OnNameChange() { m_events.push_back("name " + GetDlgItemText(kName).str()); }

void CControlKitDialog::OnSymbolsColumnClick(NMHDR* hdr, LRESULT*) {
  m_nSortColumn = reinterpret_cast<NMLISTVIEW*>(hdr)->iSubItem;
  m_symbols.SortItems(compareSymbols, static_cast<DWORD_PTR>(m_nSortColumn));
  m_events.push_back("sorted " + std::to_string(m_nSortColumn));
}

void CControlKitDialog::OnSymbolsDoubleClick(NMHDR* hdr, LRESULT*) {
  int item = reinterpret_cast<NMITEMACTIVATE*>(hdr)->iItem;
  m_events.push_back("open " + m_symbols.GetItemText(item, 0).str());
}

void CControlKitDialog::OnSpinDelta(NMHDR* hdr, LRESULT*) {
  reinterpret_cast<NMUPDOWN*>(hdr)->iDelta *= m_nSpinStep;
}

void CControlKitDialog::OnTabChanging(NMHDR*, LRESULT* result) { *result = m_bLockTabs; }

void CControlKitDialog::OnTabChanged(NMHDR*, LRESULT*) {
  TCITEM item;
  item.mask = TCIF_PARAM;
  m_tabs.GetItem(m_tabs.GetCurSel(), &item);
  m_events.push_back("tab " + std::to_string(item.lParam));
}

}  // namespace controlkit
