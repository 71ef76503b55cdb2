// The SFR window's dialogs: "Change SFR" (199), the new value of a register or of one of
// its bits, checked against the width (1, 4, 8 or 16 bits); "Find SFR" (238), an SFR or
// bit name that moves the window's cursor. And the change procedure that decides, from
// the register's access flags and size, whether and how a register or bit is changed.
#pragma once

#include "memory/SfrRows.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

class CSfrChangeDialog : public CDialog {
 public:
  enum { IDD = 199, IDC_VALUE = 1406, IDC_NAME = 1408, IDC_RANGE = 1517 };
  // Widths 1, 4, 8 and 16; the range text and largest value follow from it.
  explicit CSfrChangeDialog(int bitWidth, CWnd* parent = nullptr);

  // OK's checks (7000 empty, the evaluator's message, 7003 above the largest value, all
  // of the value compared): TRUE with m_dwValue set and the text in the value history.
  BOOL Accept(const CString& text);
  ULONGLONG Largest() const { return m_largest; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  CString m_strName;
  CString m_strValue;  // the initial text
  CString m_strRange;
  int m_nBitWidth;
  DWORD m_dwValue = 0;
  CComboBox m_comboValue;

 private:
  ULONGLONG m_largest = 0;
};

class CSfrView;

class CSfrSearchDialog : public CDialog {
 public:
  enum { IDD = 238, IDC_NAME = 1464, IDC_FIND = 1467 };
  CSfrSearchDialog(CSfrView* window, CWnd* parent = nullptr);

  // Find SFR's check: an SFR of the table or a reserved bit name (7041 otherwise).
  BOOL ValidateName(const CString& text);
  // "&Find": a valid name into the history and the list, and the window's cursor on it;
  // the dialog stays open.
  void OnFind();

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;

  CString m_strName;
  CComboBox m_comboName;

 private:
  CSfrView* m_pWindow;
};

// What the SFR window's dialogs run through; tests replace the modal runs.
struct SfrWindowDialogs {
  INT_PTR (*runChange)(CSfrChangeDialog& dialog) = nullptr;
  INT_PTR (*runFind)(CSfrSearchDialog& dialog) = nullptr;
};
SfrWindowDialogs& GetSfrWindowDialogs();

// The change of a row (bit -1: the whole register; else the bit, 7 to 0), as the window's
// Change command, Enter and a double click run it: FALSE when nothing was written.
BOOL ChangeSfr(const CSfrRows& rows, int row, int bit);
// The windows that show SFR values read again after a write.
void RefreshAfterSfrChange();
