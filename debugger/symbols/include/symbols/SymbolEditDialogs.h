// "Add symbol" (dialog 135): a new user symbol with a name, a value and an attribute.
// "Change symbol value" (dialog 139): a new value for a public, user, local, segment or
// communal symbol, its attribute kept. Both evaluate the value at the program counter;
// a refused field shows its message and the dialog stays open.
#pragma once

#include "platform/ui/Dialog.h"
#include "symbols/SymbolEdits.h"

// The symbol names typed in the symbol dialogs, newest first, until the program ends.
CStringList& SymbolNameHistory();
// The name at the head of the history unless it is empty or there already.
void RememberSymbolName(const CString& name);
// The evaluator of the dialogs: the application's, at the program counter.
bool EvaluateSymbolValue(const CString& text, DWORD* number, UINT* message);

class CSymbolAddDialog : public CDialog {
 public:
  enum { IDD = 135, IDC_NAME = 1373, IDC_VALUE = 1370, IDC_FIRST_ATTRIBUTE = 1365, IDC_HELP = 9 };
  explicit CSymbolAddDialog(CWnd* parent = nullptr, CAsmDbgInfo* store = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  CComboBox m_comboName;
  CComboBox m_comboValue;
  int m_nAttribute = 0;  // the radio group: NUMBER, CODE, DATA, TABLE, NVDATA, BIT, TBIT, NVBIT, NONE
  CString m_strName;

 protected:
  void OnHelp() {}  // no help book is installed
  DECLARE_MESSAGE_MAP()

 private:
  CAsmDbgInfo& m_store;
};

class CSymbolChangeDialog : public CDialog {
 public:
  enum { IDD = 139, IDC_VALUE = 1402, IDC_NAME = 1400, IDC_HELP = 9 };
  // listKind: the symbol list's kind index (0 Public ... 4 Communal).
  CSymbolChangeDialog(const CString& name, const CString& unit, int listKind, CWnd* parent = nullptr,
                      CAsmDbgInfo* store = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  // After OK: the symbol's name and its new value.
  const CString& SymbolName() const { return m_change.name; }
  DWORD NewNumber() const { return m_change.number; }

  CComboBox m_comboValue;
  CComboBox m_comboName;

 protected:
  void OnHelp() {}  // no help book is installed
  DECLARE_MESSAGE_MAP()

 private:
  CAsmDbgInfo& m_store;
  SymbolChange m_change;
};
