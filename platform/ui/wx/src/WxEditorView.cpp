// The control of an editor view: the styled text control filling the child frame's client
// area, with the container lexer, so that the control asks the view for the styles of
// the lines it is about to show and of the lines an edit touched. Its undo keeps every
// step; its save point is the view's modified state. Find and replace go through the
// toolkit's find dialog; printing through its printout of the control's pages.
#include <wx/fdrepdlg.h>
#include <wx/print.h>
#include <wx/sizer.h>
#include <wx/stc/stc.h>

#include <memory>

#include "WxBoundary.h"
#include "WxDrawing.h"
#include "platform/ui/EditorView.h"
#include "platform/ui/TextView.h"

namespace {

// One page after another of the control's text.
class CEditorPrintout : public wxPrintout {
 public:
  CEditorPrintout(wxStyledTextCtrl* control, int marginTwips)
      : wxPrintout("OSTRA"), m_pControl(control), m_nMargin(marginTwips) {}
  // Relies on the page starts that GetPageInfo has collected; before that call there are no pages.
  bool HasPage(int page) override { return page <= static_cast<int>(m_pageStarts.size()); }
  void GetPageInfo(int* minPage, int* maxPage, int* from, int* to) override {
    // The pages are counted here because the count depends on the device, whose resolution and
    // page size set how much text fits. Without a device the list stays empty and the last page is
    // 0.
    paginate();
    *minPage = *from = 1;
    *maxPage = *to = static_cast<int>(m_pageStarts.size());
  }
  bool OnPrintPage(int page) override {
    wxDC* dc = GetDC();
    if (!dc || page < 1 || page > static_cast<int>(m_pageStarts.size())) return false;
    // The range runs from the page's first position to the end of the text; the control itself
    // stops where the print area is full.
    m_pControl->FormatRange(true, m_pageStarts[static_cast<std::size_t>(page - 1)], m_pControl->GetLength(), dc, dc,
                            printArea(*dc), pageArea(*dc));
    return true;
  }

 private:
  wxRect pageArea(wxDC& dc) const { return wxRect(wxPoint(0, 0), dc.GetSize()); }
  // The same margin goes off all four sides, worked out from the horizontal resolution: 720 twips
  // at 600 pixels an inch are 600 * 720 / 1440 = 300 pixels.
  wxRect printArea(wxDC& dc) const {
    // Twips to the device's pixels: 1440 a inch.
    const int margin = dc.GetPPI().x * m_nMargin / 1440;
    wxRect area = pageArea(dc);
    area.Deflate(margin);
    return area;
  }
  void paginate() {
    m_pageStarts.clear();
    wxDC* dc = GetDC();
    if (!dc) return;
    // The second condition gives an empty text one page, so that there is still something to
    // print.
    for (int at = 0; at < m_pControl->GetLength() || m_pageStarts.empty();) {
      m_pageStarts.push_back(at);
      // With false the control only measures: it draws nothing and returns the position where the
      // next page begins.
      const int next = m_pControl->FormatRange(false, at, m_pControl->GetLength(), dc, dc, printArea(*dc), pageArea(*dc));
      // Without progress, as when the print area is too small for a line, the loop would add the
      // same page for ever.
      if (next <= at) break;
      at = next;
    }
  }

  wxStyledTextCtrl* m_pControl;
  int m_nMargin;
  std::vector<int> m_pageStarts;
};

// Passes the view's calls to the styled text control and the control's events to the view.
// Positions on both sides are byte offsets into UTF-8 text. The control belongs to its parent
// window and may go first, so m_pControl becomes null in OnDestroyed and the view's calls test it.
class CWxEditorPeer : public CEditorViewPeer, public CNativeWindowHolder {
 public:
  CWxEditorPeer(CEditorView* view, wxWindow* parent) : m_pView(view), m_pControl(new wxStyledTextCtrl(parent)) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pControl, 1, wxEXPAND);
    parent->SetSizer(sizer);
    parent->Layout();
    m_pControl->SetCodePage(wxSTC_CP_UTF8);
    m_pControl->SetLexer(wxSTC_LEX_CONTAINER);
    m_pControl->SetMarginWidth(1, 0);
    // The control's own pop-up menu is off, so that the context menu event leads to the view's
    // menu instead.
    m_pControl->UsePopUp(wxSTC_POPUP_NEVER);
    // Restricts the modified event to text going in or out; otherwise styling the text would raise
    // it too.
    m_pControl->SetModEventMask(wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT);
    bind();
  }
  ~CWxEditorPeer() override {
    if (m_pControl) m_pControl->Unbind(wxEVT_DESTROY, &CWxEditorPeer::OnDestroyed, this);
    if (m_pFind) m_pFind->Destroy();
  }

  wxWindow* NativeWindow() const override { return m_pControl; }

  // Puts in a whole new text as the unmodified starting state. Read-only is lifted for the moment
  // because the control refuses changes under it, the program's own as well. The undo buffer is
  // emptied after the text is in, or Undo would bring back the text before. Quiet keeps the view
  // from hearing its own text as typing.
  void ShowText(const std::string& text) override {
    if (!m_pControl) return;
    Quiet quiet(m_bProgramText);
    const bool readOnly = m_pControl->GetReadOnly();
    m_pControl->SetReadOnly(false);
    m_pControl->ClearAll();
    m_pControl->AppendTextRaw(text.data(), static_cast<int>(text.size()));
    m_pControl->SetReadOnly(readOnly);
    m_pControl->EmptyUndoBuffer();
    m_pControl->SetSavePoint();
    m_pControl->GotoPos(0);
  }
  // Unlike ShowText this does not set m_bProgramText: the view is told of the change as of a
  // user's edit, and the user can undo it.
  void ReplaceRange(std::size_t start, std::size_t end, const std::string& text) override {
    if (!m_pControl) return;
    m_pControl->SetTargetStart(static_cast<int>(start));
    m_pControl->SetTargetEnd(static_cast<int>(end));
    m_pControl->ReplaceTargetRaw(text.data(), static_cast<int>(text.size()));
  }
  // The styles are kept because SetFont has to lay them on again after resetting all looks.
  void SetStyles(const std::vector<EditorStyle>& styles) override {
    m_styles = styles;
    applyStyleLooks();
  }
  // The runs lie end to end: from 10, runs of 3 and 5 bytes style 10 to 12 and 13 to 17. Each
  // SetStyling call moves the control's styling position on by its length.
  void ApplyStyles(std::size_t start, const std::vector<EditorStyleRun>& runs) override {
    if (!m_pControl) return;
    m_pControl->StartStyling(static_cast<int>(start));
    for (const EditorStyleRun& run : runs) m_pControl->SetStyling(static_cast<int>(run.length), run.style);
  }
  void Restyle() override {
    if (!m_pControl) return;
    m_pControl->ClearDocumentStyle();
    // With the container lexer this raises the style-needed event up to the end of the text, so
    // the view is asked for all styles anew.
    m_pControl->Colourise(0, -1);
  }
  void SetFont(const LOGFONT& font) override {
    m_font = font;
    m_bFontSet = true;
    applyStyleLooks();
  }
  void SetTabWidth(int characters) override {
    if (m_pControl) m_pControl->SetTabWidth(characters);
  }
  void SetWrap(bool wrap) override {
    if (m_pControl) m_pControl->SetWrapMode(wrap ? wxSTC_WRAP_WORD : wxSTC_WRAP_NONE);
  }
  void SetReadOnly(bool readOnly) override {
    if (m_pControl) m_pControl->SetReadOnly(readOnly);
  }
  void SetSavePoint() override {
    if (m_pControl) m_pControl->SetSavePoint();
  }
  bool CanUndo() const override { return m_pControl && m_pControl->CanUndo(); }
  bool CanRedo() const override { return m_pControl && m_pControl->CanRedo(); }
  bool HasSelection() const override { return m_pControl && m_pControl->GetSelectionStart() != m_pControl->GetSelectionEnd(); }
  void Edit(UINT command) override {
    if (!m_pControl) return;
    switch (command) {
      case ID_EDIT_UNDO_COMMAND: m_pControl->Undo(); break;
      case ID_EDIT_REDO_COMMAND: m_pControl->Redo(); break;
      case ID_EDIT_CUT: m_pControl->Cut(); break;
      case ID_EDIT_COPY: m_pControl->Copy(); break;
      case ID_EDIT_PASTE: m_pControl->Paste(); break;
      case ID_EDIT_CLEAR: m_pControl->Clear(); break;
      case ID_EDIT_SELECT_ALL: m_pControl->SelectAll(); break;
      case ID_EDIT_FIND_COMMAND: openFind(false); break;
      case ID_EDIT_REPLACE_COMMAND: openFind(true); break;
      case ID_EDIT_REPEAT_COMMAND: findNext(); break;
      default: break;
    }
  }
  void SetCaret(std::size_t offset) override {
    if (!m_pControl) return;
    // GotoPos also drops the selection and scrolls the caret into sight.
    m_pControl->GotoPos(static_cast<int>(offset));
    m_pControl->SetFocus();
  }
  void SetFocus() override {
    if (m_pControl) m_pControl->SetFocus();
  }
  void Print(int marginTwips) override {
    if (!m_pControl) return;
    wxPrinter printer;
    CEditorPrintout printout(m_pControl, marginTwips);
    printer.Print(m_pControl, &printout, true);
  }

 private:
  // Holds the flag true for a scope, whichever way it is left. It ends at false, not at the
  // earlier value, so two of them must not be nested on one flag.
  struct Quiet {
    explicit Quiet(bool& flag) : m_flag(flag) { m_flag = true; }
    ~Quiet() { m_flag = false; }
    bool& m_flag;
  };

  void applyStyleLooks() {
    if (!m_pControl) return;
    if (m_bFontSet) m_pControl->StyleSetFont(wxSTC_STYLE_DEFAULT, FontOf(m_font));
    // Copies the default style over every other style. It therefore comes after the default font
    // is set and before the single styles get their colours, which it would wipe out.
    m_pControl->StyleClearAll();
    for (const EditorStyle& style : m_styles) {
      if (m_bFontSet) m_pControl->StyleSetFont(style.number, FontOf(m_font));
      m_pControl->StyleSetForeground(style.number, ColourOf(style.color));
    }
  }

  void bind() {
    m_pControl->Bind(wxEVT_DESTROY, &CWxEditorPeer::OnDestroyed, this);
    m_pControl->Bind(wxEVT_STC_MODIFIED, [this](wxStyledTextEvent& e) {
      e.Skip();
      if (m_bProgramText) return;
      const std::size_t at = static_cast<std::size_t>(e.GetPosition());
      if (e.GetModificationType() & wxSTC_MOD_INSERTTEXT) {
        // The event comes after the change, so the new text can be read back from the control. The
        // raw form keeps the bytes, in step with the byte offset in at.
        const wxCharBuffer inserted = m_pControl->GetTextRangeRaw(e.GetPosition(), e.GetPosition() + e.GetLength());
        const std::string text(inserted.data(), inserted.length());
        SafeCall([&] { m_pView->OnUserInserted(at, text); });
      } else if (e.GetModificationType() & wxSTC_MOD_DELETETEXT) {
        // The deleted text is already gone from the control; the view gets the place and the
        // length in bytes.
        SafeCall([&] { m_pView->OnUserDeleted(at, static_cast<std::size_t>(e.GetLength())); });
      }
    });
    m_pControl->Bind(wxEVT_STC_STYLENEEDED, [this](wxStyledTextEvent& e) {
      // Styling starts again at the beginning of the line where it had stopped and goes to the end
      // of the line asked for, so the view gets no line cut at its start. If styling ended at 25
      // in a line that starts at 20, from is 20.
      const int from = m_pControl->PositionFromLine(m_pControl->LineFromPosition(m_pControl->GetEndStyled()));
      const int to = m_pControl->GetLineEndPosition(m_pControl->LineFromPosition(e.GetPosition()));
      SafeCall([&] { m_pView->OnStyleNeeded(static_cast<std::size_t>(from), static_cast<std::size_t>(to)); });
    });
    // Leaving the save point means modified, reaching it again, by undo for instance, means
    // unmodified. These two handlers do not look at m_bProgramText.
    m_pControl->Bind(wxEVT_STC_SAVEPOINTLEFT, [this](wxStyledTextEvent&) { SafeCall([this] { m_pView->OnUserSavePoint(TRUE); }); });
    m_pControl->Bind(wxEVT_STC_SAVEPOINTREACHED, [this](wxStyledTextEvent&) { SafeCall([this] { m_pView->OnUserSavePoint(FALSE); }); });
    // The control sends this after changes of text, styling or selection, so the view may hear the
    // same caret position several times.
    m_pControl->Bind(wxEVT_STC_UPDATEUI, [this](wxStyledTextEvent& e) {
      e.Skip();
      SafeCall([this] { m_pView->OnUserCaret(static_cast<std::size_t>(m_pControl->GetCurrentPos())); });
    });
    m_pControl->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
      e.Skip();
      SafeCall([this] { m_pView->OnUserViewFocus(); });
    });
    m_pControl->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) {
      SafeCall([this] { m_pView->OnContextMenu(m_pView, CPoint(-1, -1)); });
    });
  }

  // At most one find dialog exists: an open one is destroyed, which also serves a change from Find
  // to Replace. The dialog writes into m_findData, which outlives it, so the repeat command can
  // search on after it is closed.
  void openFind(bool replace) {
    if (m_pFind) m_pFind->Destroy();
    m_findData.SetFindString(m_pControl->GetSelectedText());
    m_pFind = new wxFindReplaceDialog(m_pControl, &m_findData, replace ? "Replace" : "Find", replace ? wxFR_REPLACEDIALOG : 0);
    m_pFind->Bind(wxEVT_FIND, &CWxEditorPeer::OnFind, this);
    m_pFind->Bind(wxEVT_FIND_NEXT, &CWxEditorPeer::OnFind, this);
    m_pFind->Bind(wxEVT_FIND_REPLACE, &CWxEditorPeer::OnFind, this);
    m_pFind->Bind(wxEVT_FIND_REPLACE_ALL, &CWxEditorPeer::OnFind, this);
    m_pFind->Bind(wxEVT_FIND_CLOSE, [this](wxFindDialogEvent&) {
      m_pFind->Destroy();
      // Cleared so that neither the destructor nor the next openFind destroys the dialog a second
      // time.
      m_pFind = nullptr;
    });
    m_pFind->Show();
  }

  int searchFlags() const {
    const int flags = m_findData.GetFlags();
    return (flags & wxFR_MATCHCASE ? wxSTC_FIND_MATCHCASE : 0) | (flags & wxFR_WHOLEWORD ? wxSTC_FIND_WHOLEWORD : 0);
  }

  // Searches on from the selection without wrapping round. With 10 to 13 selected, a downward
  // search starts at 13 and an upward one runs from 10 back to 0, so the present hit is not found
  // again. A hit becomes the selection, which is what Replace then works on.
  bool findNext() {
    if (!m_pControl || m_findData.GetFindString().empty()) return false;
    const bool down = m_findData.GetFlags() & wxFR_DOWN;
    const int from = down ? m_pControl->GetSelectionEnd() : m_pControl->GetSelectionStart();
    const int to = down ? m_pControl->GetLength() : 0;
    int end = 0;
    const int found = m_pControl->FindText(from, to, m_findData.GetFindString(), searchFlags(), &end);
    if (found < 0) return false;
    m_pControl->SetSelection(found, end);
    m_pControl->EnsureCaretVisible();
    return true;
  }

  void OnFind(wxFindDialogEvent& e) {
    const wxEventType type = e.GetEventType();
    if (type == wxEVT_FIND_REPLACE_ALL) {
      // All replacements form one undo step. The search starts at the top and is forced downward;
      // after each replacement the caret stands behind the new text, so replacing "a" by "aa"
      // still comes to an end.
      m_pControl->BeginUndoAction();
      m_pControl->SetSelection(0, 0);
      m_findData.SetFlags(m_findData.GetFlags() | wxFR_DOWN);
      while (findNext()) m_pControl->ReplaceSelection(m_findData.GetReplaceString());
      m_pControl->EndUndoAction();
      return;
    }
    // Replaces only when the selection is the search text itself; otherwise the button just
    // searches for the next hit.
    if (type == wxEVT_FIND_REPLACE && m_pControl->GetSelectedText() == m_findData.GetFindString())
      m_pControl->ReplaceSelection(m_findData.GetReplaceString());
    findNext();
  }

  void OnDestroyed(wxWindowDestroyEvent& e) {
    e.Skip();
    // Destroy events also come up from child windows, so the source is compared before the pointer
    // is dropped.
    if (e.GetEventObject() == m_pControl) m_pControl = nullptr;
  }

  CEditorView* m_pView;
  wxStyledTextCtrl* m_pControl;
  std::vector<EditorStyle> m_styles;
  LOGFONT m_font;
  bool m_bFontSet = false;
  bool m_bProgramText = false;
  wxFindReplaceData m_findData{wxFR_DOWN};
  wxFindReplaceDialog* m_pFind = nullptr;
};

}  // namespace

std::unique_ptr<CEditorViewPeer> CreateToolkitEditorViewPeer(CEditorView* view, wxWindow* parent) {
  return std::make_unique<CWxEditorPeer>(view, parent);
}
