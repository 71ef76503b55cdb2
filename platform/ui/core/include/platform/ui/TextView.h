// A view that is a multi-line text control, read-only for the user: plain text with a
// caret, a modified flag, a font and two colours. The object holds the text; its native
// control, made by the window back end once the view's frame has a window, only shows
// it. Line breaks are kept as LF: CR LF and a lone CR become LF when text comes in.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/ui/DocView.h"

// What a back end does for a text view's control.
class CTextViewPeer {
 public:
  virtual ~CTextViewPeer() = default;
  // The whole text anew, the caret at the byte offset given.
  virtual void ShowText(const std::string& text, std::size_t caret) = 0;
  // Text added at the end.
  virtual void AppendText(const std::string& text) = 0;
  virtual void SetFont(const LOGFONT& font) = 0;
  virtual void SetColors(COLORREF text, COLORREF back) = 0;
};

class CTextView : public CView {
  DECLARE_DYNAMIC(CTextView)
 public:
  ~CTextView() override;

  // The text, LF line ends.
  const std::string& GetText() const { return m_text; }
  std::size_t GetCaret() const { return m_caret; }
  BOOL IsModified() const { return m_bModified; }
  void SetModified(BOOL modified) { m_bModified = modified; }

  // Inserts the text at the caret and leaves the caret after it.
  void InsertAtCaret(const CString& text);
  void MoveCaretToEnd() { m_caret = m_text.size(); }
  void ClearText();

  void SetFont(const LOGFONT& font);
  void SetColors(COLORREF text, COLORREF back);
  const LOGFONT& GetFont() const { return m_font; }
  COLORREF GetTextColor() const { return m_textColor; }
  COLORREF GetBackColor() const { return m_backColor; }

  // Makes the native control inside the frame's window (when there is a back end and
  // the frame has a window), then the framework's first update.
  void OnInitialUpdate() override;

 private:
  std::unique_ptr<CTextViewPeer> m_pTextPeer;
  std::string m_text;
  std::size_t m_caret = 0;
  BOOL m_bModified = FALSE;
  LOGFONT m_font;
  COLORREF m_textColor = 0;
  COLORREF m_backColor = 0xFFFFFF;
};

// Line breaks of a text as the view keeps them: CR LF and lone CR become LF.
std::string NormalizeLineBreaks(const std::string& text);
