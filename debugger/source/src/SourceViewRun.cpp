// The source window's run commands: most go to the main frame; Execute to cursor and
// Change program counter work from the cursor line's first code range.
#include "frame/MainFrame.h"
#include "quarn/QuarnJ5.h"
#include "resources/VexoStrings.h"
#include "source/CodeBreakpoints.h"
#include "source/CodeRunControl.h"
#include "source/SourceDoc.h"
#include "source/SourceLineStep.h"
#include "source/SourceView.h"
#include "target/RegisterCommand.h"

namespace {

constexpr UINT kErrorBox = MB_ICONSTOP | MB_SYSTEMMODAL;
constexpr UINT kNoHelp = static_cast<UINT>(-1);

}  // namespace

void CSourceView::OnExecute() {
  m_bActivateOnUpdate = TRUE;
  if (CMainFrame* frame = MainFrameOf(App())) frame->OnRunExecute();
}

void CSourceView::OnResetAndRun() {
  m_bActivateOnUpdate = TRUE;
  if (CMainFrame* frame = MainFrameOf(App())) frame->OnRunResetAndRun();
}

void CSourceView::OnReset() {
  m_bActivateOnUpdate = TRUE;
  if (CMainFrame* frame = MainFrameOf(App())) frame->OnRunReset();
}

void CSourceView::OnUpdateReset(CCmdUI* pCmdUI) { pCmdUI->Enable(ResetAllowed(App())); }

void CSourceView::OnExecuteToCursor() {
  CNqBaseApp& app = App();
  const std::vector<SourceRange> ranges = CursorLineRanges();
  if (ranges.empty() || ranges.front().end == kOpenRangeEnd) return;
  const DWORD address = ranges.front().start;
  if (!IsCodeAddress(app, address)) {
    app.ShowMessageId(IDS_BREAK_REGION_REFUSED, kErrorBox, kNoHelp);
    return;
  }
  ExecuteToCodeAddress(app, address);
  m_bActivateOnUpdate = TRUE;
}

// The open end is not looked at: the command may be offered on a line where it then does
// nothing.
void CSourceView::OnUpdateExecuteToCursor(CCmdUI* pCmdUI) {
  pCmdUI->Enable(!TargetBlocked(App()) && !CursorLineRanges().empty());
}

// The proposal: the line's first code address; on a line without code the program
// counter; on a line whose look-up gives no range the dialog's own 0.
void CSourceView::OnChangePc() {
  CNqBaseApp& app = App();
  CPcAddress pc;
  m_pRegisterCmd->GetPC(pc);
  CCodeAddress proposal = pc;
  CSourceDoc* doc = GetDocument();
  if (DbgInfo().findAddress(doc->GetUnitName(), doc->GetFileName(), static_cast<DWORD>(m_nCursorLine + 1))) {
    CList<adrInfo>* ranges = DbgInfo().getAddress();
    proposal = CCodeAddress();
    if (ranges && !ranges->IsEmpty()) {
      if (ranges->GetHead().endAdr == kOpenRangeEnd) return;
      proposal = CCodeAddress(ranges->GetHead().startAdr);
    }
  }
  CPcAddress chosen;
  if (!AskProgramCounter(proposal, &chosen)) return;
  m_bActivateOnUpdate = TRUE;
  if (CMainFrame* frame = MainFrameOf(app)) frame->ApplyProgramCounter(chosen);
}

void CSourceView::OnStepIn() { CSourceLineStep(*this, false).Run(); }

void CSourceView::OnStepOver() { CSourceLineStep(*this, true).Run(); }

void CSourceView::OnWindowCloseActive() {
  if (m_bSourceStep) return;
  if (CMainFrame* frame = MainFrameOf(App())) frame->OnWindowCloseActive();
}

void CSourceView::OnUpdateWindowCloseActive(CCmdUI* pCmdUI) { pCmdUI->Enable(!App().m_bBusy && !m_bSourceStep); }
