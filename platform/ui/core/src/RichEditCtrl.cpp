#include "platform/ui/RichEditCtrl.h"

#include <algorithm>

#include "platform/ui/Clipboard.h"

IMPLEMENT_DYNAMIC(CRichEditCtrl, CControl)

namespace {

// The text with CR LF and lone CRs as LF; pendingCr: the previous piece ended in a CR,
// so an LF at the start of this one belongs to it.
std::string withLineFeeds(const std::string& text, BOOL& pendingCr) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\n' && pendingCr) {
      pendingCr = FALSE;
      continue;
    }
    pendingCr = c == '\r';
    out += c == '\r' ? '\n' : c;
  }
  return out;
}

}  // namespace

CRichEditCtrl::CRichEditCtrl() { m_lineStarts.push_back(0); }

void CRichEditCtrl::indexLines(std::size_t from) {
  for (std::size_t at = m_text.find('\n', from); at != std::string::npos; at = m_text.find('\n', at + 1))
    m_lineStarts.push_back(at + 1);
}

void CRichEditCtrl::SetText(const std::string& text) {
  m_bPendingCr = FALSE;
  m_text = withLineFeeds(text, m_bPendingCr);
  m_lineStarts.assign(1, 0);
  indexLines(0);
  m_selStart = m_selEnd = 0;
  if (CRichEditPeer* peer = EditPeer()) peer->ShowText(m_text);
}

void CRichEditCtrl::AppendText(const std::string& text) {
  const std::string piece = withLineFeeds(text, m_bPendingCr);
  const std::size_t from = m_text.size();
  m_text += piece;
  indexLines(from);
  m_selStart = m_selEnd = m_text.size();
  if (CRichEditPeer* peer = EditPeer()) {
    peer->AppendText(piece);
    peer->ShowSelection(m_selStart, m_selEnd);
  }
}

void CRichEditCtrl::SetSel(std::size_t start, std::size_t end) {
  m_selStart = std::min(start, m_text.size());
  m_selEnd = std::min(end, m_text.size());
  if (m_selStart > m_selEnd) std::swap(m_selStart, m_selEnd);
  if (CRichEditPeer* peer = EditPeer()) peer->ShowSelection(m_selStart, m_selEnd);
}

std::string CRichEditCtrl::GetSelText() const { return m_text.substr(m_selStart, m_selEnd - m_selStart); }

BOOL CRichEditCtrl::Copy() const { return HasSelection() && CopyTextToClipboard(CString(GetSelText().c_str())); }

int CRichEditCtrl::LineFromChar(std::size_t offset) const {
  auto after = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), std::min(offset, m_text.size()));
  return static_cast<int>(after - m_lineStarts.begin()) - 1;
}

std::size_t CRichEditCtrl::LineIndex(int line) const {
  if (line < 0 || line >= GetLineCount()) return m_text.size();
  return m_lineStarts[static_cast<std::size_t>(line)];
}

std::string CRichEditCtrl::GetLine(int line) const {
  if (line < 0 || line >= GetLineCount()) return {};
  const std::size_t start = LineIndex(line);
  const std::size_t end = line + 1 < GetLineCount() ? LineIndex(line + 1) - 1 : m_text.size();
  return m_text.substr(start, end - start);
}

void CRichEditCtrl::SetReadOnly(BOOL readOnly) {
  m_bReadOnly = readOnly;
  if (CRichEditPeer* peer = EditPeer()) peer->SetReadOnly(readOnly);
}

void CRichEditCtrl::SetTabWidth(int characters) {
  m_nTabWidth = std::max(characters, 1);
  if (CRichEditPeer* peer = EditPeer()) peer->SetTabWidth(m_nTabWidth);
}

void CRichEditCtrl::OnUserSelect(std::size_t start, std::size_t end) {
  m_selStart = std::min(start, m_text.size());
  m_selEnd = std::min(end, m_text.size());
  if (m_selStart > m_selEnd) std::swap(m_selStart, m_selEnd);
}

BOOL CRichEditCtrl::OnUserKeyDown(UINT virtualKey, BYTE modifiers) {
  return m_pListener && m_pListener->OnEditKeyDown(virtualKey, modifiers);
}

void CRichEditCtrl::OnUserEnter() {
  if (m_pListener) m_pListener->OnEditEnter();
}

void CRichEditCtrl::OnUserDoubleClick(std::size_t caret) {
  OnUserSelect(caret, caret);
  if (m_pListener) m_pListener->OnEditDoubleClick();
}

void CRichEditCtrl::OnUserContextMenu(CPoint screen) {
  if (m_pListener) m_pListener->OnEditContextMenu(screen);
}

void CRichEditCtrl::OnUserEditFocus() {
  if (m_pListener) m_pListener->OnEditFocus();
}

UINT CRichEditCtrl::TrackPopupMenu(const CMenu& menu, CPoint screen) {
  CRichEditPeer* peer = EditPeer();
  return peer ? peer->TrackPopupMenu(menu, screen) : 0;
}

CPoint CRichEditCtrl::ClientToScreen(CPoint client) const {
  CRichEditPeer* peer = EditPeer();
  return peer ? peer->ClientToScreen(client) : client;
}
