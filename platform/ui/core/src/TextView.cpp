/*
 * Holds a view's text, caret and appearance, and passes changes to a text peer when there is one.
 * The model works without a peer, and OnInitialUpdate replays the stored state into a peer made
 * later. Text enters through InsertAtCaret or OnUserEdit, and both reduce line breaks to a single
 * newline character.
 */
#include "platform/ui/TextView.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CTextView, CView)

std::string NormalizeLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
      continue;
    }
    out += '\n';
    // The newline of a CR LF pair is skipped, so "a\r\nb" becomes "a\nb", while a lone CR still
    // gives one newline.
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return out;
}

CTextView::~CTextView() = default;

void CTextView::InsertAtCaret(const CString& text) {
  std::string added = NormalizeLineBreaks(text.str());
  if (added.empty()) return;
  // This must be read before the insertion, which changes both the caret and the size. At the end
  // the peer needs just the added piece; elsewhere it gets the whole text again.
  bool atEnd = m_caret == m_text.size();
  m_text.insert(m_caret, added);
  m_caret += added.size();
  if (!m_pTextPeer) return;
  if (atEnd)
    m_pTextPeer->AppendText(added);
  else
    m_pTextPeer->ShowText(m_text, m_caret);
}

void CTextView::ClearText() {
  m_text.clear();
  m_caret = 0;
  if (m_pTextPeer) m_pTextPeer->ShowText(m_text, m_caret);
}

void CTextView::SetReadOnly(BOOL readOnly) {
  m_bReadOnly = readOnly;
  if (m_pTextPeer) m_pTextPeer->SetReadOnly(readOnly != FALSE);
}

void CTextView::OnUserEdit(const std::string& text, std::size_t caret) {
  m_text = NormalizeLineBreaks(text);
  // Normalizing can shorten the text, so a caret counted in the raw text may lie past the end. It
  // is limited to the size, not moved back for each removed character.
  m_caret = std::min(caret, m_text.size());
  m_bModified = TRUE;
}

BOOL CTextView::HasSelection() const { return m_pTextPeer && m_pTextPeer->HasSelection(); }

void CTextView::EditCommand(UINT command) {
  if (m_pTextPeer) m_pTextPeer->Edit(command);
}

UINT CTextView::TrackPopupMenu(const CMenu& menu) { return m_pTextPeer ? m_pTextPeer->TrackPopupMenu(menu) : 0; }

void CTextView::SetFont(const LOGFONT& font) {
  m_font = font;
  if (m_pTextPeer) m_pTextPeer->SetFont(font);
}

void CTextView::SetColors(COLORREF text, COLORREF back) {
  m_textColor = text;
  m_backColor = back;
  if (m_pTextPeer) m_pTextPeer->SetColors(text, back);
}

void CTextView::OnInitialUpdate() {
  CWindowBackend* backend = AfxGetWindowBackend();
  CFrameWnd* frame = GetParentFrame();
  // A peer is made once, and only when the parent frame has its own, so a repeated initial update
  // keeps the existing one.
  if (!m_pTextPeer && backend && frame && frame->GetPeer()) {
    m_pTextPeer = backend->CreateTextViewPeer(this, frame);
    if (m_pTextPeer) {
      m_pTextPeer->SetFont(m_font);
      m_pTextPeer->SetColors(m_textColor, m_backColor);
      m_pTextPeer->SetReadOnly(m_bReadOnly != FALSE);
      m_pTextPeer->ShowText(m_text, m_caret);
    }
  }
  CView::OnInitialUpdate();
}
