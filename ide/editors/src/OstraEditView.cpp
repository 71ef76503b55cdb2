/*
 * Shows a document's text with colours, and carries out the edit and print commands. When a view
 * starts, it loads its keywords and settings; after that, each request for styles runs ColourText
 * over the range asked for and hands the runs to the editor control. Changes of the modified state
 * go back to the document, which redraws its caption. The last view to go takes its document with
 * it.
 */
#include "editors/OstraEditView.h"

#include "editors/EditorHost.h"
#include "ostra/ToolSettings.h"
#include "platform/Path.h"
#include "platform/ui/TextView.h"

using namespace ostra::editors;

IMPLEMENT_DYNAMIC(COstraEditView, CEditorView)
IMPLEMENT_DYNCREATE(COstraCView, COstraEditView)
IMPLEMENT_DYNCREATE(COstraHView, COstraCView)
IMPLEMENT_DYNCREATE(COstraAsmView, COstraEditView)
IMPLEMENT_DYNCREATE(COstraTextView, COstraEditView)

BEGIN_MESSAGE_MAP(COstraEditView, CEditorView)
  ON_COMMAND_RANGE(ID_EDIT_CLEAR, ID_EDIT_REDO_COMMAND, OnEditCommand)
  ON_UPDATE_COMMAND_UI_RANGE(ID_EDIT_CLEAR, ID_EDIT_REDO_COMMAND, OnUpdateEditCommand)
  ON_COMMAND(57607, OnFilePrint)
END_MESSAGE_MAP()

namespace {

// The styles: plain text black, keywords blue, comments green (as COLORREF, 0x00BBGGRR).
constexpr COLORREF kKeywordColour = 0xFF0000;
constexpr COLORREF kCommentColour = 0x008000;
// A twip is 1/1440 inch, so the margin is half an inch.
constexpr int kPrintMarginTwips = 720;

}  // namespace

COstraEditView::~COstraEditView() {
  // The document goes with its last view.
  if (COstraDocument* doc = GetDocument()) {
    // The view has to leave the list first; otherwise it would find itself there and the document
    // would never be deleted.
    doc->RemoveView(this);
    POSITION pos = doc->GetFirstViewPosition();
    if (!pos) DeleteOstraDocument(doc);
  }
}

void COstraEditView::readSettings() {
  CEditorHost* host = GetEditorHost();
  if (!host) return;
  const ostra::OstraSettings& settings = host->Settings();
  // Colouring needs both the view's rules and the setting, which is off when it is not stored.
  m_bColourOn = Rules() && settings.GetProfileInt(ostra::profile::kSettings, "Color Construction", 0) != 0;
  SetWrap(settings.GetProfileInt(ostra::profile::kSettings, "Word Wrap", 0) != 0);
  LOGFONT font;
  int points = 0;
  host->EditorFont(font, points);
  SetEditorFont(font);
  SetTabWidth(4);
  const COLORREF black = 0;
  // The style numbers are those of TextStyle, as OnStyleNeeded casts them. With colouring off the
  // runs are still computed, but all three styles are black.
  SetStyles({{0, black}, {1, m_bColourOn ? kKeywordColour : black}, {2, m_bColourOn ? kCommentColour : black}});
}

void COstraEditView::loadKeywords() {
  CEditorHost* host = GetEditorHost();
  if (!KeywordSection() || !host) return;
  const std::string path = platform::joinPath(host->ProgramFolder(), "keyword.def");
  const std::optional<std::string> text = ReadKeywordSection(path, KeywordSection());
  // An unreadable file is reported and leaves an empty keyword list; comments are still coloured,
  // since they need only the rules.
  if (!text) host->Report(path + " : not found; sources are shown without their keywords coloured");
  m_keywords = KeywordList(text.value_or(""), MatchCase());
}

void COstraEditView::OnInitialUpdate() {
  // Keywords and settings come before the base class's update, so that styling from then on finds
  // them ready.
  loadKeywords();
  readSettings();
  CEditorView::OnInitialUpdate();
}

void COstraEditView::LoadText(const std::string& text) {
  SetText(text);
  Restyle();
}

void COstraEditView::JumpToLine(int line) {
  SetCaret(LineStart(line));
  if (CEditorViewPeer* peer = EditorPeer()) peer->SetFocus();
}

void COstraEditView::ApplyEditorSettings() {
  readSettings();
  Restyle();
}

// ColourText sees only this slice, so start should not lie inside a comment or word: styling "a //
// if" from offset 5 would take "if" for a keyword. The runs count from the slice's beginning, and
// ApplyStyles receives start to place them.
void COstraEditView::OnStyleNeeded(std::size_t start, std::size_t end) {
  const std::string& text = GetText();
  end = std::min(end, text.size());
  if (end <= start) return;
  std::vector<EditorStyleRun> runs;
  if (!Rules()) {
    runs.push_back({0, end - start, 0});
  } else {
    for (const StyleRun& run : ColourText(std::string_view(text).substr(start, end - start), *Rules(), m_keywords))
      runs.push_back({run.start, run.length, static_cast<int>(run.style)});
  }
  ApplyStyles(start, runs);
}

void COstraEditView::OnModifiedChanged() {
  if (COstraDocument* doc = GetDocument()) doc->UpdateCaption();
}

void COstraEditView::OnEditCommand(UINT id) { EditCommand(id); }

void COstraEditView::OnUpdateEditCommand(CCmdUI* pCmdUI) {
  CEditorViewPeer* peer = EditorPeer();
  switch (pCmdUI->m_nID) {
    case ID_EDIT_UNDO_COMMAND: pCmdUI->Enable(peer && peer->CanUndo()); break;
    case ID_EDIT_REDO_COMMAND: pCmdUI->Enable(peer && peer->CanRedo()); break;
    // Cut and Clear change the text and so need a writable view as well as a selection; Copy works
    // in a read-only view too.
    case ID_EDIT_CUT:
    case ID_EDIT_CLEAR: pCmdUI->Enable(!IsReadOnly() && HasSelection()); break;
    case ID_EDIT_COPY: pCmdUI->Enable(HasSelection()); break;
    case ID_EDIT_PASTE: pCmdUI->Enable(!IsReadOnly() && peer); break;
    default: pCmdUI->Enable(peer != nullptr); break;
  }
}

void COstraEditView::OnFilePrint() { Print(kPrintMarginTwips); }
