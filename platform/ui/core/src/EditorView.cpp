#include "platform/ui/EditorView.h"

#include <algorithm>

#include "platform/ui/FocusWindow.h"

IMPLEMENT_DYNAMIC(CEditorView, CView)

std::unique_ptr<CEditorViewPeer> CWindowBackend::CreateEditorViewPeer(CEditorView*, CFrameWnd*) { return nullptr; }

CEditorView::~CEditorView() { AfxForgetFocusWindow(this); }

void CEditorView::indexLines() {
  m_lineStarts.assign(1, 0);
  for (std::size_t at = m_text.find('\n'); at != std::string::npos; at = m_text.find('\n', at + 1))
    m_lineStarts.push_back(at + 1);
}

void CEditorView::setModified(BOOL modified) {
  if (m_bModified == modified) return;
  m_bModified = modified;
  OnModifiedChanged();
}

void CEditorView::SetText(const std::string& text) {
  m_text = text;
  indexLines();
  m_caret = 0;
  if (m_pEditorPeer) m_pEditorPeer->ShowText(m_text);
  setModified(FALSE);
  OnTextChanged(0, m_text.size(), true);
}

void CEditorView::ReplaceRange(std::size_t start, std::size_t end, const std::string& text) {
  start = std::min(start, m_text.size());
  end = std::clamp(end, start, m_text.size());
  // With a control the edit comes back as its reports, an undo step of its own.
  if (m_pEditorPeer) {
    m_pEditorPeer->ReplaceRange(start, end, text);
    return;
  }
  OnUserDeleted(start, end - start);
  OnUserInserted(start, text);
  setModified(TRUE);
}

void CEditorView::SetSavePoint() {
  if (m_pEditorPeer) m_pEditorPeer->SetSavePoint();
  setModified(FALSE);
}

void CEditorView::SetFocusToText() {
  if (m_pEditorPeer) m_pEditorPeer->SetFocus();
  OnUserViewFocus();
}

BOOL CEditorView::CanUndo() const { return m_pEditorPeer ? m_pEditorPeer->CanUndo() : m_bModified; }

BOOL CEditorView::HasSelection() const { return m_pEditorPeer && m_pEditorPeer->HasSelection(); }

void CEditorView::SetCaret(std::size_t offset) {
  m_caret = std::min(offset, m_text.size());
  if (m_pEditorPeer) m_pEditorPeer->SetCaret(m_caret);
}

int CEditorView::GetCaretLine() const {
  return static_cast<int>(std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), m_caret) - m_lineStarts.begin());
}

std::size_t CEditorView::LineStart(int line) const {
  if (line < 1) return 0;
  if (line > LineCount()) return m_text.size();
  return m_lineStarts[static_cast<std::size_t>(line - 1)];
}

int CEditorView::LineCount() const { return static_cast<int>(m_lineStarts.size()); }

void CEditorView::SetStyles(std::vector<EditorStyle> styles) {
  m_styles = std::move(styles);
  if (m_pEditorPeer) m_pEditorPeer->SetStyles(m_styles);
}

void CEditorView::ApplyStyles(std::size_t start, const std::vector<EditorStyleRun>& runs) {
  if (m_pEditorPeer) m_pEditorPeer->ApplyStyles(start, runs);
}

void CEditorView::Restyle() {
  if (m_pEditorPeer) m_pEditorPeer->Restyle();
}

void CEditorView::SetEditorFont(const LOGFONT& font) {
  m_font = font;
  m_bFontSet = TRUE;
  if (m_pEditorPeer) m_pEditorPeer->SetFont(font);
}

void CEditorView::SetTabWidth(int characters) {
  m_nTabWidth = std::max(characters, 1);
  if (m_pEditorPeer) m_pEditorPeer->SetTabWidth(m_nTabWidth);
}

void CEditorView::SetWrap(bool wrap) {
  m_bWrap = wrap;
  if (m_pEditorPeer) m_pEditorPeer->SetWrap(wrap);
}

void CEditorView::SetReadOnly(bool readOnly) {
  m_bReadOnly = readOnly;
  if (m_pEditorPeer) m_pEditorPeer->SetReadOnly(readOnly);
}

void CEditorView::EditCommand(UINT command) {
  if (m_pEditorPeer) m_pEditorPeer->Edit(command);
}

void CEditorView::Print(int marginTwips) {
  if (m_pEditorPeer) m_pEditorPeer->Print(marginTwips);
}

void CEditorView::OnUserInserted(std::size_t at, const std::string& text) {
  at = std::min(at, m_text.size());
  m_text.insert(at, text);
  indexLines();
  m_caret = at + text.size();
  OnTextChanged(at, at + text.size(), false);
}

void CEditorView::OnUserDeleted(std::size_t at, std::size_t length) {
  if (length == 0 || at >= m_text.size()) return;
  m_text.erase(at, length);
  indexLines();
  m_caret = at;
  OnTextChanged(at, at, false);
}

void CEditorView::OnUserSavePoint(BOOL modified) { setModified(modified); }

void CEditorView::OnUserCaret(std::size_t offset) { m_caret = std::min(offset, m_text.size()); }

void CEditorView::OnUserViewFocus() {
  AfxSetFocusWindow(this);
  OnViewFocus();
}

void CEditorView::OnInitialUpdate() {
  if (!m_pEditorPeer)
    if (CWindowBackend* backend = AfxGetWindowBackend())
      if (CFrameWnd* frame = GetParentFrame()) m_pEditorPeer = backend->CreateEditorViewPeer(this, frame);
  if (m_pEditorPeer) {
    m_pEditorPeer->SetStyles(m_styles);
    if (m_bFontSet) m_pEditorPeer->SetFont(m_font);
    m_pEditorPeer->SetTabWidth(m_nTabWidth);
    m_pEditorPeer->SetWrap(m_bWrap);
    m_pEditorPeer->ShowText(m_text);
    m_pEditorPeer->SetReadOnly(m_bReadOnly);
  }
  CView::OnInitialUpdate();
}
