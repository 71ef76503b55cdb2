// The colour-chooser button: a push button that shows its colour and, when clicked, opens
// the toolkit's colour chooser through the user-interface service. It tells its owner, as
// control codes of its id, that the colour changed (after a colour was chosen) and that
// the chooser closed (always, after the first when both are sent). It is the framework's
// one colour chooser; a button that only shows text and face colours of its own is another
// kind of owner-drawn button.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"

constexpr UINT CPN_CLOSEUP = 220;
constexpr UINT CPN_SELCHANGE = 223;

class CColorChooserButton : public CButton {
  DECLARE_DYNAMIC(CColorChooserButton)
 public:
  COLORREF GetColor() const { return m_color; }
  void SetColor(COLORREF color);
  void OnUserClicked() override;

 private:
  COLORREF m_color = 0;
};

// The colour of the colour button of that id, both ways.
void DDX_ColorChooserButton(CDataExchange* pDX, int id, COLORREF& color);
