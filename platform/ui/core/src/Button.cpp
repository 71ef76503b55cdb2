#include "platform/ui/Button.h"

IMPLEMENT_DYNAMIC(CStatic, CControl)
IMPLEMENT_DYNAMIC(CButton, CControl)

BOOL CButton::IsCheckable() const {
  return GetButtonStyle() == BS_AUTOCHECKBOX || GetButtonStyle() == BS_AUTORADIOBUTTON;
}

void CButton::SetCheck(int check) {
  if (check == m_nCheck) return;
  m_nCheck = check;
  Changed();
}

void CButton::OnUserClicked() {
  if (GetButtonStyle() == BS_AUTOCHECKBOX) SetCheck(m_nCheck == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
  if (GetButtonStyle() == BS_AUTORADIOBUTTON) {
    SetCheck(BST_CHECKED);
    if (GetOwner()) GetOwner()->OnRadioChecked(this);
  }
  NotifyOwner(BN_CLICKED);
}

BOOL CButton::ButtonColors(COLORREF*, COLORREF*) const { return FALSE; }
