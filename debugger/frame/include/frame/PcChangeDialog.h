// "Change program counter" (dialog 189): the caller sets the proposed program counter
// into m_pc, shows the dialog, and on IDOK writes m_pc to the target. The text is an
// address expression, evaluated in the scope of the current program counter; OK takes
// it only inside executable code and below the code end, made even. The combo box's
// list is the address history.
#pragma once

#include "platform/ui/ComboBox.h"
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
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  CComboBox m_cbPC;
  CPcAddress m_pc;
  CString m_strPC;
};
