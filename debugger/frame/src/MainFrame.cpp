#include "frame/MainFrame.h"

#include <cctype>

#include "frame/AboutDialog.h"
#include "macrorun/MacroScriptDialog.h"
#include "shell/NqBaseApp.h"

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)

namespace {

CNqBaseApp& app() { return *GetNqBaseApp(); }

bool idle() {
  const CNqBaseApp& a = app();
  return !a.m_bRunning && !a.m_bStepping && !a.m_bBusy && !a.m_bMacroRunning;
}

bool freeOfBusyAndMacro() { return !app().m_bBusy && !app().m_bMacroRunning; }

// The windows that view management counts, for the arrangement and Update rules.
bool anyCountedWindowOpen() {
  return g_nSourceWindows || g_nDasmWindows || g_nCodeWindows || g_nDataWindows || g_nGeneralWindows ||
         g_nSfrWindows || g_nRegisterWindows || g_nStatusWindows || g_nTraceWindows || g_nStackWindows ||
         g_nWatchWindows || g_nLogWindows;
}

const UINT kIndicators[] = {ID_SEPARATOR, StatusPaneId};

}  // namespace

int FirmwareVersionNumber(const CString& version) {
  int number = 0;
  bool digits = false;
  for (char c : version.str()) {
    if (c == '.') continue;
    if (!std::isdigit(static_cast<unsigned char>(c)) || number > 100000000) return 0;
    number = number * 10 + (c - '0');
    digits = true;
  }
  return digits ? number : 0;
}

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
  // File.
  ON_COMMAND(32770, OnFileOpenProject)
  ON_UPDATE_COMMAND_UI(32770, OnUpdateIdle)
  ON_COMMAND(32772, OnFileSaveProject)
  ON_UPDATE_COMMAND_UI(32772, OnUpdateProject)
  ON_COMMAND(32771, OnFileSaveProjectAs)
  ON_UPDATE_COMMAND_UI(32771, OnUpdateIdle)
  ON_COMMAND(32773, OnFileLoadProgram)
  ON_UPDATE_COMMAND_UI(32773, OnUpdateIdle)
  ON_COMMAND(32774, OnFileSaveProgram)
  ON_UPDATE_COMMAND_UI(32774, OnUpdateIdle)
  ON_COMMAND(32775, OnFileCompareProgram)
  ON_UPDATE_COMMAND_UI(32775, OnUpdateIdle)
  ON_COMMAND(32776, OnFileLoadRamData)
  ON_UPDATE_COMMAND_UI(32776, OnUpdateIdle)
  ON_COMMAND(32777, OnFileSaveRamData)
  ON_UPDATE_COMMAND_UI(32777, OnUpdateIdle)
  ON_COMMAND(33112, OnFileLoadIcd)
  ON_COMMAND(33113, OnFileLoadTcd)
  ON_UPDATE_COMMAND_UI(33113, OnUpdateKind)
  ON_COMMAND(33018, OnFileSelectSourceFile)
  ON_UPDATE_COMMAND_UI(33018, OnUpdateFileSelectSourceFile)
  ON_UPDATE_COMMAND_UI(ID_APP_EXIT, OnUpdateAppExit)
  // Run.
  ON_COMMAND(32799, OnRunReset)
  ON_UPDATE_COMMAND_UI(32799, OnUpdateIdle)
  ON_COMMAND(32801, OnRunChangePc)
  ON_UPDATE_COMMAND_UI(32801, OnUpdateIdle)
  ON_COMMAND(32802, OnRunExecute)
  ON_UPDATE_COMMAND_UI(32802, OnUpdateIdle)
  ON_COMMAND(32805, OnRunResetAndRun)
  ON_UPDATE_COMMAND_UI(32805, OnUpdateIdle)
  ON_COMMAND(32803, OnRunForceBreak)
  ON_UPDATE_COMMAND_UI(32803, OnUpdateRunForceBreak)
  ON_COMMAND(32806, OnRunStepOver)
  ON_UPDATE_COMMAND_UI(32806, OnUpdateIdle)
  ON_COMMAND(32807, OnRunStepIn)
  ON_UPDATE_COMMAND_UI(32807, OnUpdateIdle)
  ON_COMMAND(32808, OnRunStepOut)
  ON_UPDATE_COMMAND_UI(32808, OnUpdateRunStepOut)
  ON_COMMAND(33022, OnRunExecuteDebugMode)
  ON_UPDATE_COMMAND_UI(33022, OnUpdateIdle)
  ON_COMMAND(33024, OnRunResetAndRunDebugMode)
  ON_UPDATE_COMMAND_UI(33024, OnUpdateIdle)
  ON_COMMAND(33111, OnRunDeviceReset)
  ON_UPDATE_COMMAND_UI(33111, OnUpdateRunDeviceReset)
  ON_COMMAND(32810, OnRunListBreakpoints)
  ON_UPDATE_COMMAND_UI(32810, OnUpdateFree)
  ON_COMMAND(32811, OnRunClearAllBreakpoints)
  ON_UPDATE_COMMAND_UI(32811, OnUpdateIdle)
  ON_COMMAND(33013, OnRunValidateBreakpoints)
  ON_UPDATE_COMMAND_UI(33013, OnUpdateRunValidateBreakpoints)
  ON_COMMAND(32815, OnRunBreakConditions)
  ON_UPDATE_COMMAND_UI(32815, OnUpdateFree)
  ON_COMMAND(32812, OnRunAddSyncOutPoint)
  ON_UPDATE_COMMAND_UI(32812, OnUpdateIdle)
  ON_COMMAND(32813, OnRunListSyncOutPoints)
  ON_UPDATE_COMMAND_UI(32813, OnUpdateFree)
  ON_COMMAND(32814, OnRunClearAllSyncOutPoints)
  ON_UPDATE_COMMAND_UI(32814, OnUpdateIdle)
  ON_COMMAND(32976, OnRunResetSyncOut)
  ON_UPDATE_COMMAND_UI(32976, OnUpdateIdle)
  ON_COMMAND(33115, OnRunTraceTriggerSet)
  ON_UPDATE_COMMAND_UI(33115, OnUpdateIdle)
  // Tool.
  ON_COMMAND(32821, OnToolRunMacro)
  ON_UPDATE_COMMAND_UI(32821, OnUpdateIdle)
  ON_COMMAND(32822, OnToolStopMacro)
  ON_UPDATE_COMMAND_UI(32822, OnUpdateMacro)
  ON_COMMAND(33006, OnToolScriptCommand)
  ON_UPDATE_COMMAND_UI(33006, OnUpdateToolScriptCommand)
  ON_COMMAND(32823, OnToolSymbolList)
  ON_UPDATE_COMMAND_UI(32823, OnUpdateFree)
  ON_COMMAND(32827, OnToolAddWatchItem)
  ON_UPDATE_COMMAND_UI(32827, OnUpdateIdle)
  ON_COMMAND(32824, OnToolOperationSettings)
  ON_UPDATE_COMMAND_UI(32824, OnUpdateToolOperationSettings)
  ON_COMMAND(32825, OnToolEnvironmentSettings)
  ON_UPDATE_COMMAND_UI(32825, OnUpdateFree)
  ON_COMMAND(33116, OnToolRealtimeLcdMonitor)
  ON_UPDATE_COMMAND_UI(33116, OnUpdateToolRealtimeLcdMonitor)
  ON_COMMAND(32980, OnToolReleaseFuse)
  ON_UPDATE_COMMAND_UI(32980, OnUpdateToolReleaseFuse)
  ON_COMMAND(32982, OnToolAdjustEepromTime)
  ON_UPDATE_COMMAND_UI(32982, OnUpdateToolAdjustEepromTime)
  ON_COMMAND(32996, OnToolEepromSettings)
  ON_UPDATE_COMMAND_UI(32996, OnUpdateToolEepromSettings)
  // Window.
  ON_COMMAND(32818, OnWindowCloseActive)
  ON_UPDATE_COMMAND_UI(32818, OnUpdateWindowCloseActive)
  ON_COMMAND(32817, OnWindowCloseAll)
  ON_UPDATE_COMMAND_UI(32817, OnUpdateWindowCloseAll)
  ON_UPDATE_COMMAND_UI(32820, OnUpdateWindowReplicate)
  ON_COMMAND(32819, OnWindowUpdate)
  ON_UPDATE_COMMAND_UI(32819, OnUpdateWindowUpdate)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, OnUpdateWindowArrange)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, OnUpdateWindowArrange)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, OnUpdateWindowArrange)
  // Help and the special modes.
  ON_COMMAND(32778, OnDownloadFirmware)
  ON_COMMAND(32783, OnRunDiagnostics)
  ON_COMMAND(32779, OnReadTcdFile)
  ON_COMMAND(32780, OnCompareTcd)
  ON_COMMAND(33109, OnHelpUpdateFirmware)
  ON_UPDATE_COMMAND_UI(33109, OnUpdateHelpUpdateFirmware)
  ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
  ON_UPDATE_COMMAND_UI(ID_APP_ABOUT, OnUpdateAppAbout)
  ON_COMMAND(32826, OnSystemInfo)
  ON_UPDATE_COMMAND_UI(32826, OnUpdateSystemInfo)
  // The memory windows' ids: empty pairs.
  ON_COMMAND_RANGE(33025, 33034, OnMemoryWindowCommand)
  ON_UPDATE_COMMAND_UI_RANGE(33025, 33034, OnUpdateMemoryWindowCommand)
  ON_COMMAND_RANGE(33047, 33047, OnMemoryWindowCommand)
  ON_UPDATE_COMMAND_UI_RANGE(33047, 33047, OnUpdateMemoryWindowCommand)
  ON_COMMAND_RANGE(33049, 33055, OnMemoryWindowCommand)
  ON_UPDATE_COMMAND_UI_RANGE(33049, 33055, OnUpdateMemoryWindowCommand)
  ON_COMMAND_RANGE(33057, 33060, OnMemoryWindowCommand)
  ON_UPDATE_COMMAND_UI_RANGE(33057, 33060, OnUpdateMemoryWindowCommand)
  ON_COMMAND_RANGE(33064, 33064, OnMemoryWindowCommand)
  ON_UPDATE_COMMAND_UI_RANGE(33064, 33064, OnUpdateMemoryWindowCommand)
  ON_COMMAND_RANGE(33066, 33067, OnMemoryWindowCommand)
  ON_UPDATE_COMMAND_UI_RANGE(33066, 33067, OnUpdateMemoryWindowCommand)
  ON_COMMAND_RANGE(33069, 33072, OnMemoryWindowCommand)
  ON_UPDATE_COMMAND_UI_RANGE(33069, 33072, OnUpdateMemoryWindowCommand)
  ON_COMMAND_RANGE(33075, 33077, OnMemoryWindowCommand)
  ON_UPDATE_COMMAND_UI_RANGE(33075, 33077, OnUpdateMemoryWindowCommand)
  ON_UPDATE_COMMAND_UI(StatusPaneId, OnUpdateStatusPane)
  ON_MESSAGE(WM_APP_2, OnApp2)
  ON_MESSAGE(WM_APP_3, OnApp3)
  ON_MESSAGE(WM_SRC_SELECT_CLOSED, OnSrcSelectClosed)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() {
  // A new monitored area starts the next sampling pass at its start.
  CNqBaseApp::s_onRealtimeAreaChanged = [] {
    if (auto* frame = dynamic_cast<CMainFrame*>(app().m_pMainWnd)) frame->m_dwRealtimeSampleAddr = 0;
  };
}

CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate() {
  if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
      !m_wndToolBar.LoadToolBar(static_cast<UINT>(app().m_nFrameResourceId)))
    return -1;
  if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
      !m_wndStatusBar.SetIndicators(kIndicators, 2))
    return -1;
  m_wndStatusBar.SetPaneInfo(1, StatusPaneId, SBPS_NORMAL, 100);
  m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
  m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
  return 0;
}

void CMainFrame::OnDestroy() {
  // The single-instance marker comes with start-up's instance check; nothing to remove yet.
  delete m_pScriptDialog;
  m_pScriptDialog = nullptr;
  m_bScriptDialogOpen = 0;
  CMDIFrameWnd::OnDestroy();
}

// --- The common rules.

void CMainFrame::OnUpdateIdle(CCmdUI* pCmdUI) { pCmdUI->Enable(idle()); }

void CMainFrame::OnUpdateProject(CCmdUI* pCmdUI) { pCmdUI->Enable(idle() && app().m_bProjectCurrent); }

void CMainFrame::OnUpdateFree(CCmdUI* pCmdUI) { pCmdUI->Enable(freeOfBusyAndMacro()); }

void CMainFrame::OnUpdateNoStep(CCmdUI* pCmdUI) { pCmdUI->Enable(!app().m_bStepping && freeOfBusyAndMacro()); }

void CMainFrame::OnUpdateAppExit(CCmdUI* pCmdUI) { OnUpdateNoStep(pCmdUI); }

void CMainFrame::OnUpdateMacro(CCmdUI* pCmdUI) { pCmdUI->Enable(app().m_bMacroRunning); }

void CMainFrame::OnUpdateSystemInfo(CCmdUI* pCmdUI) { pCmdUI->Enable(!app().m_bMacroRunning); }

void CMainFrame::OnUpdateAppAbout(CCmdUI*) {}

void CMainFrame::OnAppAbout() {
  CVexoAboutDialog about(this);
  about.DoModal();
}

void CMainFrame::OnUpdateKind(CCmdUI* pCmdUI) {
  pCmdUI->Enable(idle() && (app().m_nIceType == 7 || app().m_nIceType == 8));
}

void CMainFrame::OnUpdateFileSelectSourceFile(CCmdUI* pCmdUI) {
  pCmdUI->Enable(app().m_bDebugInfoLoaded && freeOfBusyAndMacro());
}

void CMainFrame::OnUpdateRunForceBreak(CCmdUI* pCmdUI) {
  const CNqBaseApp& a = app();
  pCmdUI->Enable(a.m_bRunning || (a.m_bStepping && freeOfBusyAndMacro()));
}

void CMainFrame::OnUpdateRunDeviceReset(CCmdUI* pCmdUI) {
  pCmdUI->Enable(idle() && FirmwareVersionNumber(app().m_strFirmwareVersion) >= 200);
}

void CMainFrame::OnUpdateHelpUpdateFirmware(CCmdUI* pCmdUI) {
  int kind = app().m_nIceType;
  bool firmware = (kind == 5 && FirmwareVersionNumber(app().m_strFirmwareVersion) >= 200) || kind == 7 || kind == 8;
  pCmdUI->Enable(idle() && firmware);
}

void CMainFrame::OnUpdateToolOperationSettings(CCmdUI* pCmdUI) {
  pCmdUI->Enable(app().m_nIceType != 5 && freeOfBusyAndMacro());
}

void CMainFrame::OnUpdateToolReleaseFuse(CCmdUI* pCmdUI) { pCmdUI->Enable(idle() && app().m_bCanReleaseFuse); }

void CMainFrame::OnUpdateToolAdjustEepromTime(CCmdUI* pCmdUI) {
  pCmdUI->Enable(idle() && app().m_bCanAdjustEepromTime);
}

void CMainFrame::OnUpdateToolEepromSettings(CCmdUI* pCmdUI) {
  pCmdUI->Enable(idle() && (app().m_bHasEepromSettings1 || app().m_bHasEepromSettings2));
}

void CMainFrame::OnUpdateWindowReplicate(CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive() != nullptr); }

void CMainFrame::OnUpdateWindowUpdate(CCmdUI* pCmdUI) {
  bool open = g_nSourceWindows || g_nDasmWindows || (g_nCodeWindows && app().m_bUpdateCodeWindow) ||
              g_nDataWindows || g_nGeneralWindows || g_nWatchWindows || g_nSfrWindows || g_nRegisterWindows ||
              g_nStatusWindows || g_nTraceWindows || g_nStackWindows || g_nRealTimeRamWindows;
  pCmdUI->Enable(idle() && open);
}

void CMainFrame::OnUpdateWindowArrange(CCmdUI* pCmdUI) {
  const CNqBaseApp& a = app();
  pCmdUI->Enable(!a.m_bRunning && !a.m_bStepping && !a.m_bBusy && anyCountedWindowOpen());
}

void CMainFrame::OnUpdateStatusPane(CCmdUI* pCmdUI) {
  const CNqBaseApp& a = app();
  pCmdUI->Enable(TRUE);
  pCmdUI->SetText(a.m_bRunning ? "Emulating..." : a.m_bStepping ? "STEP" : a.m_bMacroRunning ? "MACRO" : "");
}

void CMainFrame::OnUpdateMemoryWindowCommand(CCmdUI*) {}

LRESULT CMainFrame::OnApp2(WPARAM, LPARAM) { return 0; }

LRESULT CMainFrame::OnApp3(WPARAM, LPARAM) { return 0; }

LRESULT CMainFrame::OnSrcSelectClosed(WPARAM, LPARAM) {
  m_pSrcSelectDialog = nullptr;
  m_bSrcSelectOpen = 0;
  return 0;
}
