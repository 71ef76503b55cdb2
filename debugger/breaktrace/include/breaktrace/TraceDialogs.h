// The trace window's dialogs: Jump to a record, Properties (source or disassembly in the
// last column) and Search (column, value, mask, count, direction). Numbers are evaluated
// with the expression evaluator in the scope of the program counter. The checks of OK
// work on plain values, so that the tests run them without a window.
#pragma once

#include "platform/ui/Dialog.h"

class CTraceJumpDialog : public CDialog {
 public:
  enum { IDD = 204, IDC_LINE = 1413, IDC_HELP = 9 };
  explicit CTraceJumpDialog(DWORD maxRecord, CWnd* parent = nullptr) : CDialog(IDD, parent), m_dwMaxRecord(maxRecord) {}

  // The checks of OK: TRUE with m_dwLine set (at most the last record) and the text at the
  // head of the text history; otherwise the message was shown.
  BOOL AcceptText(const CString& text, DWORD scope);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnHelp() {}

  CComboBox m_comboLine;
  DWORD m_dwMaxRecord;
  CString m_strLine;
  DWORD m_dwLine = 0;

  DECLARE_MESSAGE_MAP()
};

class CTracePropertyDialog : public CDialog {
 public:
  enum { IDD = 205, IDC_SOURCE = 1428, IDC_DISASSEMBLY = 1430, IDC_HELP = 9 };
  explicit CTracePropertyDialog(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
  void DoDataExchange(CDataExchange* pDX) override;
  void OnHelp() {}

  int m_nDisplay = -1;

  DECLARE_MESSAGE_MAP()
};

class CTraceSearchDialog : public CDialog {
 public:
  enum {
    IDD = 206, IDC_VALUE = 1432, IDC_COLUMN = 1186, IDC_MASK = 1435, IDC_COUNT = 1086, IDC_NEW_TO_OLD = 1422,
    IDC_OLD_TO_NEW = 1425, IDC_HELP = 9
  };
  // The box in error after a refused OK.
  enum class Field { None, Count, Mask, Value };

  explicit CTraceSearchDialog(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  // The checks of OK on the texts and the direction: TRUE with the results set and the
  // histories extended; otherwise the message was shown and *failed names the box.
  BOOL Accept(DWORD scope, Field* failed);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnHelp() {}

  CComboBox m_comboValue;
  CComboBox m_comboColumn;
  CComboBox m_comboMask;
  CComboBox m_comboCount;
  int m_nDirection = 0;
  CString m_strCount, m_strMask, m_strColumn, m_strValue;
  DWORD m_nMaxCount = 0;
  WORD m_wColumn = 0;
  DWORD m_dwCount = 0;
  DWORD m_dwMask = 0;
  DWORD m_dwValue = 0;

  DECLARE_MESSAGE_MAP()
};
