// "Add breakpoint" (dialog 219), opened by the breakpoint list's Add: one address
// expression, evaluated in the scope of the program counter, made even, and refused
// outside the executable areas or above the highest code address.
#pragma once

#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

class CBreakpointAddDialog : public CDialog {
 public:
  enum { IDD = 219, IDC_ADDRESS = 1284 };
  explicit CBreakpointAddDialog(CWnd* parent = nullptr);

  // OK's checks on the text: the evaluator's message (7000 when empty), 7050 outside the
  // executable areas, 7002 above the highest code address. TRUE with m_dwAddress even
  // and the text at the head of the address history.
  BOOL Accept(const CString& text);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  CComboBox m_cbAddress;
  CString m_strAddress;
  DWORD m_dwAddress = 0;
};
