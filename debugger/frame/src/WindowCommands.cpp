// The Window menu's Close active window, Close all and Update, and the Run menu's Clear
// all breakpoints, with their rules. The log window is never destroyed: closing it hides
// it, and View > Log shows it again with its text.
#include "frame/MainFrame.h"
#include "frame/ViewFrames.h"
#include "log/LogView.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/CodeMemoryAccess.h"
#include "target/DataMemoryAccess.h"
#include "target/ExecutedMemoryAccess.h"
#include "target/ExecutionCommand.h"
#include "target/GeneralMemoryAccess.h"
#include "target/MemoryMaps.h"
#include "target/RegisterCommand.h"
#include "target/SfrMemoryAccess.h"
#include "target/TraceMemoryCommand.h"

namespace {

CNqBaseApp& app() { return *GetNqBaseApp(); }

CView* activeView(const CMainFrame& frame) {
  CMDIChildWnd* child = frame.MDIGetActive();
  return child ? child->GetActiveView() : nullptr;
}

void hideLogWindow() {
  if (g_nLogWindows && g_pLogFrame) app().OnViewLog();
}

// The memory caches follow the target again, and the registers are read anew.
void rereadTarget() {
  CNqBaseApp& a = app();
  if (a.m_pCodeMem) a.m_pCodeMem->InvalidateCache();
  if (a.m_pDataMem) a.m_pDataMem->InvalidateCache();
  if (a.m_pGeneralMem) a.m_pGeneralMem->InvalidateCache();
  if (a.m_pSfrMem) a.m_pSfrMem->InvalidateCache();
  if (a.m_pRegisterCmd) {
    a.m_pRegisterCmd->ReadPC();
    a.m_pRegisterCmd->ReadAllRegisters();
  }
  if (a.m_bHasExecutedMemory && a.m_pEmuSystemCmd) a.m_pEmuSystemCmd->InvalidateMarks();
  if (a.m_pExecCmd) a.m_pExecCmd->CheckBreakAfterGo(FALSE);
  if (a.m_bHasTrace && a.m_pTraceMemCmd) a.m_pTraceMemCmd->InvalidateCache();
  if (a.m_nDebugMode == 0 && a.m_nIceType != 5 && a.m_nIceType != 7 && a.m_nIceType != 8) {
    if (g_pCodeMemMap) g_pCodeMemMap->ReadFromTarget();
    if (g_pDataMemMap) g_pDataMemMap->ReadFromTarget();
    if (g_pGeneralMemMap) g_pGeneralMemMap->ReadFromTarget();
  }
}

}  // namespace

void CMainFrame::OnRunClearAllBreakpoints() {
  CNqBaseApp& a = app();
  if (a.DoMessageBox(a.LoadResourceString(IDS_CLEAR_ALL_BREAKPOINTS), MB_YESNO | MB_ICONQUESTION,
                     static_cast<UINT>(-1)) != IDYES)
    return;
  CWaitCursor wait;
  if (CPermBrkPointCollection* list = CExecutionCommand::GetPermBrkPoint()) list->RemoveAll();
  RedrawFirstViewsOf({g_pSourceTemplate, g_pDasmTemplate});
}

// The source windows, which hold their close while they step a source line, come with
// their view; every window but the log is destroyed.
void CMainFrame::OnWindowCloseActive() {
  CMDIChildWnd* child = MDIGetActive();
  CView* view = child ? child->GetActiveView() : nullptr;
  if (!view) return;
  if (auto* log = dynamic_cast<CLogView*>(view)) return log->OnWindowCloseActive();
  child->DestroyWindow();
}

void CMainFrame::OnUpdateWindowCloseActive(CCmdUI* pCmdUI) {
  const CView* view = activeView(*this);
  if (app().m_bBusy || !view) return pCmdUI->Enable(FALSE);
  pCmdUI->Enable(dynamic_cast<const CLogView*>(view) ? g_nLogWindows != 0 : TRUE);
}

void CMainFrame::OnWindowCloseAll() {
  CNqBaseApp& a = app();
  CNqBaseApp::WinPlacementLists& kept = a.m_WinPlacements;
  kept.source.RemoveAll(), kept.dasm.RemoveAll(), kept.code.RemoveAll(), kept.data.RemoveAll();
  kept.sfr.RemoveAll(), kept.gene.RemoveAll(), kept.trace.RemoveAll(), kept.stack.RemoveAll();
  kept.realtimeData.RemoveAll();
  int32_t registerKinds = 0, statusKinds = 0, traceKinds = 0;
  const std::pair<CMultiDocTemplate*, int32_t*> kinds[] = {
      {g_pSourceTemplate, &g_nSourceWindows}, {g_pDasmTemplate, &g_nDasmWindows},
      {g_pCodeTemplate, &g_nCodeWindows}, {g_pDataTemplate, &g_nDataWindows},
      {g_pGeneralTemplate, &g_nGeneralWindows}, {g_pSfrTemplate, &g_nSfrWindows},
      {g_pRegisterTemplate, &registerKinds}, {g_pRegister2Template, &registerKinds},
      {nullptr, &g_nRegisterWindows}, {g_pStatusTemplate, &statusKinds},
      {g_pStatusAshlingTemplate, &statusKinds}, {g_pStatusSimTemplate, &statusKinds},
      {g_pStatusPvW27IceTemplate, &statusKinds}, {nullptr, &g_nStatusWindows},
      {g_pTraceTemplate, &traceKinds}, {g_pTraceSimTemplate, &traceKinds},
      {nullptr, &g_nTraceWindows}, {g_pStackTemplate, &g_nStackWindows},
      {g_pWatchTemplate, &g_nWatchWindows}};
  for (const auto& [docTemplate, count] : kinds) CloseDocumentsOf(docTemplate, *count);
  hideLogWindow();
  CloseDocumentsOf(g_pInterruptTemplate, g_nInterruptWindows);
  CloseDocumentsOf(g_pRealTimeRamTemplate, g_nRealTimeRamWindows);
  // With every kind's count 0 the next window of a kind is its first ("Disassembly").
  ClearWindowTitleSerials();
  // The Window menu's list of windows follows the child frames by itself: with them gone
  // only its fixed items stay.
}

void CMainFrame::OnUpdateWindowCloseAll(CCmdUI* pCmdUI) {
  const CNqBaseApp& a = app();
  const bool open = g_nSourceWindows || g_nDasmWindows || g_nCodeWindows || g_nDataWindows || g_nGeneralWindows ||
                    g_nWatchWindows || g_nSfrWindows || g_nRegisterWindows || g_nStatusWindows ||
                    g_nTraceWindows || g_nStackWindows || g_nLogWindows;
  pCmdUI->Enable(open && !a.m_bStepping && !a.m_bBusy && !a.m_bMacroRunning);
}

void CMainFrame::OnWindowUpdate() {
  CNqBaseApp& a = app();
  CWaitCursor wait;
  rereadTarget();
  UpdateDocumentsOf({g_pWatchTemplate});
  RedrawFirstViewsOf({g_pRegisterTemplate, g_pRegister2Template});
  UpdateDocumentsOf({g_pSfrTemplate, g_pDataTemplate, g_pTraceTemplate, g_pTraceSimTemplate, g_pStatusTemplate,
                     g_pStatusAshlingTemplate, g_pDasmTemplate, g_pSourceTemplate});
  if (a.m_bUpdateCodeWindow && a.m_nDebugMode == 0) UpdateDocumentsOf({g_pCodeTemplate});
  UpdateDocumentsOf({g_pGeneralTemplate, g_pStackTemplate});
  if (a.m_nIceType == 7 || a.m_nIceType == 8) {
    RefreshRealtimeRamAll();
    UpdateRealtimeRamViews(FALSE);
  }
}
