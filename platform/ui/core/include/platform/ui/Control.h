// The base of the controls a dialog or form view holds. A control is a plain object: it
// keeps its own state (text, rows, range, check), which the back end's peer shows, and
// it reports what the user did to its owner (the dialog or view that holds it) as the
// owner's notification: a control code (EN_CHANGE, CBN_SELCHANGE ...) through the
// owner's ON_CONTROL entries, or a notification record (NMHDR and its extensions)
// through its ON_NOTIFY entries. The back end calls the controls' OnUser... members when
// the user acts; tests call the same members on plain objects.
#pragma once

#include <vector>

#include "platform/ui/Wnd.h"

class CControlOwner;

// The identity of the view's one pane: the id of a list view's list, and of a form's
// window among the frame's.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

// What a back end does for one control of a dialog beyond a plain window.
class CControlPeer : public CWndPeer {
 public:
  // The control's object changed (rows, range, position, check): show it anew.
  virtual void Refresh() = 0;
  // Width in pixels of the text in the control's font.
  virtual int TextWidth(const CString& text) const = 0;
  // Gives the control the keyboard focus.
  virtual void SetFocus() {}
  // The control's rectangle in its owner's client coordinates, and a move to another.
  virtual BOOL GetControlRect(RECT*) const { return FALSE; }
  virtual void MoveControl(const RECT&) {}
  // Scrolls the row into sight (lists).
  virtual void EnsureVisible(int) {}
  // Selects the characters from start to end and scrolls the caret into sight (edit fields).
  virtual void SetSelection(int, int) {}
  // Shows the control's texts in the font.
  virtual void SetFont(const LOGFONT&) {}
  // The display area of a tab control for a window rectangle, or the reverse; FALSE
  // when the peer has no measure of its own.
  virtual BOOL AdjustRect(BOOL, RECT*) const { return FALSE; }
  // A control belongs to its dialog's window, which destroys it; these do nothing.
  BOOL GetWindowPlacement(WINDOWPLACEMENT*) const override { return FALSE; }
  BOOL SetWindowPlacement(const WINDOWPLACEMENT&) override { return FALSE; }
  void DestroyWindow() override {}
};

class CControl : public CWnd {
  DECLARE_DYNAMIC(CControl)
 public:
  UINT GetDlgCtrlID() const { return m_nID; }
  DWORD GetStyle() const { return m_dwStyle; }
  void SetStyle(DWORD style) { m_dwStyle = style; }
  CControlOwner* GetOwner() const { return m_pOwner; }
  // Set by the owner when it binds the control to a template control.
  void SetOwner(CControlOwner* owner, UINT id) {
    m_pOwner = owner;
    m_nID = id;
  }
  CControlPeer* ControlPeer() const { return dynamic_cast<CControlPeer*>(GetPeer()); }
  // The control takes the keyboard focus (its owner keeps track of it).
  void SetFocus();
  // The back end's report that the user moved the focus here.
  void OnUserFocus();
  // The font of the control's texts; the toolkit's until one is set.
  void SetFont(const LOGFONT& font);
  const LOGFONT* GetFont() const { return m_bFontSet ? &m_font : nullptr; }

 protected:
  // Shows the control's state anew on its peer.
  void Changed();
  // The owner's ON_CONTROL entry for the code; FALSE without an owner or entry.
  BOOL NotifyOwner(UINT code);
  // Fills the record's head and sends it to the owner's ON_NOTIFY entry; the handler's
  // result, 0 without one.
  LRESULT SendNotify(UINT code, struct NMHDR* hdr);

 private:
  CControlOwner* m_pOwner = nullptr;
  UINT m_nID = 0;
  DWORD m_dwStyle = 0;
  LOGFONT m_font{};
  BOOL m_bFontSet = FALSE;
};

// A dialog or form view: it hears its controls' reports and keeps the focus among them.
class CControlOwner {
 public:
  virtual ~CControlOwner() = default;
  // The owner's handler of the control code (ON_CONTROL, ON_BN_CLICKED for code 0).
  virtual BOOL OnControlCode(UINT id, UINT code) = 0;
  // The owner's handler of the notification (ON_NOTIFY); FALSE without one.
  virtual BOOL OnControlNotify(UINT id, NMHDR* hdr, LRESULT* result) = 0;
  // The focus moved to the control (by the user or the program).
  virtual void OnControlFocus(CControl* control) = 0;
  // The user checked a radio button: the others of its group lose their check.
  virtual void OnRadioChecked(CControl* radio) = 0;
};

// Rows of strings as list and combo boxes keep them, compared without regard to case:
// where a new string goes in sorted rows (after its equals), and the first row after
// startAfter (-1: from the top), wrapping round, equal to the string (-1 when none).
int SortedPlaceNoCase(int count, const CString& text, const std::function<CString(int)>& textOf);
int FindTextNoCase(int count, int startAfter, const CString& text, const std::function<CString(int)>& textOf);

// Inserts the row at the index (-1: at the end), the selection staying with its row; the
// row's index, or -1 for an index out of range.
template <class Row>
int InsertRowAt(std::vector<Row>& rows, int index, Row row, int& curSel) {
  if (index < -1 || index > static_cast<int>(rows.size())) return -1;
  if (index == -1) index = static_cast<int>(rows.size());
  rows.insert(rows.begin() + index, std::move(row));
  if (curSel >= index) ++curSel;
  return index;
}
// Removes the row (a selected row leaves no selection); the rows left, or -1 for an index
// out of range.
template <class Row>
int EraseRowAt(std::vector<Row>& rows, UINT index, int& curSel) {
  if (index >= rows.size()) return -1;
  rows.erase(rows.begin() + index);
  if (curSel == static_cast<int>(index))
    curSel = -1;
  else if (curSel > static_cast<int>(index))
    --curSel;
  return static_cast<int>(rows.size());
}
