// The shell's coloured controls: a list box drawn in the status colours of the settings,
// and a push button whose text and face take colours of their own (the status window's
// "Calc." button shows in red whether its figure is out of date).
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ListBox.h"

class CListBoxColor : public CListBox {
 public:
  // Empties the box and, for a text that is not empty, adds it as its one row.
  void SetValueText(const CString& text);
  // Every row in the text and background colours of the status windows.
  BOOL RowColors(int index, COLORREF* text, COLORREF* back) const override;
};

class CColorButton : public CButton {
 public:
  void SetTextColor(COLORREF color);
  void SetFaceColor(COLORREF color);
  COLORREF GetTextColor() const { return m_crText; }
  COLORREF GetFaceColor() const { return m_crFace; }
  BOOL ButtonColors(COLORREF* text, COLORREF* face) const override;

 private:
  COLORREF m_crText = 0;
  COLORREF m_crFace = 0;
  BOOL m_bColored = FALSE;
};
