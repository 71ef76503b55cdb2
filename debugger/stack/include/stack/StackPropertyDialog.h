// "Properties" of the stack window (dialog 241): the radix of the Normal mode's values.
#pragma once

#include "platform/ui/Dialog.h"

class CStackPropertyDialog : public CDialog {
 public:
  enum { IDD = 241, IDC_HEXADECIMAL = 1417 };
  explicit CStackPropertyDialog(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
  // 0 hexadecimal, 1 decimal, 2 binary: the index of the radio button.
  int m_nRadix = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};
