#include "platform/ui/ColorChooserButton.h"

#include "platform/ui/UiService.h"

IMPLEMENT_DYNAMIC(CColorChooserButton, CButton)

void CColorChooserButton::SetColor(COLORREF color) {
  if (color == m_color) return;
  m_color = color;
  Changed();
}

void CColorChooserButton::OnUserClicked() {
  COLORREF chosen = m_color;
  if (GetUiService().ChooseColor(m_color, &chosen) == IDOK) {
    // The owner hears of a choice even when the colour stays the same.
    m_color = chosen;
    Changed();
    NotifyOwner(CPN_SELCHANGE);
  }
  NotifyOwner(CPN_CLOSEUP);
}

void DDX_ColorChooserButton(CDataExchange* pDX, int id, COLORREF& color) {
  auto* button = dynamic_cast<CColorChooserButton*>(pDX->PrepareCtrl(id));
  if (!button) return;
  if (pDX->m_bSaveAndValidate)
    color = button->GetColor();
  else
    button->SetColor(color);
}
