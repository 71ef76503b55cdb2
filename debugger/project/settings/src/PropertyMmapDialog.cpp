#include "settings/PropertyMmapDialog.h"

#include <algorithm>
#include <bit>

#include "PageMessages.h"
#include "TargetPages.h"
#include "resources/VexoStrings.h"
#include "settings/MapChangeDialog.h"
#include "settings/WindowRefresh.h"
#include "shell/NqBaseApp.h"
#include "target/CodeMemoryAccess.h"
#include "target/DataMemoryAccess.h"
#include "target/ExecutionCommand.h"
#include "target/GeneralMemoryAccess.h"
#include "target/MemoryMaps.h"
#include "target/TargetSettingCommand.h"

IMPLEMENT_DYNAMIC(CPropertyMmapDialog, CPropertyPage)

BEGIN_MESSAGE_MAP(CPropertyMmapDialog, CPropertyPage)
  ON_BN_CLICKED(1081, OnCodeMemory)
  ON_BN_CLICKED(1087, OnDataMemory)
  ON_BN_CLICKED(1096, OnGeneralMemory)
  ON_CBN_SELCHANGE(1531, OnSelchangeSettingRange)
  ON_NOTIFY(LVN_ITEMCHANGED, 1606, OnAllListChanged)
  ON_NOTIFY(LVN_ITEMCHANGED, 1179, OnRangeListChanged)
  ON_NOTIFY(NM_DBLCLK, 1179, OnDblclkRangeList)
  ON_BN_CLICKED(1510, OnChange)
  ON_BN_CLICKED(1534, OnResetButton)
END_MESSAGE_MAP()

namespace {

// The kind codes the change dialog takes.
constexpr int kKindCodes[kMapKinds] = {0x3001, 0x3011, 0x3021};

CNqBaseApp& app() { return *GetNqBaseApp(); }

bool targetBusy() { return TargetRunningOrStepping() || app().m_bBusy; }

void fillRow(CListCtrl& list, const MapArea& area, int index) {
  const int row = list.InsertItem(list.GetItemCount(), MapAddressText(area.start) + " - " + MapAddressText(area.end));
  list.SetItemText(row, 1, MapAttributeName(area.attribute));
  list.SetItemData(row, static_cast<DWORD_PTR>(index));
}

void insertColumns(CListCtrl& list) {
  const CString range = app().LoadResourceString(IDS_MAP_COLUMN_RANGE);
  const CString attribute = app().LoadResourceString(IDS_MAP_COLUMN_ATTRIBUTE);
  list.InsertColumn(0, range, LVCFMT_LEFT, list.GetStringWidth(range) + 110);
  list.InsertColumn(1, attribute, LVCFMT_LEFT, list.GetStringWidth(attribute) + 90);
}

// The breakpoints and sync-out points a map's send leaves where no code runs.
void pruneBreakpoints() {
  CNqBaseApp& a = app();
  if (CPermBrkPointCollection* breakpoints = CExecutionCommand::GetPermBrkPoint();
      breakpoints && breakpoints->RemoveOutsideCode())
    a.ShowMessageId(IDS_BREAKPOINTS_DISABLED, kWarningBox, kNoHelp);
  bool removed = false;
  for (CSyncOutTriggerCollection* points :
       {CTargetSettingCommand::GetSyncOutTriggers1(), CTargetSettingCommand::GetSyncOutTriggers2()})
    if (points && points->RemoveOutsideCode()) removed = true;
  if (!removed) return;
  if (a.m_pSettingCmd) a.m_pSettingCmd->SetSyncOutTriggers();
  a.ShowMessageId(IDS_SYNC_OUT_DELETED, kWarningBox, kNoHelp);
}

void markMapChanged(int kind) {
  if (kind == kCodeMap) CCodeMemoryAccess::s_bMapChanged = 1;
  if (kind == kDataMap) CDataMemoryAccess::s_bMapChanged = 1;
  if (kind == kGeneralMap) CGeneralMemoryAccess::s_bMapChanged = 1;
}

// The maps as the target holds them, into the shared collections.
void readMapsFromTarget() {
  if (g_pCodeMemMap) g_pCodeMemMap->ReadFromTarget();
  if (g_pDataMemMap) g_pDataMemMap->ReadFromTarget();
  if (g_pGeneralMemMap) g_pGeneralMemMap->ReadFromTarget();
}

}  // namespace

void CPropertyMmapDialog::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, 1606, m_lstAllAreas);
  DDX_Control(pDX, 1179, m_lstRangeAreas);
  DDX_Control(pDX, 1531, m_cmbSettingRange);
  DDX_Radio(pDX, 1081, m_nMemKind);
}

BOOL CPropertyMmapDialog::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  readMapsFromTarget();
  m_model.Load();
  FillSettingRanges();
  insertColumns(m_lstAllAreas);
  insertColumns(m_lstRangeAreas);
  FillAllAreas();
  FillRangeAreas();
  EnableChange(false);
  GetDlgItem(1534)->EnableWindow(!TargetRunningOrStepping() && app().m_bHasMapChange ? TRUE : FALSE);
  return TRUE;
}

void CPropertyMmapDialog::FillSettingRanges() {
  m_cmbSettingRange.ResetContent();
  for (const SettingRange& range : m_model.SettingRanges(m_nMemKind))
    m_cmbSettingRange.AddString(MapAddressText(range.start) + " - " + MapAddressText(range.end));
  m_cmbSettingRange.SetCurSel(m_cmbSettingRange.GetCount() > 0 ? 0 : -1);
}

void CPropertyMmapDialog::FillAllAreas() {
  m_bFilling = true;
  m_lstAllAreas.DeleteAllItems();
  const std::vector<MapArea>& areas = m_model.Areas(m_nMemKind);
  for (size_t i = 0; i < areas.size(); ++i) fillRow(m_lstAllAreas, areas[i], static_cast<int>(i));
  m_bFilling = false;
}

void CPropertyMmapDialog::FillRangeAreas() {
  m_bFilling = true;
  m_lstRangeAreas.DeleteAllItems();
  for (const auto& [area, index] : m_model.AreasIn(m_nMemKind, m_cmbSettingRange.GetCurSel()))
    fillRow(m_lstRangeAreas, area, index);
  m_bFilling = false;
}

bool CPropertyMmapDialog::ChangeAllowed() const { return !TargetRunningOrStepping() && app().m_bHasMapChange; }

void CPropertyMmapDialog::EnableChange(bool enable) { GetDlgItem(1510)->EnableWindow(enable ? TRUE : FALSE); }

void CPropertyMmapDialog::SwitchKind(int kind) {
  if (kind == m_nMemKind) return;
  UpdateData(TRUE);
  m_nMemKind = kind;
  FillSettingRanges();
  FillAllAreas();
  FillRangeAreas();
  EnableChange(false);
}

void CPropertyMmapDialog::OnSelchangeSettingRange() {
  EnableChange(false);
  FillRangeAreas();
}

void CPropertyMmapDialog::OnAllListChanged(NMHDR* hdr, LRESULT*) {
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(hdr);
  if (m_bFilling || !(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
  EnableChange(false);
  const int first = m_lstAllAreas.GetNextItem(-1, LVNI_SELECTED);
  if (first < 0) return;
  const MapArea& area = m_model.Areas(m_nMemKind)[m_lstAllAreas.GetItemData(first)];
  const int range = m_model.SettingRangeHolding(m_nMemKind, area.start);
  if (range < 0 || range == m_cmbSettingRange.GetCurSel()) return;
  m_cmbSettingRange.SetCurSel(range);
  // The all-areas list shows the same whatever the range: only the range's list changes.
  FillRangeAreas();
}

void CPropertyMmapDialog::OnRangeListChanged(NMHDR* hdr, LRESULT*) {
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(hdr);
  if (!m_bFilling && (change->uNewState & LVIS_SELECTED)) EnableChange(ChangeAllowed());
}

bool CPropertyMmapDialog::ChangeRow(int row) {
  const SettingRange& range = m_model.SettingRanges(m_nMemKind)[static_cast<size_t>(m_cmbSettingRange.GetCurSel())];
  if (std::popcount(range.allowed) < 2) {
    app().ShowMessageId(IDS_CANNOT_CHANGE_ATTRIBUTE, kRefusalBox, kNoHelp);
    return false;
  }
  const MapArea& area = m_model.Areas(m_nMemKind)[m_lstRangeAreas.GetItemData(row)];
  const MapArea clipped{std::max(area.start, range.start), std::min(area.end, range.end), area.attribute};
  MapArea changed;
  if (AskChange(kKindCodes[m_nMemKind], clipped, range, &changed) != IDOK) return true;
  if (m_nMemKind == kDataMap && changed.attribute == MAP_ROM_WINDOW && !m_model.RomWindowFits(changed.start, changed.end)) {
    app().ShowMessageId(IDS_INVALID_ROM_WINDOW, kRefusalBox, kNoHelp);
    return false;
  }
  m_model.SetRange(m_nMemKind, changed.start, changed.end, changed.attribute);
  EnableChange(false);
  SetModified(TRUE);
  return false;
}

INT_PTR CPropertyMmapDialog::AskChange(int kindCode, const MapArea& area, const SettingRange& range, MapArea* changed) {
  CMapChangeDialog dialog(kindCode, area.start, area.end, area.attribute, range.start, range.end, range.allowed, this);
  const INT_PTR result = dialog.DoModal();
  *changed = {dialog.m_dwStart, dialog.m_dwEnd, dialog.m_dwAttribute};
  return result;
}

void CPropertyMmapDialog::OnChange() {
  if (targetBusy() || !app().m_bHasMapChange || m_cmbSettingRange.GetCurSel() < 0) return;
  for (int row = m_lstRangeAreas.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = m_lstRangeAreas.GetNextItem(row, LVNI_SELECTED))
    if (!ChangeRow(row)) break;
  FillAllAreas();
  FillRangeAreas();
}

void CPropertyMmapDialog::OnResetButton() {
  m_model.Reset(m_nMemKind);
  FillAllAreas();
  FillRangeAreas();
}

BOOL CPropertyMmapDialog::OnApply() {
  if (targetBusy()) {
    if (!m_model.AnyChanged()) return TRUE;
    ShowSettingsRefusal();
    return FALSE;
  }
  if (m_model.OverfullMap() >= 0) {
    app().ShowMessageId(IDS_TOO_MANY_MAP_RANGES, kWarningBox, kNoHelp);
    return FALSE;
  }
  m_model.Commit([](int kind, bool) {
    markMapChanged(kind);
    if (kind != kDataMap) pruneBreakpoints();
  });
  UpdateMapEnds();
  RefreshWindowsAfterMapping();
  // A map the target refused shows what the target holds.
  FillAllAreas();
  FillRangeAreas();
  return CPropertyPage::OnApply();
}
