// The change dialogs: a value list written into memory once from a start address, or
// repeated up to an end address. "Change code memory" (141) and "Change memory in
// physical segment 1 or higher" (233) write and refresh the windows themselves and, after
// an instruction, stay open with the start moved past it; "Change data memory" (153)
// only checks, and the data window writes what it holds. The disassembly window's
// "Change code memory" (147) spans code memory and the physical segments and writes
// words only. OK's checks and the write run on plain values (Accept), so tests drive
// them without a window.
#pragma once

#include "memory/MemoryChangeWrites.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

class CMemoryChangeDialog : public CDialog {
 public:
  // Ignored: OK does nothing while the target runs (no message).
  enum class Field { None, Start, End, Value, Ignored };

  // The texts of the fields, as the opener presets them and OK reads them back.
  CString m_strStart, m_strEnd, m_strValue;
  // What the last OK's checks passed.
  MemoryChange m_Change;

  // OK on the texts: the checks in field order (the first failure shown, its field
  // focused, nothing written), then the dialog's write. TRUE when the dialog closes.
  BOOL Accept(const CString& start, const CString& end, const CString& value);
  // The field the last failed check focused.
  Field FailedField() const { return m_failed; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  CComboBox m_comboValue, m_comboStart, m_comboEnd;

 protected:
  struct Ids {
    UINT dialog, value, start, end;
  };
  CMemoryChangeDialog(Ids ids, CWnd* parent) : CDialog(ids.dialog, parent), m_ids(ids) {}

  // The dialog's own checks: Field::None with m_Change filled when all pass.
  virtual Field CheckFields(const CString& start, const CString& end, const CString& value, DWORD scope) = 0;
  // After the checks: write, refresh, histories. TRUE when the dialog closes.
  virtual BOOL Apply() = 0;
  // Opening: the focus goes to the start field when it is empty.
  virtual bool FocusesEmptyStart() const { return true; }

  // After an instruction: the next start shown, end and value emptied.
  void ShowNextStart(const CString& startText);
  // The three texts into the histories, at the head or the end of the dialog's lists.
  void KeepTexts(bool atHead);
  // A start the memory cannot be positioned at: 7050, nothing written, the dialog open.
  BOOL RefusePosition();

  Field m_failed = Field::None;

 private:
  Ids m_ids;
};

class CCodeChangeDialog : public CMemoryChangeDialog {
 public:
  enum { IDD = 141, IDC_VALUE = 1295, IDC_START = 1369, IDC_END = 1372 };
  explicit CCodeChangeDialog(CWnd* parent = nullptr)
      : CMemoryChangeDialog({IDD, IDC_VALUE, IDC_START, IDC_END}, parent) {}

 protected:
  Field CheckFields(const CString& start, const CString& end, const CString& value, DWORD scope) override;
  BOOL Apply() override;
};

class CDataChangeDialog : public CMemoryChangeDialog {
 public:
  enum { IDD = 153, IDC_VALUE = 1457, IDC_START = 1375, IDC_END = 1378 };
  explicit CDataChangeDialog(CWnd* parent = nullptr)
      : CMemoryChangeDialog({IDD, IDC_VALUE, IDC_START, IDC_END}, parent) {}
  BOOL OnInitDialog() override;

 protected:
  Field CheckFields(const CString& start, const CString& end, const CString& value, DWORD scope) override;
  BOOL Apply() override;
};

class CGeneralChangeDialog : public CMemoryChangeDialog {
 public:
  enum { IDD = 233, IDC_VALUE = 1457, IDC_START = 1375, IDC_END = 1378 };
  explicit CGeneralChangeDialog(CWnd* parent = nullptr)
      : CMemoryChangeDialog({IDD, IDC_VALUE, IDC_START, IDC_END}, parent) {}

 protected:
  Field CheckFields(const CString& start, const CString& end, const CString& value, DWORD scope) override;
  BOOL Apply() override;
};

// The disassembly window's own: physical segment 0 through code memory, the segments
// above through physical-segment memory, one span allowed to run from the first into
// the second; repeats clipped to the writable ranges of the maps.
class CCodeChangeDasmDialog : public CMemoryChangeDialog {
 public:
  enum { IDD = 147, IDC_VALUE = 1295, IDC_START = 1369, IDC_END = 1372 };
  explicit CCodeChangeDasmDialog(CWnd* parent = nullptr)
      : CMemoryChangeDialog({IDD, IDC_VALUE, IDC_START, IDC_END}, parent) {}

 protected:
  Field CheckFields(const CString& start, const CString& end, const CString& value, DWORD scope) override;
  BOOL Apply() override;
  bool FocusesEmptyStart() const override { return false; }

 private:
  Field checkAddress(DWORD linear, Field field);
  // The code part and the physical-segment part: the count of words of the last part
  // written, or -1 when a memory could not be positioned.
  int writeParts(DWORD* nextStart);
};

// Refreshes after a write: the windows that show what was written.
void RefreshAfterCodeWrite();
void RefreshAfterGeneralWrite();
void RefreshAfterDataWrite();
// The follow-up start text of the physical-segment dialog: segment and offset.
CString GeneralStartText(DWORD linear);
