// Find in the disassembly window: code memory from the cursor line's address round to it
// again, one disassembled line a step, between the lowest and the highest code address.
// The walk pumps the messages before each line, so that the windows stay alive and
// "Finding matches" can stop it; the one finding flag and dialog are the application's,
// so a second search waits for the first to end (it is refused).
#include <algorithm>

#include "platform/ui/UiService.h"
#include "resources/VexoStrings.h"
#include "shell/DclLimits.h"
#include "source/CodeFindDialogs.h"
#include "source/DasmView.h"

namespace {

constexpr UINT kNotFoundBox = MB_ICONEXCLAMATION | MB_SYSTEMMODAL;
constexpr UINT kNoHelp = static_cast<UINT>(-1);
constexpr DWORD kHighestSearchAddress = 0xFFFFF;

CNqBaseApp& app() { return *GetNqBaseApp(); }

}  // namespace

FindRequest& CDasmView::FindState() {
  static FindRequest request;
  return request;
}

void CDasmView::OnEditFind() {
  CDasmFindDialog dialog(this);
  if (dialog.DoModal() == IDOK) StartFind(dialog.Request());
}

void CDasmView::OnUpdateEditFind(CCmdUI* pCmdUI) { pCmdUI->Enable(FindAllowed(app())); }

void CDasmView::StartFind(const FindRequest& request) {
  if (app().m_bFinding) return;
  FindState() = request;
  FindString();
}

void CDasmView::OnFindNext() { SearchInDirection(FindState(), 1, [this] { FindString(); }); }

void CDasmView::OnFindPrevious() { SearchInDirection(FindState(), 0, [this] { FindString(); }); }

FindLines CDasmView::findLines(bool backward, DWORD lowest, DWORD highest) {
  CDasmDoc* doc = GetDocument();
  const int pad = m_nClientWidth / m_cCharWidth;
  FindLines lines;
  lines.text = [this, doc, pad](DWORD linear) {
    CString text, label;
    doc->BuildLine(CCodeAddress(linear), text, label, m_nFindLineBytes, pad, m_bVectorAsData, FALSE);
    return label + text;
  };
  lines.step = [this, doc, pad, backward, lowest, highest](DWORD linear) -> DWORD {
    if (!backward) {
      const DWORD next = linear + static_cast<DWORD>(std::max(2, m_nFindLineBytes));
      return next > highest ? lowest : next;
    }
    CCodeAddress before;
    if (linear > lowest) return doc->StepBackward(before, CCodeAddress(linear), 1).GetLinear();
    // The last line of code memory: one word, or the second word of a two-word line.
    const DWORD last = (highest & 0xFFFFE) - 2;
    CString text, label;
    int length = 0;
    doc->BuildLine(CCodeAddress(last), text, label, length, pad, m_bVectorAsData, FALSE);
    return length == 2 ? last + 2 : last;
  };
  lines.cancelled = [] {
    GetUiService().PumpPending();
    return !app().m_bFinding;
  };
  return lines;
}

void CDasmView::FindString() {
  CNqBaseApp& a = app();
  const FindRequest& request = FindState();
  if (request.text.IsEmpty() || a.m_bFinding || !GetDocument()) return;
  auto* finding = new CFindingDialog;
  // It paints at the walk's first pump, before the first line is read.
  if (finding->Create(CFindingDialog::IDD)) finding->ShowWindow(SW_SHOW);
  a.m_pFindingDialog = finding;
  a.m_bFinding = TRUE;

  const bool backward = request.nDirection == 0;
  const DWORD lowest = DclLimits.codeStart;
  const DWORD highest = std::min(DasmCodeEnd(), kHighestSearchAddress);
  const FindLines lines = findLines(backward, lowest, highest);
  DWORD start = LineAddress(m_nCursorLine).GetLinear();
  if (backward && m_nHighlightColumn == -1) start = lines.step(start);
  FindHitState state{m_nHighlightColumn, m_strFindLine};
  FindHit hit;
  const FindOutcome outcome = RunLineSearch(request, start, state, lines, &hit);
  m_strFindLine = state.line;
  if (outcome == FindOutcome::Found) {
    JumpToAddress(CCodeAddress(hit.position), TRUE);
    m_nHighlightColumn = state.column;
  } else {
    m_nHighlightColumn = -1;
  }

  a.m_bFinding = FALSE;
  finding->DestroyWindow();
  delete finding;
  a.m_pFindingDialog = nullptr;
  if (outcome == FindOutcome::Found) SetHighlight(hit.matched, m_nCursorLine, state.column);
  else if (outcome == FindOutcome::NotFound) a.ShowMessageId(IDS_STRING_NOT_FOUND, kNotFoundBox, kNoHelp);
}
