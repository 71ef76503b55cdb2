// A view that is a multi-line text control: plain text with a caret, a modified flag, a
// font and two colours, read-only for the user unless the view says otherwise. The
// object holds the text; its native control, made by the window back end once the
// view's frame has a window, shows it and reports what the user typed. Line breaks are
// kept as LF: CR LF and a lone CR become LF when text comes in.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/ui/DocView.h"
#include "platform/ui/Menu.h"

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
  virtual void SetReadOnly(bool readOnly) = 0;
  // The user's selection holds text.
  virtual bool HasSelection() const = 0;
  // One of the standard edit commands (ID_EDIT_CUT ...) on the control; what it changes
  // comes back as the user's edit.
  virtual void Edit(UINT command) = 0;
  // Shows the menu at the control's top-left corner: the command chosen, 0 for none.
  virtual UINT TrackPopupMenu(const CMenu& menu) = 0;
};

// The standard edit commands.
constexpr UINT ID_EDIT_CLEAR = 57632;
constexpr UINT ID_EDIT_COPY = 57634;
constexpr UINT ID_EDIT_CUT = 57635;
constexpr UINT ID_EDIT_PASTE = 57637;
constexpr UINT ID_EDIT_SELECT_ALL = 57642;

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

  // Whether the user may change the text (the program always may).
  void SetReadOnly(BOOL readOnly);
  BOOL IsReadOnly() const { return m_bReadOnly; }
  // The control's report of the user's change: the whole text and the caret (a byte
  // offset) as they now stand. The text counts as modified.
  void OnUserEdit(const std::string& text, std::size_t caret);

  // The selection holds text (never without a control).
  BOOL HasSelection() const;
  // The standard edit command on the control; nothing without one.
  void EditCommand(UINT command);
  // The menu at the view's top-left corner: the command chosen, 0 for none (always
  // without a control).
  UINT TrackPopupMenu(const CMenu& menu);

  void SetFont(const LOGFONT& font);
  void SetColors(COLORREF text, COLORREF back);
  const LOGFONT& GetFont() const { return m_font; }
  COLORREF GetTextColor() const { return m_textColor; }
  COLORREF GetBackColor() const { return m_backColor; }

  // Makes the native control inside the frame's window (when there is a back end and
  // the frame has a window), then the framework's first update.
  void OnInitialUpdate() override;

 protected:
  BOOL WantsCanvas() const override { return FALSE; }

 private:
  std::unique_ptr<CTextViewPeer> m_pTextPeer;
  std::string m_text;
  std::size_t m_caret = 0;
  BOOL m_bModified = FALSE;
  BOOL m_bReadOnly = TRUE;
  LOGFONT m_font;
  COLORREF m_textColor = 0;
  COLORREF m_backColor = 0xFFFFFF;
};

// Line breaks of a text as the view keeps them: CR LF and lone CR become LF.
std::string NormalizeLineBreaks(const std::string& text);
