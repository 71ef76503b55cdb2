// Data exchange between a dialog's (or form view's) members and its controls, both ways:
// UpdateData(FALSE) puts the members into the controls, UpdateData(TRUE) takes the
// controls into the members and validates them. A check that refuses a field calls
// Fail: the exchange stops there, UpdateData returns FALSE and the focus goes back to
// the control the exchange prepared last (each exchange function prepares its own).
#pragma once

#include "platform/ui/ControlSet.h"

class CDataExchange {
 public:
  CDataExchange(CControlSet* controls, CWnd* dialog, BOOL saveAndValidate)
      : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate), m_pControls(controls) {}

  // The control of the id (null when the template has none); the one a refusal focuses.
  CWnd* PrepareCtrl(int id);
  CWnd* PrepareEditCtrl(int id) { return PrepareCtrl(id); }
  // Refuses the field prepared last: the exchange ends here.
  [[noreturn]] void Fail();

  CWnd* m_pDlgWnd;          // the dialog or form view
  BOOL m_bSaveAndValidate;  // TRUE: controls into members; FALSE: members into controls
  CControlSet* m_pControls;
  CControl* m_pLastControl = nullptr;

  struct Refused {};
};

// Binds the member to the template's control of that id (once; later calls do nothing).
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
// The window text of any control: a label, an edit field, a combo box's edit text.
void DDX_Text(CDataExchange* pDX, int id, CString& value);
// A check box's check (BST_UNCHECKED, BST_CHECKED).
void DDX_Check(CDataExchange* pDX, int id, int& value);
// The index of the checked radio button of the group that starts with the id, -1 none.
void DDX_Radio(CDataExchange* pDX, int id, int& value);
// A combo box's edit text; put in, it also selects the entry of that text (a drop-list
// without such an entry shows none).
void DDX_CBString(CDataExchange* pDX, int id, CString& value);
// A combo box's selected entry, -1 none.
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
// A list box's selected row: taken out, its text (empty without a selection); put in, the
// first row that begins with the text (without regard to case) is selected.
void DDX_LBString(CDataExchange* pDX, int id, CString& value);
// A number in a control's text: taken out, a text that is no decimal integer is refused
// with "Please enter an integer.".
void DDX_Text(CDataExchange* pDX, int id, int& value);
// Taken out, a value outside min..max is refused with "Please enter an integer between
// <min> and <max>." (after the exchange of its control).
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minValue, int maxValue);
