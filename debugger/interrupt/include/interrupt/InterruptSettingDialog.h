// "Interrupt Setting" (25831): per interrupt source whether its button shows and whether,
// and when, the simulator raises the interrupt by itself (once after an address or a
// number of cycles, or repeatedly within an interval). The dialog edits a copy of the
// settings; OK and Apply end it with the copy checked for the current source.
#pragma once

#include <array>
#include <vector>

#include "platform/ui/Dialog.h"
#include "simulator/SimRecords.h"

class CInterruptSettingDialog : public CDialog {
 public:
  enum {
    IDD = 25831,
    IDC_SOURCE = 1347,
    IDC_DISPLAY = 1275,
    IDC_AUTO = 1274,
    IDC_ONCE_GROUP = 1346,
    IDC_ONCE = 1038,
    IDC_AFTER_ADDRESS = 1236,
    IDC_AFTER_CYCLES = 1211,
    IDC_ADDRESS = 1232,
    IDC_CYCLES = 1745,
    IDC_REPEAT_GROUP = 1640,
    IDC_REPEAT = 1034,
    IDC_FROM = 1032,
    IDC_TO = 1045,
    IDC_APPLY = 1348,
  };
  static constexpr int kSources = 64;
  explicit CInterruptSettingDialog(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  void SetSources(int count, const INTERRUPTSETTING* settings);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnApply();
  void OnSourceChanged();
  void OnChoiceClicked();
  // The fields of the current source shown, and their enabling.
  void LoadSource();
  void UpdateControls();
  // The fields checked and stored into the current source's record: 1, or 0 after the
  // message (the focus on the field).
  int StoreSource(int index);
  UINT RefusedControl() const { return m_nRefused; }

  std::vector<CString> m_Names;
  int m_nCount = 0;
  std::array<INTERRUPTSETTING, kSources> m_Settings{};
  int m_nSource = 0;
  BOOL m_bApply = FALSE;
  int m_bDisplay = 0, m_bAuto = 0, m_bOnce = 0, m_nTrigger = -1, m_bRepeat = 0;
  CString m_strAddress, m_strCycles, m_strFrom, m_strTo;
  CComboBox m_cbSource;

  DECLARE_MESSAGE_MAP()

 private:
  BOOL refuse(UINT control);
  BOOL readCycles(const CString& text, UINT control, uint64_t* value);
  UINT m_nRefused = 0;
};
