// An edit field: its text is the window text. The limit and the number style refuse what
// the user types beyond them; a read-only field takes nothing from the user.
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
  // The user's text as the field now shows it; FALSE when the field refused it (and
  // keeps its text). The owner hears EN_CHANGE when the text changed.
  BOOL OnUserText(const CString& text);

 private:
  int m_nLimit = 0;
};

// Whether the text fits the limit (0: none) in characters, not bytes.
BOOL FitsTextLimit(const CString& text, int maxChars);
