// The stack window's frame: a bar at its foot (dialog 142) with the link register and
// the buttons "SP", "Normal", "Function" and "Details", which act on the active view.
#pragma once

#include "platform/ui/DialogBar.h"
#include "platform/ui/Frame.h"

class CChildFrmStack : public CMDIChildWnd {
  DECLARE_DYNCREATE(CChildFrmStack)
 public:
  enum { kBarTemplate = 142, kLrLabel = 1503, kSp = 1504, kNormal = 1163, kFunction = 1166, kDetails = 1042 };

  int OnCreate() override;
  // " LR : %X" with the link register, " LR : N/A" when it cannot be read.
  void UpdateLR();
  CDialogBar& Bar() { return m_bar; }

  void OnSp();
  void OnNormal() { setMode(0); }
  void OnFunction() { setMode(1); }
  void OnDetails() { setMode(2); }

  DECLARE_MESSAGE_MAP()

 private:
  void setMode(int mode);
  CDialogBar m_bar;
};
