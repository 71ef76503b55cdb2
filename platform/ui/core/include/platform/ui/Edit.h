// An edit field: its text is the window text. The limit, the number style and the valid
// characters refuse what the user types beyond them; a read-only field takes nothing
// from the user. The field keeps its selection (the caret where both ends meet).
#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Resources.h"

constexpr UINT EN_CHANGE = 0x0300;

class CEdit : public CControl {
  DECLARE_DYNAMIC(CEdit)
 public:
  // The most characters the user may type; 0 for no limit.
  void LimitText(int maxChars = 0);
  void SetLimitText(int maxChars) { LimitText(maxChars); }
  int GetLimitText() const { return m_nLimit; }
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  BOOL IsReadOnly() const { return (GetStyle() & ES_READONLY) != 0; }
  // The only characters the user may type; empty for any.
  void SetValidChars(const CString& chars) { m_strValidChars = chars; }
  // The selection from start to end in characters; the caret stands at the end.
  void SetSel(int start, int end);
  void GetSel(int& start, int& end) const {
    start = m_nSelStart;
    end = m_nSelEnd;
  }
  // The user's text as the field now shows it; FALSE when the field refused it (and
  // keeps its text). The owner hears EN_CHANGE when the text changed.
  BOOL OnUserText(const CString& text);
  // The back end's report of where the user's selection stands now.
  void OnUserCaret(int start, int end) {
    m_nSelStart = start;
    m_nSelEnd = end;
  }
  // A key the user pressed in the field, before the field handles it itself; TRUE when
  // the control took it, and the field then does nothing with it. The base takes none.
  virtual BOOL OnUserKeyDown(UINT) { return FALSE; }

 private:
  int m_nLimit = 0;
  CString m_strValidChars;
  int m_nSelStart = 0;
  int m_nSelEnd = 0;
};

// Whether the text fits the limit (0: none) in characters, not bytes.
BOOL FitsTextLimit(const CString& text, int maxChars);
