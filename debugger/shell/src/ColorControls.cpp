#include "shell/ColorControls.h"

#include "shell/NqBaseApp.h"

void CListBoxColor::SetValueText(const CString& text) {
  ResetContent();
  if (!text.IsEmpty()) AddString(text);
}

BOOL CListBoxColor::RowColors(int index, COLORREF* text, COLORREF* back) const {
  if (index < 0 || index >= GetCount()) return FALSE;
  const CNqBaseApp& app = *GetNqBaseApp();
  *text = app.GetColorStatChar();
  *back = app.GetColorStatBack();
  return TRUE;
}

void CColorButton::SetTextColor(COLORREF color) {
  m_crText = color;
  m_bColored = TRUE;
  Changed();
}

void CColorButton::SetFaceColor(COLORREF color) {
  m_crFace = color;
  m_bColored = TRUE;
  Changed();
}

BOOL CColorButton::ButtonColors(COLORREF* text, COLORREF* face) const {
  if (!m_bColored) return FALSE;
  *text = m_crText;
  *face = m_crFace;
  return TRUE;
}
