// The Clock page of the Operation settings sheet: where the emulator takes the chip's OSC
// and XT clocks from (the emulator or the target's pin). The emulator's settings are read
// when the page is built; Apply sends those that changed, and never one the emulator
// reported as not available.
#pragma once

#include "platform/ui/PropertySheet.h"

constexpr UINT IDD_PROPERTY_CLOCK = 25904;

class CPropertyClockDialog : public CPropertyPage {
  DECLARE_DYNAMIC(CPropertyClockDialog)
 public:
  CPropertyClockDialog();
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnApply() override;
  void OnClockChoice();

  // 0 the emulator's clock, 1 the pin's; 2 not set for this target kind, 3 not available;
  // -1 no button chosen.
  int m_nOscSource = -1;
  int m_nXtSource = -1;

  DECLARE_MESSAGE_MAP()

 private:
  int m_nOscSent;  // the setting the emulator holds, as read or last sent
  int m_nXtSent;
};
