#include "status/SecurityDialog.h"

#include <string>

#include "platform/ui/Keys.h"
#include "shell/NqBaseApp.h"

namespace {

constexpr int kFieldChars = 4;
constexpr const char* kHexDigits = "0123456789abcdefABCDEF";

// The caret at the end of the field: the mask's last position, or the end of what was
// typed short of it.
bool caretAtEnd(const CEdit& field, int caret) { return caret >= std::min<int>(kFieldChars, field.GetWindowText().str().size()); }

}  // namespace

IMPLEMENT_DYNAMIC(CSecurityDialog, CDialog)

BEGIN_MESSAGE_MAP(CSecurityDialog, CDialog)
  ON_BN_CLICKED(CSecurityDialog::IDC_ENTER_ID, OnChooseEnterId)
  ON_BN_CLICKED(CSecurityDialog::IDC_ERASE, OnChooseErase)
END_MESSAGE_MAP()

CString MaskedFieldText(const CString& typed) {
  std::string text = typed.str().substr(0, kFieldChars);
  text.resize(kFieldChars, ' ');
  return CString(text);
}

BOOL CSecurityEdit::OnUserKeyDown(UINT key) {
  m_nLastKey = static_cast<int>(key);
  if (!m_pDialog) return FALSE;
  int start = 0, end = 0;
  GetSel(start, end);
  const bool first = m_nIndex == 0, last = m_nIndex == kSecurityIdFields - 1;
  switch (key) {
    case VK_RIGHT:
      if (last || !caretAtEnd(*this, end)) return FALSE;
      m_pDialog->MoveToField(m_nIndex + 1, 0);
      return TRUE;
    case VK_LEFT:
    case VK_BACK:
      if (first || start != 0 || end != 0) return FALSE;
      m_pDialog->MoveToField(m_nIndex - 1, kFieldChars);
      return TRUE;
    case VK_TAB:
      if (GetKeyState(VK_SHIFT) < 0)
        m_pDialog->MoveToField(first ? CSecurityDialog::kTargetEnterId : m_nIndex - 1, kFieldChars);
      else
        m_pDialog->MoveToField(last ? CSecurityDialog::kTargetOk : m_nIndex + 1, 0);
      return TRUE;
    case VK_RETURN:
      m_pDialog->MoveToField(CSecurityDialog::kTargetRunOk, 0);
      return TRUE;
    default: return FALSE;
  }
}

void CSecurityDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Radio(pDX, IDC_ENTER_ID, m_nChoice);
  for (int i = 0; i < kSecurityIdFields; ++i) DDX_Control(pDX, static_cast<int>(kFieldIds[i]), m_edId[i]);
}

BOOL CSecurityDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  if (GetNqBaseApp()->m_bMaskRomFlag) GetDlgItem(IDC_ERASE)->EnableWindow(FALSE);
  for (int i = 0; i < kSecurityIdFields; ++i) {
    m_edId[i].Attach(this, i);
    m_edId[i].SetValidChars(kHexDigits);
    m_edId[i].LimitText(kFieldChars);
    m_edId[i].SetWindowText("");
  }
  MoveToField(0, 0);
  return FALSE;
}

BOOL CSecurityDialog::OnControlCode(UINT id, UINT code) {
  for (int i = 0; code == EN_CHANGE && i < kSecurityIdFields; ++i)
    if (kFieldIds[i] == id) {
      OnChangeIdField(i);
      return TRUE;
    }
  return CDialog::OnControlCode(id, code);
}

void CSecurityDialog::OnChangeIdField(int index) {
  const CSecurityEdit& field = m_edId[index];
  const std::string text = field.GetWindowText().str();
  int start = 0, end = 0;
  field.GetSel(start, end);
  const bool deleting = field.m_nLastKey == VK_BACK || field.m_nLastKey == VK_DELETE;
  if (index < kSecurityIdFields - 1 && text.size() == kFieldChars && text[3] != ' ' && !deleting && end == kFieldChars)
    MoveToField(index + 1, 0);
}

void CSecurityDialog::MoveToField(int target, int caret) {
  if (target < kSecurityIdFields) {
    CSecurityEdit& field = m_edId[target];
    GotoDlgCtrl(&field);
    const int at = std::min<int>(caret, field.GetWindowText().str().size());
    field.SetSel(at, at);
  } else if (target == kTargetOk) {
    GotoDlgCtrl(GetDlgItem(IDOK));
  } else if (target == kTargetEnterId) {
    GotoDlgCtrl(GetDlgItem(IDC_ENTER_ID));
  } else {
    OnOK();
  }
}

void CSecurityDialog::EnableFields(BOOL enable) {
  for (CSecurityEdit& field : m_edId) field.EnableWindow(enable);
}

void CSecurityDialog::OnOK() {
  UpdateData(TRUE);
  if (m_nChoice == 0) {
    for (int i = 0; i < kSecurityIdFields; ++i) {
      std::string text = MaskedFieldText(m_edId[i].GetWindowText()).str();
      if (text != "    ")
        for (char& c : text)
          if (c == ' ') c = '0';
      m_strId[i] = CString(text);
    }
  }
  CDialog::OnOK();
}
