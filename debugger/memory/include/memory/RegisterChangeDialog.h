// "Change register" (dialog 185): the new value of one register, by RegisterId. It
// offers the present value in hexadecimal (empty when the register could not be read),
// evaluates the text in the scope of the program counter and refuses a value above the
// register's maximum; an accepted text goes to the head of the value history.
#pragma once

#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

class CRegisterCommand;

class CRegisterChangeDialog : public CDialog {
 public:
  enum { IDD = 185, IDC_NAME = 1247, IDC_VALUE = 1252, IDC_RANGE = 1516 };
  CRegisterChangeDialog(int registerId, CRegisterCommand* command, DWORD presentLow, DWORD presentHigh,
                        CWnd* parent = nullptr);

  // The register could not be read: the value field starts empty.
  void SetPresentUnknown() { m_bPresentKnown = false; }
  // What the value field offers: "%XH" below 2^32, sixteen digits and "H" above, a "0"
  // before a leading letter; empty when the present value is unknown.
  CString PresentText() const;
  // OK's checks on the text (7000 empty, the evaluator's message, 7003 above the
  // maximum): TRUE with the new value set and the text in the history.
  BOOL Accept(const CString& text);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  CString m_strName;
  CString m_strRange;
  int m_nRegisterId;
  CRegisterCommand* m_pRegisterCmd;
  ULONGLONG m_PresentValue;
  ULONGLONG m_MaxValue = 0;
  ULONGLONG m_NewValue = 0;
  CComboBox m_comboValue;

 private:
  bool m_bPresentKnown = true;
};
