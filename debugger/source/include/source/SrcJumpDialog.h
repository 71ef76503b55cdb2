// "Jump to specified line" (dialog 200): a line number typed or taken from the text
// history, evaluated as an expression in the scope of the program counter. The window
// checks the number against its file; the dialog only against the evaluator.
#pragma once

#include "platform/ui/Dialog.h"

class CSrcJumpDialog : public CDialog {
 public:
  enum { IDD = 200, IDC_LINE = 1397, IDC_HELP = 9 };
  explicit CSrcJumpDialog(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  // The checks of OK: TRUE with m_nLine set and the text at the head of the history;
  // otherwise the message was shown.
  BOOL AcceptText(const CString& text, DWORD scope);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnHelp();

  CComboBox m_comboLine;
  CString m_strLine;
  int32_t m_nLine = 0;

  DECLARE_MESSAGE_MAP()
};
