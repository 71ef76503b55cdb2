/*
 * Runs one source-line step, into or over calls, as a series of instruction steps on the target.
 * Run marks the application and the view as stepping, stepLine finds the range of the current line
 * that holds the program counter, and stepRange repeats instruction steps until it is left. After
 * begin, each path finishes in end or endEarly, which take the marks back. The waits pump user
 * interface events, so other handlers can run while a step is in progress.
 */
#include "source/SourceLineStep.h"

#include <optional>

#include "frame/MainFrame.h"
#include "frame/ViewFrames.h"
#include "platform/ui/UiService.h"
#include "resources/VexoStrings.h"
#include "shell/ManagedView.h"
#include "shell/NqBaseApp.h"
#include "source/CodeBreakpoints.h"
#include "source/CodeRunControl.h"
#include "source/SourceDoc.h"
#include "source/SourceView.h"
#include "target/DasmVexo.h"
#include "target/ExecutionCommand.h"
#include "target/RegisterCommand.h"

namespace {

constexpr UINT kErrorBox = MB_ICONSTOP | MB_SYSTEMMODAL;
constexpr UINT kNoHelp = static_cast<UINT>(-1);
// A two-word call: the first word masked, the target segment in its bits 8 to 11.
constexpr WORD kFarCallMask = 0xF0FF, kFarCall = 0xF001;

// Both ends of a range are inclusive, and a null list counts as an empty one.
bool inRanges(const CList<CodeRangePair>* ranges, DWORD address) {
  for (POSITION pos = ranges ? ranges->GetHeadPosition() : nullptr; pos;) {
    const CodeRangePair& r = ranges->GetNext(pos);
    if (r.first <= address && address <= r.last) return true;
  }
  return false;
}

void pumpEvents() { GetUiService().PumpPending(); }

}  // namespace

CSourceLineStep::CSourceLineStep(CSourceView& view, bool over)
    : m_view(view), m_app(*GetNqBaseApp()), m_pExec(GetNqBaseApp()->m_pExecCmd), m_bOver(over) {}

void CSourceLineStep::Run() {
  // Tested before begin, so a refused step has no marks to undo. The later methods use both
  // command pointers without testing them again.
  if (TargetBlocked(m_app) || !m_pExec || !m_app.m_pRegisterCmd) return;
  begin();
  CPcAddress pc;
  m_app.m_pRegisterCmd->GetPC(pc);
  if (m_app.m_nIceType == 5 && !m_app.m_pRegisterCmd->IsOk()) return endEarly();
  if (!stepLine(pc.GetLinear())) return endEarly();
  end();
}

void CSourceLineStep::begin() {
  CMainFrame* frame = MainFrameOf(m_app);
  m_app.m_bStepping = 1;
  m_app.SetViewFramesRunning(TRUE);
  if (frame) frame->m_wndToolBar.OnUpdateCmdUI(frame, FALSE);
  // Cleared before the first instruction, or takeForcedStop would take a stop left from an earlier
  // run for one of this step.
  m_app.m_bForceBreakDone = 0;
  m_app.m_bForcedBreak = 0;
  m_view.m_bSourceStep = TRUE;
  // The waits pump events while m_view is held by reference, so the document is barred from
  // closing until end or endEarly permits it again.
  m_view.GetDocument()->SetCanClose(FALSE);
  UpdateDocumentsOf({g_pTraceTemplate, g_pTraceSimTemplate, g_pGeneralTemplate, g_pDataTemplate, g_pSfrTemplate,
                     g_pDasmTemplate});
  // A minimised window draws nothing at the update: it reads its memory again now.
  UpdateRunStartViewsOf({g_pDataTemplate, g_pDasmTemplate}, true);
  m_view.PostMessage(StatusPaneId);
  if (frame) frame->m_wndStatusBar.OnUpdateCmdUI(frame, FALSE);
}

// True sends Run to end with its full refresh, also when nothing ran; false sends it to endEarly.
bool CSourceLineStep::stepLine(DWORD pc) {
  SourceLocation where;
  if (!FindSourceLine(m_app.m_DbgInfo, pc, &where)) return stepWithoutLine();
  // A line without code, or a program counter in none of its ranges: nothing runs.
  for (const SourceRange& range : FindLineRanges(m_app.m_DbgInfo, where.unit, where.file, where.line)) {
    SourceRange r = range;
    // An open range has no usable end, so it is narrowed to its start address.
    if (r.end == kOpenRangeEnd) r.end = r.start;
    if (!r.Holds(pc)) continue;
    std::optional<CWaitCursor> wait;
    if (!m_bOver) wait.emplace();
    const RangeEnd how = stepRange(r, pc);
    // stepRange has updated `pc`, so after Left the loop tries the line's later ranges with the
    // new address. With ranges 0x100 to 0x108 and 0x140 to 0x14C, a step from 0x104 that lands on
    // 0x140 goes on in the second range. A jump back to a range already passed ends the step.
    if (how != RangeEnd::Left) return how == RangeEnd::Stop;
  }
  return true;
}

// Steps while the program counter stays in the range; the command ends inside it when a
// jump went back to the range's start or Force break stopped the target, and wherever a
// failed poll left it.
CSourceLineStep::RangeEnd CSourceLineStep::stepRange(SourceRange r, DWORD& pc) {
  for (;;) {
    const bool started = startInstructionStep(pc);
    const bool failed = started && waitLineStep();
    // Comes before the test of `started`, because stepOver arms the breakpoints before it is known
    // whether the step began.
    disarm();
    if (!started) return RangeEnd::Early;
    pc = readPc();
    if (failed) return RangeEnd::Stop;
    // Code in a library range is stepped through one instruction at a time until it is left, and
    // only then is the line's range tested again. Without the forced stop test here, Force break
    // could not end that stretch.
    if (!m_bOver && m_app.m_bStepOverCLibrary && inLibraryRange(pc)) {
      if (takeForcedStop()) return RangeEnd::Stop;
      continue;
    }
    if (!r.Holds(pc)) return RangeEnd::Left;
    if (pc == r.start || takeForcedStop()) return RangeEnd::Stop;
  }
}

// Reading the flag also clears it, so one forced break ends one step.
bool CSourceLineStep::takeForcedStop() {
  if (!m_app.m_bForceBreakDone) return false;
  m_app.m_bForceBreakDone = 0;
  return true;
}

bool CSourceLineStep::stepWithoutLine() {
  // For m_nIceType 5 the status bit decides whether the step began, except for a step over outside
  // debug mode 0, which counts as started. For other types each step counts as started.
  const bool stepOverStarts = m_bOver && m_app.m_nDebugMode == 0;
  CExecutionCommand& started = m_bOver ? stepOver() : m_pExec->StepIn();
  const bool didStart = !(m_app.m_nIceType == 5 && (!m_bOver || stepOverStarts) && !started.TestStatusBit100());
  if (didStart) waitSingleStep();
  disarm();
  return didStart;
}

bool CSourceLineStep::startInstructionStep(DWORD pc) {
  if (!m_bOver) {
    // When stepping into, a call to a library function is stepped over as one instruction, which
    // saves single-stepping through its body.
    const bool overCall = m_app.m_bStepOverCLibrary && libraryCallAt(pc);
    CExecutionCommand& started = overCall ? stepOver() : m_pExec->StepIn();
    return !(m_app.m_nIceType == 5 && !started.TestStatusBit100());
  }
  // The reduced debug modes' step over is not told apart by the running bit.
  m_app.m_bBusy = 1;
  const bool checked = m_app.m_nIceType == 5 && m_app.m_nDebugMode == 0;
  // The step is issued in every mode; only the use of its status bit depends on `checked`.
  const bool started = stepOver().TestStatusBit100();
  m_app.m_bBusy = 0;
  return !checked || started;
}

// A call stepped over stops at the breakpoints it meets: the frame sets them for the
// instruction step and takes them away when it has ended.
CExecutionCommand& CSourceLineStep::stepOver() {
  if (CMainFrame* frame = MainFrameOf(m_app)) frame->ArmStepBreakpoints();
  return m_pExec->StepOver();
}

void CSourceLineStep::disarm() {
  if (CMainFrame* frame = MainFrameOf(m_app)) frame->DisarmStepBreakpoints();
}

// Returns true only for a failed poll. There is no time limit: the loop runs until the target
// reports a break or the poll fails.
bool CSourceLineStep::waitLineStep() {
  for (;;) {
    pumpEvents();
    GetUiService().WaitMs(kPollMs);
    if (m_bOver) pumpEvents();
    const Poll result = poll();
    if (result != Poll::Running) return result == Poll::Failed;
  }
}

// Polls before the first delay, unlike waitLineStep, and drops the difference between ended and
// failed, since its caller goes on the same way for both.
void CSourceLineStep::waitSingleStep() {
  for (;;) {
    pumpEvents();
    if (poll() != Poll::Running) return;
    GetUiService().WaitMs(kPollMs);
  }
}

// The target layer has reported a failed poll itself.
CSourceLineStep::Poll CSourceLineStep::poll() {
  const bool busyAround = m_bOver;
  if (busyAround) m_app.m_bBusy = 1;
  const WORD status = m_pExec->CheckBreakAfterStep().m_wStatus;
  if (busyAround) m_app.m_bBusy = 0;
  // A detected break outranks the error bits, so a step that ended with an error status still
  // counts as ended.
  if (m_pExec->IsBreakDetected()) return Poll::Ended;
  // TARGET_ERROR alone counts as a failure only for m_nIceType 5; a communication failure counts
  // for every type.
  const bool failed = (status & TARGET_COMM_FAILED) || (m_app.m_nIceType == 5 && (status & TARGET_ERROR));
  return failed ? Poll::Failed : Poll::Running;
}

bool CSourceLineStep::inLibraryRange(DWORD pc) const {
  return inRanges(g_StepInSkipRanges, pc) || inRanges(g_StepInContRanges, pc);
}

bool CSourceLineStep::libraryCallAt(DWORD pc) const {
  CDasmVexo dasm(&m_app.m_DbgInfo);
  WORD first = 0, second = 0;
  // If either word cannot be read, the instruction is not taken for a library call and is stepped
  // into as usual.
  if (!dasm.ReadCodeWord(pc, &first) || !dasm.ReadCodeWord(pc + 2, &second)) return false;
  if ((first & kFarCallMask) != kFarCall) return false;
  // The words 0xF301 and 0x1234 pass the mask test, since 0xF301 & 0xF0FF is 0xF001. Bits 8 to 11
  // give segment 3, so the target is 0x31234.
  const DWORD target = static_cast<DWORD>((first >> 8) & 0xF) << 16 | second;
  return inRanges(g_StepInSkipRanges, target) && !inRanges(g_StepInContRanges, pc);
}

DWORD CSourceLineStep::readPc() {
  CPcAddress pc;
  m_app.m_pRegisterCmd->GetPC(pc);
  return pc.GetLinear();
}

void CSourceLineStep::showPcInDisassembly(DWORD pc) {
  if (g_nDasmWindows == 0) m_app.OnViewDisassembly();
  POSITION pos = g_pDasmTemplate ? g_pDasmTemplate->GetFirstDocPosition() : nullptr;
  CDocument* doc = pos ? g_pDasmTemplate->GetNextDoc(pos) : nullptr;
  POSITION viewPos = doc ? doc->GetFirstViewPosition() : nullptr;
  CView* first = viewPos ? doc->GetNextView(viewPos) : nullptr;
  if (CFrameWnd* frame = first ? first->GetParentFrame() : nullptr) {
    g_pDasmTemplate->InitialUpdateFrame(frame, doc);
    frame->ShowWindow(SW_SHOWNORMAL);
  }
  auto* dasm = dynamic_cast<CCodeAddressView*>(ActivateFirstViewOf(g_pDasmTemplate));
  bool runnable = false;
  // Addresses below 0x10000 are checked as code addresses and the rest as general ones; both must
  // also lie at or below g_dwCodeEnd. Otherwise a message appears instead of the address.
  if (pc < 0x10000) {
    CCodeAddress code(pc);
    runnable = pc <= g_dwCodeEnd && m_app.CheckCodeArea(&code);
  } else {
    CGeneralAddress general(pc);
    runnable = pc <= g_dwCodeEnd && m_app.CheckGeneralArea(&general);
  }
  if (!runnable) m_app.ShowMessageId(IDS_CANNOT_EMULATE_REGION, kErrorBox, kNoHelp);
  else if (dasm) dasm->ShowCodeAddress(pc);
}

void CSourceLineStep::refreshWindows() {
  UpdateDocumentsOf({g_pSourceTemplate, g_pDasmTemplate});
  RedrawFirstViewsOf({g_pRegisterTemplate, g_pRegister2Template});
  UpdateDocumentsOf({g_pDataTemplate, g_pSfrTemplate, g_pGeneralTemplate, g_pTraceTemplate, g_pTraceSimTemplate});
  UpdateStatusAll();
  UpdateDocumentsOf({g_pWatchTemplate, g_pStackTemplate});
  RefreshInterruptWindows();
}

void CSourceLineStep::clearStepState() {
  m_app.m_bStepping = 0;
  m_app.SetViewFramesRunning(FALSE);
}

void CSourceLineStep::end() {
  CWaitCursor wait;
  if (!m_bOver) clearStepState();
  const DWORD pc = readPc();
  SourceLocation where;
  const bool hasLine = FindSourceLine(m_app.m_DbgInfo, pc, &where);
  if (!hasLine) showPcInDisassembly(pc);
  if (m_bOver) clearStepState();
  refreshWindows();
  m_view.PostMessage(StatusPaneId);
  // Focus returns to the source window only when the new address has a source line; otherwise the
  // disassembly opened above stays in front.
  if (hasLine) {
    if (auto* child = dynamic_cast<CMDIChildWnd*>(m_view.GetParentFrame())) child->MDIActivate();
    m_view.SetFocus();
  }
  if (!m_bOver) m_app.m_bBusy = 0;
  m_view.m_bSourceStep = FALSE;
  m_view.GetDocument()->SetCanClose(TRUE);
}

// The target layer has already reported why; no window is refreshed.
void CSourceLineStep::endEarly() {
  m_view.PostMessage(StatusPaneId);
  m_app.m_bStepping = 0;
  if (m_bOver) m_app.m_bBusy = 0;
  m_app.SetViewFramesRunning(FALSE);
  m_view.m_bSourceStep = FALSE;
  m_view.GetDocument()->SetCanClose(TRUE);
}
