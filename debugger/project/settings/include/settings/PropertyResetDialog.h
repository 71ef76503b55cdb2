// The Reset page of the Operation settings sheet: what a reset also clears (the trace
// memory, the instruction-executed bits) and whether the emulator takes the user cable's
// RESET pin. Apply stores the reset condition for the features the target has, and sends
// the user reset when it changed and the emulator offers it.
#pragma once

#include "platform/ui/PropertySheet.h"

constexpr UINT IDD_PROPERTY_RESET = 25905;

class CPropertyResetDialog : public CPropertyPage {
  DECLARE_DYNAMIC(CPropertyResetDialog)
 public:
  CPropertyResetDialog();
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnApply() override;
  void OnChoice();

  int m_bClearTrace = 0;
  int m_bClearIeBits = 0;
  int m_bUserResetPin = 0;

  DECLARE_MESSAGE_MAP()
};
