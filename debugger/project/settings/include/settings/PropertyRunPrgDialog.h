// The Action of executed programs page of the Operation settings sheet (the newer
// in-circuit emulators): whether the emulator's cycle timer is cleared when a run starts.
#pragma once

#include "platform/ui/PropertySheet.h"

constexpr UINT IDD_PROPERTY_RUN_PROGRAM = 25906;

class CPropertyRunPrgDialog : public CPropertyPage {
  DECLARE_DYNAMIC(CPropertyRunPrgDialog)
 public:
  CPropertyRunPrgDialog() : CPropertyPage(IDD_PROPERTY_RUN_PROGRAM) {}
  void DoDataExchange(CDataExchange* pDX) override { DDX_Check(pDX, 1363, m_bClearTimerOnRun); }
  BOOL OnApply() override;
  void OnChanged() { SetModified(TRUE); }

  int m_bClearTimerOnRun = 1;

  DECLARE_MESSAGE_MAP()
};
