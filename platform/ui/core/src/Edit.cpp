#include "platform/ui/Edit.h"

#include <algorithm>
#include <cctype>

IMPLEMENT_DYNAMIC(CEdit, CControl)

BOOL FitsTextLimit(const CString& text, int maxChars) {
  if (maxChars <= 0) return TRUE;
  // UTF-8: every byte but a continuation byte starts a character.
  auto chars = std::count_if(text.str().begin(), text.str().end(), [](char c) { return (c & 0xC0) != 0x80; });
  return chars <= maxChars;
}

void CEdit::LimitText(int maxChars) {
  m_nLimit = std::max(maxChars, 0);
  Changed();
}

BOOL CEdit::SetReadOnly(BOOL readOnly) {
  SetStyle(readOnly ? GetStyle() | ES_READONLY : GetStyle() & ~ES_READONLY);
  Changed();
  return TRUE;
}

void CEdit::SetSel(int start, int end) {
  m_nSelStart = start;
  m_nSelEnd = end;
  if (CControlPeer* peer = ControlPeer()) peer->SetSelection(start, end);
}

BOOL CEdit::OnUserText(const CString& text) {
  if (IsReadOnly() || !FitsTextLimit(text, m_nLimit)) return FALSE;
  const std::string& chars = text.str();
  if ((GetStyle() & ES_NUMBER) && !std::all_of(chars.begin(), chars.end(), [](unsigned char c) { return std::isdigit(c); }))
    return FALSE;
  if (!m_strValidChars.IsEmpty() &&
      !std::all_of(chars.begin(), chars.end(), [this](char c) { return m_strValidChars.str().find(c) != std::string::npos; }))
    return FALSE;
  if (text == GetWindowText()) return TRUE;
  SetWindowText(text);
  NotifyOwner(EN_CHANGE);
  return TRUE;
}
