#include "status/EepromDialogs.h"

#include <algorithm>

#include "memory/MemoryFieldChecks.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/DclLimits.h"
#include "shell/NqBaseApp.h"
#include "target/AreaLists.h"
#include "target/TargetResources.h"
#include "target/TargetSettingCommand.h"

namespace {

constexpr DWORD kBlock = 0x80;
constexpr int kLowestTenths = 20, kHighestTenths = 100;

CNqBaseApp& app() { return *GetNqBaseApp(); }

bool inside(const EepromArea& area, DWORD linear) { return linear >= area.start && linear <= area.end; }

CString tenthsText(int tenths) { return CString(platform::format("%d.%d", tenths / 10, tenths % 10)); }

}  // namespace

BEGIN_MESSAGE_MAP(CEepromSettingDialog, CDialog)
  ON_BN_CLICKED(CEepromSettingDialog::IDC_ADD, OnAdd)
  ON_BN_CLICKED(CEepromSettingDialog::IDC_RELEASE, OnRelease)
  ON_BN_CLICKED(CEepromSettingDialog::IDC_RELEASE_ALL, OnReleaseAll)
  ON_NOTIFY(LVN_ITEMCHANGED, CEepromSettingDialog::IDC_LIST, OnItemChangedList)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CEepromWriteTimeDialog, CDialog)
  ON_CONTROL(SLN_MOVED, CEepromWriteTimeDialog::IDC_SLIDER, OnSliderMoved)
END_MESSAGE_MAP()

CString EepromAreaText(const EepromArea& area) {
  return CString(platform::format("%02X:%04XH - %02X:%04XH", area.start >> 16, area.start & 0xFFFF, area.end >> 16,
                                  area.end & 0xFFFF));
}

bool MergeEepromArea(std::vector<EepromArea>& areas, EepromArea added) {
  for (const EepromArea& area : areas)
    if (inside(area, added.start) && inside(area, added.end)) return false;
  for (const EepromArea& area : areas) {
    if (inside(area, added.start)) added.start = area.start;
    if (inside(area, added.end)) added.end = area.end;
  }
  std::erase_if(areas, [&](const EepromArea& area) { return area.start >= added.start && area.end <= added.end; });
  areas.insert(std::upper_bound(areas.begin(), areas.end(), added,
                                [](const EepromArea& a, const EepromArea& b) { return a.start < b.start; }),
               added);
  return true;
}

// --- Add EEPROM execution prohibition area.

void CEepromExeAdrsAddDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_START, m_cbStart);
  DDX_Control(pDX, IDC_END, m_cbEnd);
}

BOOL CEepromExeAdrsAddDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  FillFieldList(m_cbStart, HistoryKind::Address);
  FillFieldList(m_cbEnd, HistoryKind::Address);
  return TRUE;
}

BOOL CEepromExeAdrsAddDialog::Accept(const CString& start, const CString& end) {
  m_strStart = start;
  m_strEnd = end;
  CNqBaseApp& a = app();
  const DWORD scope = ProgramCounterScope();
  const DWORD highest = DclLimits.generalEnd;
  DWORD first = 0, last = 0;
  auto refuse = [this](CComboBox& box, UINT id) {
    GotoDlgCtrl(&box);
    return id ? RefuseField(id) : FALSE;
  };
  if (!ReadAddressField(start, scope, &first)) return refuse(m_cbStart, 0);
  first &= ~(kBlock - 1);
  if (first > highest) return refuse(m_cbStart, IDS_ADDRESS_OUT_OF_RANGE);
  last = first | (kBlock - 1);
  if (!end.IsEmpty()) {
    if (!ReadAddressField(end, scope, &last)) return refuse(m_cbEnd, 0);
    last |= kBlock - 1;
    if (last > highest) return refuse(m_cbEnd, IDS_ADDRESS_OUT_OF_RANGE);
    if (first > last) return refuse(m_cbEnd, IDS_START_ABOVE_END);
  }
  const CGeneralAddress from(first), to(last);
  if (!a.IsEepromAddress(from)) return refuse(m_cbStart, IDS_REGION_REFUSED);
  if (!a.IsEepromAddress(to)) return refuse(m_cbEnd, IDS_REGION_REFUSED);
  if (!a.IsEepromRange(from, to)) return refuse(m_cbStart, IDS_REGION_REFUSED);
  KeepFieldText(start, HistoryKind::Address, nullptr, true);
  if (!end.IsEmpty()) KeepFieldText(end, HistoryKind::Address, nullptr, true);
  m_Start = from;
  m_End = to;
  return TRUE;
}

void CEepromExeAdrsAddDialog::OnOK() {
  if (Accept(m_cbStart.GetWindowText(), m_cbEnd.GetWindowText())) CDialog::OnOK();
}

// --- EEPROM settings.

void CEepromSettingDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_LIST, m_lcAreas);
  DDX_Check(pDX, IDC_PROHIBIT, m_bProhibit);
}

void CEepromSettingDialog::enable(int id, BOOL on) {
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on);
}

void CEepromSettingDialog::showAreas() {
  m_lcAreas.DeleteAllItems();
  for (const EepromArea& area : m_Areas) m_lcAreas.InsertItem(m_lcAreas.GetItemCount(), EepromAreaText(area));
  enable(IDC_RELEASE, FALSE);
  enable(IDC_RELEASE_ALL, !m_Areas.empty());
}

BOOL CEepromSettingDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CNqBaseApp& a = app();
  m_lcAreas.InsertColumn(0, "EEPROM Address", LVCFMT_LEFT, m_lcAreas.GetStringWidth("EEPROM Address") + 90);
  if (a.m_bHasEepromSettings1 && g_pEepromExeMap) {
    g_pEepromExeMap->ReadFromTarget();
    for (POSITION pos = g_pEepromExeMap->GetHeadPosition(); pos;) {
      const CEepromExeMapNode& node = g_pEepromExeMap->GetNext(pos);
      m_Areas.push_back({node.start.GetLinear(), node.end.GetLinear()});
    }
    showAreas();
  } else {
    for (int id : {IDC_GROUP, IDC_LIST, IDC_ADD, IDC_RELEASE, IDC_RELEASE_ALL}) enable(id, FALSE);
  }
  if (a.m_bHasEepromSettings2)
    m_bProhibit = CTargetSettingCommand().GetApRomAccess() ? 1 : 0;
  else
    enable(IDC_PROHIBIT, FALSE);
  UpdateData(FALSE);
  return TRUE;
}

void CEepromSettingDialog::OnAdd() {
  UpdateData(TRUE);
  CEepromExeAdrsAddDialog dialog(this);
  if (dialog.DoModal() != IDOK) return;
  AddArea({dialog.m_Start.GetLinear(), dialog.m_End.GetLinear()});
}

void CEepromSettingDialog::AddArea(const EepromArea& area) {
  if (!MergeEepromArea(m_Areas, area)) return;
  showAreas();
}

void CEepromSettingDialog::OnRelease() {
  CWaitCursor wait;
  for (int row = m_lcAreas.GetItemCount() - 1; row >= 0; --row)
    if (m_lcAreas.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) m_Areas.erase(m_Areas.begin() + row);
  showAreas();
}

void CEepromSettingDialog::OnReleaseAll() {
  CWaitCursor wait;
  m_Areas.clear();
  showAreas();
}

void CEepromSettingDialog::OnItemChangedList(NMHDR*, LRESULT* result) {
  if (result) *result = 0;
  enable(IDC_RELEASE, m_lcAreas.GetSelectedCount() > 0);
}

// Both settings are sent on every OK, also when the target offers only one of them.
void CEepromSettingDialog::OnOK() {
  UpdateData(TRUE);
  if (g_pEepromExeMap) {
    g_pEepromExeMap->RemoveAll();
    for (const EepromArea& area : m_Areas)
      g_pEepromExeMap->AddTail(CEepromExeMapNode(CGeneralAddress(area.start), CGeneralAddress(area.end)));
    g_pEepromExeMap->WriteToTarget();
  }
  CTargetSettingCommand().SetApRomAccess(static_cast<BYTE>(m_bProhibit));
  CDialog::OnOK();
}

// --- Adjust EEPROM write time.

void CEepromWriteTimeDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_SLIDER, m_Slider);
  DDX_Text(pDX, IDC_VALUE, m_strValue);
}

// A write time that cannot be read starts at the slider's lowest position.
BOOL CEepromWriteTimeDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_Slider.SetRange(kLowestTenths, kHighestTenths);
  m_Slider.SetLineSize(80);
  m_Slider.SetTicFreq(5);
  CTargetSettingCommand settings;
  const WORD word = settings.GetEepromSpeed();
  const int tenths = settings.IsOk() ? (word >> 8) * 10 + (word & 0xFF) : kLowestTenths;
  m_Slider.SetPos(tenths);
  m_strValue = tenthsText(m_Slider.GetPos());
  UpdateData(FALSE);
  return TRUE;
}

void CEepromWriteTimeDialog::OnSliderMoved() {
  const int pos = m_Slider.GetPos();
  m_strValue = tenthsText(pos);
  if (m_Slider.GetLastCode() == TB_THUMBPOSITION) m_Slider.SetPos(pos);
  UpdateData(FALSE);
}

void CEepromWriteTimeDialog::OnOK() {
  const int pos = m_Slider.GetPos();
  CTargetSettingCommand().SetEepromSpeed(static_cast<WORD>((pos / 10) << 8 | pos % 10));
  CDialog::OnOK();
}

void OpenEepromSettingDialog() {
  CEepromSettingDialog dialog;
  dialog.DoModal();
}

void OpenEepromWriteTimeDialog() {
  CEepromWriteTimeDialog dialog;
  dialog.DoModal();
}
