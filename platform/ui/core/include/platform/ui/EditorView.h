// A view that edits text: the text (UTF-8), the caret and selection, the modified state
// that follows the control's save point, the font, tab width and wrapping, and styles given
// by ranges (the program's own colouring). The object keeps a copy of the text that its
// control's reports keep current, so that the program reads, colours and saves it
// without the toolkit; the control does the editing the user does, its undo and redo,
// find and replace, and printing. Without a control the program's own edits change the
// copy, which is how the headless tests edit.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/DocView.h"

// A style of the view's text: its colour (the font is the view's).
struct EditorStyle {
  int number = 0;
  COLORREF color = 0;
};

struct EditorStyleRun {
  std::size_t start = 0;
  std::size_t length = 0;
  int style = 0;
};

// What a back end does for the view's control.
class CEditorViewPeer {
 public:
  virtual ~CEditorViewPeer() = default;
  // The whole text anew: no undo step, at the save point, the caret at the start.
  virtual void ShowText(const std::string& text) = 0;
  virtual void ReplaceRange(std::size_t start, std::size_t end, const std::string& text) = 0;
  // The colours of the styles; every style draws in the view's font.
  virtual void SetStyles(const std::vector<EditorStyle>& styles) = 0;
  // Styles from start on, run after run (asked for through the view's OnStyleNeeded).
  virtual void ApplyStyles(std::size_t start, const std::vector<EditorStyleRun>& runs) = 0;
  // Every style goes: the control asks for the text's styles anew as it shows it.
  virtual void Restyle() = 0;
  virtual void SetFont(const LOGFONT& font) = 0;
  virtual void SetTabWidth(int characters) = 0;
  virtual void SetWrap(bool wrap) = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  virtual void SetSavePoint() = 0;
  virtual bool CanUndo() const = 0;
  virtual bool CanRedo() const = 0;
  // Undo, redo, cut, copy, paste, delete, select all, find, find next, replace.
  virtual void Edit(UINT command) = 0;
  virtual bool HasSelection() const = 0;
  virtual void SetCaret(std::size_t offset) = 0;
  virtual void SetFocus() = 0;
  // Prints the text through the toolkit's printing with the margins (twips).
  virtual void Print(int marginTwips) = 0;
};

// The edit commands of the control.
constexpr UINT ID_EDIT_UNDO_COMMAND = 57643;
constexpr UINT ID_EDIT_REDO_COMMAND = 57644;
constexpr UINT ID_EDIT_FIND_COMMAND = 57636;
constexpr UINT ID_EDIT_REPEAT_COMMAND = 57640;
constexpr UINT ID_EDIT_REPLACE_COMMAND = 57641;

class CEditorView : public CView {
  DECLARE_DYNAMIC(CEditorView)
 public:
  ~CEditorView() override;

  const std::string& GetText() const { return m_text; }
  // The whole text anew (a load): no undo step, not modified.
  void SetText(const std::string& text);
  // An edit by the program, or a test's edit without a control.
  void ReplaceRange(std::size_t start, std::size_t end, const std::string& text);
  BOOL IsModified() const { return m_bModified; }
  // The text as it stands is the saved one.
  void SetSavePoint();
  // Modified without an edit (a new document, which closing must ask about); an undo to
  // the save point clears it again.
  void MarkModified() { setModified(TRUE); }
  void SetFocusToText();
  BOOL CanUndo() const;
  BOOL HasSelection() const;

  std::size_t GetCaret() const { return m_caret; }
  void SetCaret(std::size_t offset);
  // Lines count from 1.
  int GetCaretLine() const;
  std::size_t LineStart(int line) const;
  int LineCount() const;

  void SetStyles(std::vector<EditorStyle> styles);
  void ApplyStyles(std::size_t start, const std::vector<EditorStyleRun>& runs);
  void Restyle();
  // The control asks for the styles of the range (whole lines; the end excluded).
  virtual void OnStyleNeeded(std::size_t, std::size_t) {}
  void SetEditorFont(const LOGFONT& font);
  void SetTabWidth(int characters);
  void SetWrap(bool wrap);
  BOOL IsWrapped() const { return m_bWrap; }
  void SetReadOnly(bool readOnly);
  BOOL IsReadOnly() const { return m_bReadOnly; }
  void EditCommand(UINT command);
  void Print(int marginTwips);

  // The control's reports.
  void OnUserInserted(std::size_t at, const std::string& text);
  void OnUserDeleted(std::size_t at, std::size_t length);
  void OnUserSavePoint(BOOL modified);
  void OnUserCaret(std::size_t offset);
  void OnUserViewFocus();

  void OnInitialUpdate() override;
  CEditorViewPeer* EditorPeer() const { return m_pEditorPeer.get(); }

 protected:
  BOOL WantsCanvas() const override { return FALSE; }
  // Told after the text changed by the user or the program: the range the change now
  // covers (its start and the end of what was inserted); a load reports the whole text.
  virtual void OnTextChanged(std::size_t, std::size_t, bool /*whole*/) {}
  // Told after the modified state changed.
  virtual void OnModifiedChanged() {}
  virtual void OnViewFocus() {}

 private:
  void indexLines();
  void setModified(BOOL modified);

  std::unique_ptr<CEditorViewPeer> m_pEditorPeer;
  std::string m_text;
  std::vector<std::size_t> m_lineStarts{0};
  std::size_t m_caret = 0;
  BOOL m_bModified = FALSE;
  BOOL m_bWrap = FALSE;
  BOOL m_bReadOnly = FALSE;
  int m_nTabWidth = 4;
  LOGFONT m_font;
  BOOL m_bFontSet = FALSE;
  std::vector<EditorStyle> m_styles;
};
