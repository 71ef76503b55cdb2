// "Change program counter" (dialog 189): the caller sets the current program counter
// into m_pc, shows the dialog, and on IDOK writes m_pc to the target. The text is an
// address expression, evaluated in the scope of the current program counter; OK takes
// it only inside executable code and below the code end, made even.
//
// The dialog's kit has no edit field yet: the PC's text is shown (control 1399) and OK
// checks that text; AcceptText is the check a typed text goes through.
#pragma once

#include "platform/ui/Dialog.h"
#include "target/TargetAddress.h"

class CPcChangeDialog : public CDialog {
 public:
  enum { IDD = 189, IDC_PC = 1399, IDC_HELP_PC = 9 };
  explicit CPcChangeDialog(CWnd* parent = nullptr);

  // The checks of OK on the text, in the scope of the program counter scope: TRUE with
  // m_pc set and the text at the head of the address history; otherwise the message was
  // shown and m_pc is unchanged.
  BOOL AcceptText(const CString& text, DWORD scope);

  BOOL OnInitDialog() override;
  void OnOK() override;

  CPcAddress m_pc;
  CString m_strPC;
};
