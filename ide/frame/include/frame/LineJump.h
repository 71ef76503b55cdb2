// The Jump to line dialog: one line number from 1 to 2147483647.
#pragma once

#include "platform/ui/Dialog.h"

class CLineJump : public CDialog {
 public:
  CLineJump() : CDialog(141) {}
  int m_nLine = 1;
  void DoDataExchange(CDataExchange* pDX) override;
};
