// The status window's value change dialogs: the cycle counter, the simulator's operating
// frequency and the coverage measuring range. Each takes an expression of the debugger's
// expression language, evaluated in the scope of the program counter, and checks it on OK
// in a fixed order; the first failure shows its message, puts the focus back on its field
// and keeps the dialog open. The checks are members on plain texts, so tests run them
// without a window. Values are compared as 64-bit numbers before they are narrowed.
#pragma once

#include "platform/ui/Dialog.h"

// "Change Cycle Counter": the caller sets m_strValue and, after IDOK, writes m_nValue.
class CCcChangeDialog : public CDialog {
 public:
  enum { IDD = 25860, IDC_VALUE = 1227 };
  CCcChangeDialog() : CDialog(IDD) {}

  // The checks of OK: TRUE with m_nValue set and the text at the head of the value
  // history; otherwise the message was shown.
  BOOL AcceptText(const CString& text, DWORD scope);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  CComboBox m_cbValue;
  CString m_strValue;
  ULONGLONG m_nValue = 0;
};

// "Change frequency": on IDOK the application's simulator frequency holds the new value.
class CFreqChangeDialog : public CDialog {
 public:
  enum { IDD = 25861, IDC_FREQUENCY = 1342 };
  CFreqChangeDialog() : CDialog(IDD) {}

  // The checks of OK: TRUE with the frequency stored in the application.
  BOOL AcceptText(const CString& text, DWORD scope);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  CString m_strFrequency;
};

// "Change coverage measuring range": on IDOK the application holds the new range, the
// start made even and the end odd, and its coverage count is taken anew.
class CCoverageChangeDialog : public CDialog {
 public:
  enum { IDD = 25862, IDC_START = 1225, IDC_END = 1226 };
  CCoverageChangeDialog() : CDialog(IDD) {}

  // The checks of OK: 0 with the range stored, else the id of the field refused (its
  // message shown).
  UINT AcceptRange(const CString& start, const CString& end, DWORD scope);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  CString m_strEnd;
  CString m_strStart;
};

// The linear program counter, the scope of the dialogs' expressions.
DWORD StatusExpressionScope();
