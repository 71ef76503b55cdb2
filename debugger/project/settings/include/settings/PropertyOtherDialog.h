// The Others page of the Environment settings sheet: the debugger's plain options and the
// File menu's history. The page takes the application's values when the sheet is built
// and writes them all back on Apply; switching the history on or off shows in the File
// menu at once.
#pragma once

#include "platform/ui/PropertySheet.h"

constexpr UINT IDD_PROPERTY_OTHERS = 25901;

class CPropertyOtherDialog : public CPropertyPage {
  DECLARE_DYNAMIC(CPropertyOtherDialog)
 public:
  CPropertyOtherDialog();
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnApply() override;

  void OnHistory();
  void OnUpdateCodeWindow();
  void OnAutoUpdate();
  void OnChanged() { SetModified(TRUE); }

  int m_bUpdateCodeWindow;
  int m_bAutoUpdateOnBreak;
  int m_bCodeChangeWarning;
  int m_bShowEmulationDialog;
  int m_bLogEmulationTime;
  int m_bLogErrors;
  int m_bRecentFileMenu;
  int m_nRecentFileCount;
  int m_bStepOverCLibrary;
  int m_bUnmatchedDebugmode;
  int m_bActivateRealtimeWatch;
  int m_bRegisterVarWarning;
  CSpinButtonCtrl m_spinCount;

  DECLARE_MESSAGE_MAP()

 private:
  void EnableHistoryCount();
};
