// "Security ID checking": up to twelve 16-bit words of the security ID in hexadecimal,
// four characters a field, or the erase of the flash memory and its security setting.
// The fields move the caret on to the next field when one is full and back to the end
// of the previous one from its start; Enter in any field is OK.
#pragma once

#include <array>

#include "files/ChipDialogs.h"
#include "platform/ui/Dialog.h"

class CSecurityDialog;

// One four-character field: hexadecimal digits only; it records the last key pressed
// and moves between the fields before the field handles a key itself.
class CSecurityEdit : public CEdit {
 public:
  void Attach(CSecurityDialog* dialog, int index) {
    m_pDialog = dialog;
    m_nIndex = index;
  }
  BOOL OnUserKeyDown(UINT key) override;
  int m_nLastKey = 0;

 private:
  CSecurityDialog* m_pDialog = nullptr;
  int m_nIndex = 0;
};

class CSecurityDialog : public CDialog {
  DECLARE_DYNAMIC(CSecurityDialog)
 public:
  enum { IDD = 157, IDC_ENTER_ID = 1351, IDC_ERASE = 1352 };
  // The field controls, left to right.
  static constexpr UINT kFieldIds[kSecurityIdFields] = {1350, 1353, 1354, 1355, 1356, 1357,
                                                        1358, 1359, 1360, 1361, 1362, 1363};
  // MoveToField's targets beyond the fields.
  enum { kTargetOk = 12, kTargetEnterId = 13, kTargetRunOk = 14 };

  explicit CSecurityDialog(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnChooseEnterId() { EnableFields(TRUE); }
  void OnChooseErase() { EnableFields(FALSE); }
  // A field's text changed: a full field moves the caret on.
  void OnChangeIdField(int index);
  void MoveToField(int target, int caret);
  BOOL OnControlCode(UINT id, UINT code) override;

  int m_nChoice = 0;
  std::array<CString, kSecurityIdFields> m_strId;
  std::array<CSecurityEdit, kSecurityIdFields> m_edId;

  DECLARE_MESSAGE_MAP()

 private:
  void EnableFields(BOOL enable);
};

// A field's text as its mask shows it: four positions, blanks where nothing was typed.
CString MaskedFieldText(const CString& typed);
