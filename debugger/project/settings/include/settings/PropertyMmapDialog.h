// The Mapping page of the Operation settings sheet: the areas of the code, data or
// physical-segment map, the setting ranges of the target information file, and the areas
// of the chosen range, which Change... gives another attribute and Reset their defaults.
// The page edits copies of the maps; Apply (or OK) sends the changed ones, drops the
// breakpoints and sync-out points that now lie where no code runs, recomputes the address
// limits and refreshes the windows. Cancel leaves the maps as they were.
#pragma once

#include "platform/ui/PropertySheet.h"
#include "settings/MapEditModel.h"

constexpr UINT IDD_PROPERTY_MAPPING = 131;

class CPropertyMmapDialog : public CPropertyPage {
  DECLARE_DYNAMIC(CPropertyMmapDialog)
 public:
  CPropertyMmapDialog() : CPropertyPage(IDD_PROPERTY_MAPPING) {}
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnApply() override;

  void OnCodeMemory() { SwitchKind(kCodeMap); }
  void OnDataMemory() { SwitchKind(kDataMap); }
  void OnGeneralMemory() { SwitchKind(kGeneralMap); }
  void OnSelchangeSettingRange();
  void OnAllListChanged(NMHDR* hdr, LRESULT* result);
  void OnRangeListChanged(NMHDR* hdr, LRESULT* result);
  void OnDblclkRangeList(NMHDR*, LRESULT*) { OnChange(); }
  void OnChange();
  // The Reset button (not the sheet's Cancel, which OnReset answers).
  void OnResetButton();

  const CMapEditModel& Model() const { return m_model; }

  CListCtrl m_lstAllAreas;
  CListCtrl m_lstRangeAreas;
  int m_nMemKind = 0;
  CComboBox m_cmbSettingRange;

  DECLARE_MESSAGE_MAP()

 protected:
  // The change dialog for the area, clipped to the range, with the range's limits and
  // allowed attributes: IDOK with the new area in *changed.
  virtual INT_PTR AskChange(int kindCode, const MapArea& area, const SettingRange& range, MapArea* changed);

 private:
  void SwitchKind(int kind);
  void FillSettingRanges();
  void FillAllAreas();
  void FillRangeAreas();
  bool ChangeAllowed() const;
  void EnableChange(bool enable);
  // One selected row's change; false ends the loop over the selected rows.
  bool ChangeRow(int row);

  CMapEditModel m_model;
  bool m_bFilling = false;  // the lists' own notifications while they are filled
};
