// "Select target chip": the chip names of the device definition files, the entry that
// begins with the initial name preselected; OK gives the chosen or typed name, STOP
// cancels.
#pragma once

#include "platform/ui/Dialog.h"

class CTargetDialog : public CDialog {
 public:
  enum { IDD = 155, IDC_CHIP = 1526 };
  explicit CTargetDialog(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  CString m_strInitialName;
  CComboBox m_cbChip;
  CString m_strChosenName;
};
