// "Trace start trigger" (25835): when the emulator's trace memory starts recording (at
// once, at a PC match with a pass count, or at a RAM match with data, mask and a pass
// count) and whether it stops when its counter overflows. OK checks every field before it
// replaces any of the three records (PC match, switches, RAM match); then the newer
// in-circuit emulators (kinds 7 and 8) receive the trace mode, the others keep the records.
#pragma once

#include <initializer_list>

#include "breaktrace/BreakConditionDialogs.h"
#include "platform/ui/Dialog.h"

class CTraceModeSettingDialog : public CDialog {
 public:
  enum {
    IDD = 25835,
    IDC_FREE_RUN = 1355,
    IDC_PC_MATCH = 1198,
    IDC_RAM_MATCH = 1199,
    IDC_STOP_ON_OVERFLOW = 1200,
    IDC_PC_ADDRESS = 1356,
    IDC_PC_PASS_COUNT = 1359,
    IDC_PC_SET = 1358,
    IDC_PC_COUNT_VALUE = 1595,
    IDC_RAM_ADDRESS = 1553,
    IDC_RAM_MASK = 1560,
    IDC_ACCESS = 1084,
    IDC_SPECIFY_DATA = 1357,
    IDC_RAM_DATA = 1568,
    IDC_RAM_DATA_MASK = 1236,
    IDC_WIDTH = 1098,
    IDC_COMPARE = 1107,
    IDC_RAM_PASS = 1591,
    IDC_RAM_PASS_COUNT = 1545,
    IDC_RAM_SET = 1588,
    IDC_RAM_COUNT_VALUE = 1590,
  };
  explicit CTraceModeSettingDialog(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  // OK on the member values; TRUE when the dialog may close.
  BOOL Accept();
  // The enable rules on the member values.
  void ApplyEnableRules();
  void OnSwitchClicked();
  void OnPcSet();
  void OnRamSet();
  // The id of the control the last refusal named.
  UINT RefusedControl() const { return m_nRefused; }

  int m_bFreeRun = 1;
  int m_bPcMatch = 0;
  int m_bStopOnOverflow = 0;
  CString m_strPcAddress, m_strPcPassCount, m_strPcCountValue;
  // The RAM match: `on` is its check box, `passCount`, `matchCount` and `countValue` its
  // pass count's.
  RamChannelFields m_Ram;

  DECLARE_MESSAGE_MAP()

 private:
  void readRecords();
  void enableAll(std::initializer_list<UINT> ids, bool on);
  bool enabled(UINT id) const;
  BOOL refuse(UINT control);
  BOOL copyCount(CString& count, CString& display, UINT box);
  UINT m_nRefused = 0;
};

// Run > Trace trigger set.
void OpenTraceTriggerDialog();
