// The disassembly window's run commands: the main frame's, and Execute to cursor and
// Change program counter from the cursor line's address.
#include "frame/MainFrame.h"
#include "resources/VexoStrings.h"
#include "source/CodeBreakpoints.h"
#include "source/CodeRunControl.h"
#include "source/DasmView.h"

namespace {

constexpr UINT kErrorBox = MB_ICONSTOP | MB_SYSTEMMODAL;
constexpr UINT kNoHelp = static_cast<UINT>(-1);

CNqBaseApp& app() { return *GetNqBaseApp(); }

template <class Handler>
void forward(Handler handler) {
  if (CMainFrame* frame = MainFrameOf(app())) (frame->*handler)();
}

}  // namespace

void CDasmView::OnExecute() { forward(&CMainFrame::OnRunExecute); }
void CDasmView::OnResetAndRun() { forward(&CMainFrame::OnRunResetAndRun); }
void CDasmView::OnStepIn() { forward(&CMainFrame::OnRunStepIn); }
void CDasmView::OnStepOver() { forward(&CMainFrame::OnRunStepOver); }
// Step out runs as from every other window, which the frame's enable rule promises.
void CDasmView::OnStepOut() { forward(&CMainFrame::OnRunStepOut); }
void CDasmView::OnReset() { forward(&CMainFrame::OnRunReset); }

void CDasmView::OnUpdateReset(CCmdUI* pCmdUI) { pCmdUI->Enable(ResetAllowed(app())); }

void CDasmView::OnExecuteToCursor() {
  CNqBaseApp& a = app();
  const DWORD address = LineAddress(m_nCursorLine).GetLinear();
  if (!a.IsExecutableAddress(address) || !IsCodeAddress(a, address)) {
    a.ShowMessageId(IDS_BREAK_REGION_REFUSED, kErrorBox, kNoHelp);
    return;
  }
  ExecuteToCodeAddress(a, address);
}

void CDasmView::OnUpdateExecuteToCursor(CCmdUI* pCmdUI) { pCmdUI->Enable(!TargetBlocked(app())); }

void CDasmView::OnChangePc() {
  CPcAddress chosen;
  if (!AskProgramCounter(LineAddress(m_nCursorLine), &chosen)) return;
  if (CMainFrame* frame = MainFrameOf(app())) frame->ApplyProgramCounter(chosen);
}
