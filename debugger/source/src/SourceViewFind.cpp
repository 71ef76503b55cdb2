// Find in the source window: the file's lines from the cursor line round to it again,
// one search request for all source windows. The search runs on the lines' bytes; the hit
// column counts the window's cells, so that the highlight stands over the hit.
#include "platform/ui/UiService.h"
#include "resources/VexoStrings.h"
#include "source/CodeFindDialogs.h"
#include "source/SourceDoc.h"
#include "source/SourceText.h"
#include "source/SourceView.h"

namespace {

constexpr UINT kNotFoundBox = MB_ICONEXCLAMATION | MB_SYSTEMMODAL;
constexpr UINT kNoHelp = static_cast<UINT>(-1);

// The window cells before the byte of the line.
int cellsBefore(const CString& line, int byte) {
  int cells = 0;
  for (const SourceChar& c : SplitSourceChars(line.str(), CurrentSourceEncoding())) {
    if (c.offset >= byte) break;
    cells += c.width;
  }
  return cells;
}

}  // namespace

FindRequest& CSourceView::FindState() {
  static FindRequest request;
  return request;
}

void CSourceView::OnEditFind() {
  CSrcFindDialog dialog(this);
  if (dialog.DoModal() == IDOK) StartFind(dialog.Request());
}

void CSourceView::OnUpdateEditFind(CCmdUI* pCmdUI) { pCmdUI->Enable(FindAllowed(App())); }

void CSourceView::StartFind(const FindRequest& request) {
  FindState() = request;
  FindString();
}

void CSourceView::OnFindNext() { SearchInDirection(FindState(), 1, [this] { FindString(); }); }

void CSourceView::OnFindPrevious() { SearchInDirection(FindState(), 0, [this] { FindString(); }); }

void CSourceView::FindString() {
  const FindRequest& request = FindState();
  CSourceDoc* doc = GetDocument();
  const int total = doc ? doc->GetTotalLines() : 0;
  if (request.text.IsEmpty() || total == 0) return;
  CUiService& ui = GetUiService();
  ui.BeginWaitCursor();
  const bool backward = request.nDirection == 0;
  int start = m_nTopLine + m_nCursorRow;
  if (backward && m_nFindColumn == -1) start = start == 0 ? total - 1 : start - 1;
  FindLines lines;
  lines.text = [&](DWORD line) {
    CString text;
    doc->GetLine(static_cast<int>(line), m_nTabWidth, text);
    return text;
  };
  lines.step = [&](DWORD line) -> DWORD {
    if (backward) return line == 0 ? static_cast<DWORD>(total - 1) : line - 1;
    return line + 1 >= static_cast<DWORD>(total) ? 0 : line + 1;
  };
  FindHitState state{m_nFindColumn, m_strFindLine};
  FindHit hit;
  const FindOutcome outcome = RunLineSearch(request, static_cast<DWORD>(start), state, lines, &hit);
  m_nFindColumn = state.column;
  m_strFindLine = state.line;
  if (outcome == FindOutcome::Found) {
    ScrollToLine(static_cast<int>(hit.position) + 1, TRUE, TRUE);
    m_xHighlight = m_cxChar * cellsBefore(m_strFindLine, m_nFindColumn) + m_xText;
    m_yHighlight = m_nCursorRow * m_nLineHeight + m_yScrollPos;
    m_strHighlight = hit.matched;
    DrawHighlight(TRUE);
    m_bHighlight = TRUE;
  } else {
    App().ShowMessageId(IDS_STRING_NOT_FOUND, kNotFoundBox, kNoHelp);
  }
  ui.EndWaitCursor();
}
