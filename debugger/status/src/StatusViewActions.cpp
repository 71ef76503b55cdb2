// The status window's actions: the lines' double clicks and Enter, the context menu and
// its keys, and the dialogs they open.
#include "frame/MainFrame.h"
#include "frame/PcChangeDialog.h"
#include "frame/ViewFrames.h"
#include "platform/Text.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuPopup.h"
#include "resources/VexoStrings.h"
#include "status/StatusBsDialog.h"
#include "status/StatusValueDialogs.h"
#include "status/StatusViews.h"

namespace {

constexpr UINT kKeyF10 = 0x79;

CNqBaseApp& app() { return *GetNqBaseApp(); }

INT_PTR runModal(CDialog& dialog) { return GetStatusWindowHooks().runModal(dialog); }

bool shiftHeld() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

}  // namespace

void CStatusFormView::RunLineAction(StatusLine line) {
  switch (line) {
    case StatusLine::Pc: return ChangeProgramCounter();
    case StatusLine::BreakStatus:
      if (idle()) ShowBreakDetails();
      return;
    case StatusLine::TraceCounter: return ClearTrace();
    case StatusLine::CycleCounter: return ChangeCycleCounter();
    case StatusLine::Coverage: return ChangeCoverageRange();
    case StatusLine::Frequency: return ChangeFrequency();
    case StatusLine::Timer:
    case StatusLine::Time: return;
  }
}

void CStatusFormView::ChangeProgramCounter() {
  if (!idle()) return;
  CPcChangeDialog dialog;
  dialog.m_pc = target().ProgramCounter();
  if (runModal(dialog) != IDOK) return;
  if (auto* frame = dynamic_cast<CMainFrame*>(app().m_pMainWnd)) frame->ApplyProgramCounter(dialog.m_pc);
}

void CStatusFormView::ShowBreakDetails() {
  CStatusBsDialog dialog(target());
  runModal(dialog);
}

void CStatusFormView::ClearTrace() {
  const CNqBaseApp& a = app();
  if (!a.m_bHasTrace || !idle() || m_nDebugMode != 0) return;
  DWORD pointer = 0;
  BOOL overflow = FALSE;
  target().TracePointer(&pointer, &overflow);
  if (pointer == 0) return;
  if (AfxMessageBox(a.LoadResourceString(IDS_CLEAR_TRACE_QUESTION), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  target().ClearTracePointer();
  UpdateDocumentsOf({g_pTraceTemplate, g_pTraceSimTemplate});
  UpdateStatusTraceCounter();
}

void CStatusFormView::JumpToBreakAddress() { JumpToCodeWindow(app(), target().BreakAddress().GetLinear()); }

// No idle test: the counter may be set while the program runs.
void CStatusFormView::ChangeCycleCounter() {
  CCcChangeDialog dialog;
  dialog.m_strValue = platform::format("%u", static_cast<unsigned>(target().CycleCounter().m_dwCount));
  if (runModal(dialog) != IDOK) return;
  target().WriteCycleCounter(static_cast<DWORD>(dialog.m_nValue));
  rebuild(StatusLine::CycleCounter);
}

void CStatusFormView::ChangeCoverageRange() {
  if (!idle() || !shows(StatusLine::Coverage)) return;
  CCoverageChangeDialog dialog;
  if (runModal(dialog) == IDOK) afterCoverageChange();
}

void CStatusDialogViewSim::ChangeFrequency() {
  if (!idle()) return;
  CFreqChangeDialog dialog;
  if (runModal(dialog) == IDOK) UpdateAllWithCoverage();
}

// --- Commands.

std::optional<StatusLine> CStatusFormView::focusedLine() const {
  CWnd* focus = GetFocus();
  for (const auto& [line, box] : m_boxes)
    if (&box == focus) return line;
  return std::nullopt;
}

BOOL CStatusFormView::OnControlCode(UINT id, UINT code) {
  const std::optional<StatusLine> line = StatusLineOfListBox(m_kind, id);
  if (code == LBN_DBLCLK && line) {
    RunLineAction(*line);
    return TRUE;
  }
  return CFormView::OnControlCode(id, code);
}

BOOL CStatusFormView::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  struct Command {
    UINT id;
    bool offered;
    void (CStatusFormView::*run)();
  };
  const Command commands[] = {
      {ID_CHANGE_PC, true, &CStatusFormView::ChangeProgramCounter},
      {ID_JUMP_TO_BREAK, true, &CStatusFormView::JumpToBreakAddress},
      {ID_BREAK_DETAILS, true, &CStatusFormView::ShowBreakDetails},
      {ID_CHANGE_CYCLE_COUNTER, shows(StatusLine::CycleCounter), &CStatusFormView::ChangeCycleCounter},
      {ID_SET_COVERAGE, shows(StatusLine::Coverage), &CStatusFormView::ChangeCoverageRange},
      {ID_SET_FREQUENCY, shows(StatusLine::Frequency), &CStatusFormView::ChangeFrequency},
      {IDC_CALC, m_kind == StatusKind::PvW27Ice, &CStatusFormView::CalculateCoverage},
  };
  for (const Command& c : commands) {
    if (c.id != nID || !c.offered) continue;
    if (nCode == CN_UPDATE_COMMAND_UI && pCmdUI) pCmdUI->Enable(TRUE);
    if (nCode == CN_COMMAND) (this->*c.run)();
    return TRUE;
  }
  // Enter on a line: the line's action, then the form's own handling.
  if (nID == IDOK && nCode == CN_COMMAND && !pCmdUI)
    if (const std::optional<StatusLine> line = focusedLine()) RunLineAction(*line);
  return CFormView::OnCmdMsg(nID, nCode, pCmdUI);
}

// --- The context menu.

BOOL CStatusFormView::BuildContextMenu(CMenu* menu) {
  if (!LoadPopupMenu(form().menuId, 0, menu)) return FALSE;
  const CNqBaseApp& a = app();
  if (target().BreakCauses().empty()) {
    menu->EnableMenuItem(ID_BREAK_DETAILS, MF_BYCOMMAND | MF_GRAYED);
    menu->EnableMenuItem(ID_JUMP_TO_BREAK, MF_BYCOMMAND | MF_GRAYED);
  }
  // The standard window's kinds without a break address of the stop.
  if (m_kind == StatusKind::Plain && ((a.m_nDebugMode != 0 && a.m_nHwBreakLimit != 0) || a.m_nIceType == 5))
    menu->EnableMenuItem(ID_JUMP_TO_BREAK, MF_BYCOMMAND | MF_GRAYED);
  return TRUE;
}

void CStatusFormView::OnContextMenu(CWnd*, CPoint point) {
  if (!idle()) return;
  CMenu menu;
  if (!BuildContextMenu(&menu)) return;
  const UINT chosen = TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y);
  if (chosen) OnCmdMsg(chosen, CN_COMMAND, nullptr);
}

// At the top-left corner of the view.
void CStatusFormView::openContextMenuAtTopLeft() { OnContextMenu(this, CPoint(-1, -1)); }

void CStatusFormView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == kKeyF10 && shiftHeld()) return openContextMenuAtTopLeft();
  CFormView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CStatusFormView::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == kKeyF10 && shiftHeld()) {
    if (idle()) openContextMenuAtTopLeft();
    return;
  }
  CFormView::OnSysKeyDown(nChar, nRepCnt, nFlags);
}
