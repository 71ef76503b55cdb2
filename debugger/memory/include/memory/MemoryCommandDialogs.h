// The memory windows' Jump, Fill and Copy dialogs. Each reads its fields through the
// evaluator in the scope of the program counter and checks them in field order on plain
// values (Accept); the first failure shows its message and keeps the dialog open, and
// the texts go to the histories only once every check has passed.
#pragma once

#include "memory/MemoryFieldChecks.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

// One combo box: an address to jump to, or a fill value.
class CMemoryFieldDialog : public CDialog {
 public:
  BOOL Accept(const CString& text);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  CComboBox m_combo;
  CString m_strText;

 protected:
  CMemoryFieldDialog(UINT idd, int comboId, HistoryKind history)
      : CDialog(idd, nullptr), m_comboId(comboId), m_history(history) {}
  // The dialog's reading of the text; FALSE with the message shown.
  virtual BOOL CheckText(const CString& text, DWORD scope) = 0;

 private:
  int m_comboId;
  HistoryKind m_history;
};

// --- Jump to specified address: the linear address of the dialog's memory.

class CCodeJumpDialog : public CMemoryFieldDialog {
 public:
  enum { IDD = 146, IDC_ADDRESS = 1044 };
  CCodeJumpDialog() : CMemoryFieldDialog(IDD, IDC_ADDRESS, HistoryKind::Address) {}
  DWORD m_dwAddress = 0;

 protected:
  BOOL CheckText(const CString& text, DWORD scope) override;
};

class CDataJumpDialog : public CMemoryFieldDialog {
 public:
  enum { IDD = 167, IDC_ADDRESS = 1038 };
  CDataJumpDialog() : CMemoryFieldDialog(IDD, IDC_ADDRESS, HistoryKind::Address) {}
  DWORD m_dwAddress = 0;

 protected:
  BOOL CheckText(const CString& text, DWORD scope) override;
};

// A value below 0x10000 is an offset in the window's segment.
class CGeneralJumpDialog : public CMemoryFieldDialog {
 public:
  enum { IDD = 246, IDC_ADDRESS = 1038 };
  explicit CGeneralJumpDialog(BYTE segment)
      : CMemoryFieldDialog(IDD, IDC_ADDRESS, HistoryKind::Address), m_nSegment(segment) {}
  BYTE m_nSegment;
  DWORD m_dwAddress = 0;

 protected:
  BOOL CheckText(const CString& text, DWORD scope) override;
};

// The real-time RAM monitor's: an offset of the monitored segment inside the monitored
// area (the area's start and end carry segment 0, so an address with a segment is
// refused with 7002 like one outside the area).
class CRealTimeRamJumpDialog : public CMemoryFieldDialog {
 public:
  enum { IDD = 327, IDC_ADDRESS = 1044 };
  CRealTimeRamJumpDialog() : CMemoryFieldDialog(IDD, IDC_ADDRESS, HistoryKind::Address) {}
  DWORD m_dwAddress = 0;

 protected:
  BOOL CheckText(const CString& text, DWORD scope) override;
};

// --- Fill: one value, at most a word (code, physical segments) or a byte (data).

class CMemoryFillDialog : public CMemoryFieldDialog {
 public:
  DWORD m_dwValue = 0;

 protected:
  CMemoryFillDialog(UINT idd, int comboId, DWORD largest)
      : CMemoryFieldDialog(idd, comboId, HistoryKind::Value), m_dwLargest(largest) {}
  BOOL CheckText(const CString& text, DWORD scope) override;

 private:
  DWORD m_dwLargest;
};

class CCodeFillDialog : public CMemoryFillDialog {
 public:
  enum { IDD = 229, IDC_VALUE = 1395 };
  CCodeFillDialog() : CMemoryFillDialog(IDD, IDC_VALUE, 0xFFFF) {}
};

class CDataFillDialog : public CMemoryFillDialog {
 public:
  enum { IDD = 231, IDC_VALUE = 1388 };
  CDataFillDialog() : CMemoryFillDialog(IDD, IDC_VALUE, 0xFF) {}
};

class CGeneralFillDialog : public CMemoryFillDialog {
 public:
  enum { IDD = 235, IDC_VALUE = 1388 };
  CGeneralFillDialog() : CMemoryFillDialog(IDD, IDC_VALUE, 0xFFFF) {}
};

// --- Copy: a source range and a destination.

class CMemoryCopyDialog : public CDialog {
 public:
  enum { IDC_START = 1381, IDC_END = 1384, IDC_DESTINATION = 1386 };
  enum class Field { None, Start, End, Destination };

  BOOL Accept(const CString& start, const CString& end, const CString& destination);
  Field FailedField() const { return m_failed; }
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  CComboBox m_comboStart, m_comboEnd, m_comboDestination;
  CString m_strStart, m_strEnd, m_strDestination;
  DWORD m_dwStart = 0, m_dwEnd = 0, m_dwDestination = 0;

 protected:
  explicit CMemoryCopyDialog(UINT idd) : CDialog(idd, nullptr) {}
  // A source bound (start or end) or the destination of the dialog's memory.
  virtual BOOL CheckSource(DWORD linear) = 0;
  virtual BOOL CheckDestination(DWORD linear) = 0;
  // After the destination: the whole destination range (physical segments only).
  virtual BOOL CheckDestinationRange() { return TRUE; }

 private:
  Field m_failed = Field::None;
};

class CDataCopyDialog : public CMemoryCopyDialog {
 public:
  enum { IDD = 156 };
  CDataCopyDialog() : CMemoryCopyDialog(IDD) {}

 protected:
  BOOL CheckSource(DWORD linear) override;
  BOOL CheckDestination(DWORD linear) override;
};

class CGeneralCopyDialog : public CMemoryCopyDialog {
 public:
  enum { IDD = 234 };
  CGeneralCopyDialog() : CMemoryCopyDialog(IDD) {}

 protected:
  BOOL CheckSource(DWORD linear) override;
  BOOL CheckDestination(DWORD linear) override { return CheckSource(linear); }
  BOOL CheckDestinationRange() override;
};
