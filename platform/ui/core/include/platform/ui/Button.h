// Labels, push buttons, check boxes, radio buttons and group boxes. A button's kind is
// its style (BS_...); a check box and a radio button keep their check, which a click by
// the user changes as the automatic kinds do (a radio button unchecks the others of its
// group) before the owner hears BN_CLICKED. ButtonColors decides the colours a push
// button is drawn in, so a button that colours its text overrides it.
#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Resources.h"

constexpr UINT BS_PUSHBUTTON = 0x0000;
constexpr UINT BS_AUTOCHECKBOX = 0x0003;
constexpr UINT BS_GROUPBOX = 0x0007;
constexpr UINT BS_AUTORADIOBUTTON = 0x0009;
constexpr UINT BS_TYPEMASK = 0x000F;
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
constexpr UINT BN_CLICKED = 0;

class CStatic : public CControl {
  DECLARE_DYNAMIC(CStatic)
};

class CButton : public CControl {
  DECLARE_DYNAMIC(CButton)
 public:
  UINT GetButtonStyle() const { return GetStyle() & BS_TYPEMASK; }
  BOOL IsCheckable() const;
  int GetCheck() const { return m_nCheck; }
  void SetCheck(int check);
  // The user clicked the button.
  virtual void OnUserClicked();
  // The text and face colours the button is drawn in; FALSE for the system's.
  virtual BOOL ButtonColors(COLORREF* text, COLORREF* face) const;

 private:
  int m_nCheck = BST_UNCHECKED;
};
