// The frame's commands on the emulator itself: the sync-out signal's reset, the FUSE
// release, the breakpoints-valid bit, the device reset, the firmware update of the
// on-chip emulators, the TCD file's command by kind, and the dialogs of the trace start
// trigger and the EEPROM settings, which the program hands to the frame.
#include <string>

#include "files/FirmwareFiles.h"
#include "frame/MainFrame.h"
#include "frame/ViewFrames.h"
#include "platform/Path.h"
#include "platform/ui/FileDialog.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/ExecutionCommand.h"
#include "target/RegisterCommand.h"
#include "target/TargetResources.h"
#include "target/TargetSettingCommand.h"
#include "target/TraceMemoryCommand.h"

namespace {

constexpr UINT kNoHelp = static_cast<UINT>(-1);
constexpr WORD kBreakpointsValid = 0x0008;
constexpr int kFirmwareUpdateKind = 6;
constexpr int kModeSwitchPauseMs = 2000;

CNqBaseApp& app() { return *GetNqBaseApp(); }

bool idleNow() {
  const CNqBaseApp& a = app();
  return !a.m_bRunning && !a.m_bStepping && !a.m_bBusy && !a.m_bMacroRunning;
}

void runIfSet(void (*open)()) {
  if (open) open();
}

// The firmware image the user chooses, a name without extension completed with the
// emulator's own ("firmware" becomes "firmware.bvf"); empty when cancelled.
CString chooseFirmwareFile(CWnd* owner) {
  CNqBaseApp& a = app();
  const bool belvoran = a.m_strIceName == "Belvoran";
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY,
                     a.LoadResourceString(belvoran ? IDS_FIRMWARE_BVF_FILTER : IDS_FIRMWARE_VMF_FILTER), owner);
  const CString title = a.LoadResourceString(IDS_LOAD_FIRMWARE_TITLE);
  dialog.m_ofn.lpstrTitle = title;
  if (dialog.DoModal() != IDOK) return CString();
  std::string path = dialog.GetPathName().str();
  if (platform::extensionDot(path) == std::string::npos || path.back() == '.')
    path += std::string(path.back() == '.' ? "" : ".") + (belvoran ? "bvf" : "vmf");
  return CString(path);
}

}  // namespace

void CMainFrame::OnRunResetSyncOut() { CExecutionCommand().ResetSyncOut(); }

void CMainFrame::OnToolReleaseFuse() {
  CNqBaseApp& a = app();
  if (a.DoMessageBox(a.LoadResourceString(IDS_FUSE_CLEAR_QUESTION), MB_YESNO | MB_ICONQUESTION, kNoHelp) != IDYES)
    return;
  CTargetSettingCommand().FuseClear();
}

void CMainFrame::OnToolAdjustEepromTime() { runIfSet(s_openEepromWriteTime); }

void CMainFrame::OnToolEepromSettings() { runIfSet(s_openEepromSettings); }

void CMainFrame::OnRunTraceTriggerSet() { runIfSet(s_openTraceTrigger); }

void CMainFrame::OnSystemInfo() { runIfSet(s_openSystemInfo); }

void CMainFrame::OnRunValidateBreakpoints() {
  CExecutionCommand* exec = app().m_pExecCmd;
  if (!exec) return;
  exec->ReadBreakConditions();
  exec->m_wBreakConditions ^= kBreakpointsValid;
  exec->SendBreakConditions();
}

void CMainFrame::OnUpdateRunValidateBreakpoints(CCmdUI* pCmdUI) {
  const CNqBaseApp& a = app();
  pCmdUI->Enable(idleNow());
  if (a.m_bStartupDone && !a.m_bStepping && !a.m_bBusy && !a.m_bMacroRunning && a.m_pExecCmd)
    pCmdUI->SetCheck((a.m_pExecCmd->m_wBreakConditions & kBreakpointsValid) != 0);
}

void CMainFrame::OnRunDeviceReset() {
  CNqBaseApp& a = app();
  if (!idleNow()) return;
  a.m_bBusy = 1;
  CWaitCursor wait;
  CExecutionCommand reset;
  reset.ResetSystem(0);
  if (a.m_nIceType == 5 && reset.IsOk())
    a.DoMessageBox(a.LoadResourceString(IDS_DEVICE_RESET_DONE), MB_ICONINFORMATION, kNoHelp);
  CPcAddress pc;
  if (a.m_pRegisterCmd) a.m_pRegisterCmd->GetPC(pc);
  // The windows follow whatever the reset did, also when it failed.
  UpdateDocumentsOf({g_pSourceTemplate, g_pDasmTemplate, g_pWatchTemplate, g_pSfrTemplate, g_pDataTemplate,
                     g_pGeneralTemplate, g_pStackTemplate});
  RedrawFirstViewsOf({g_pRegisterTemplate, g_pRegister2Template});
  if (a.m_bHasTrace && (a.m_wResetOptions & 0x0004) && a.m_pTraceMemCmd) {
    a.m_pTraceMemCmd->ClearTrace();
    UpdateDocumentsOf({g_pTraceTemplate, g_pTraceSimTemplate});
  }
  UpdateStatusAll();
  a.m_bBusy = 0;
}

void CMainFrame::OnFileLoadTcd() {
  const int kind = app().m_nIceType;
  if (kind == 5 || kind == 7 || kind == 8)
    OnFileLoadIcd();
  else
    OnReadTcdFile();
}

// The emulator goes into its firmware update mode and takes the image; in every outcome
// after the switch the debugger ends through its normal exit, and must be started anew.
void CMainFrame::OnHelpUpdateFirmware() {
  CNqBaseApp& a = app();
  if (a.m_bProjectCurrent) {
    const int answer = a.DoMessageBox(a.LoadResourceString(IDS_SAVE_PROJECT_QUESTION),
                                      MB_YESNOCANCEL | MB_ICONQUESTION, kNoHelp);
    if (answer == IDCANCEL) return;
    if (answer == IDYES) OnFileSaveProject();
  }
  const CString path = chooseFirmwareFile(this);
  if (path.IsEmpty()) return;
  if (!CTargetSettingCommand().EnterFirmwareUpdateMode().IsOk()) return EndAfterFirmwareUpdate();
  GetUiService().WaitMs(kModeSwitchPauseMs);
  a.m_bBusy = 1;
  a.EnableViewFrames(FALSE);
  OnWindowCloseAll();
  delete a.m_pConnection;
  a.m_nIceType = kFirmwareUpdateKind;
  a.m_pConnection = new CTargetResources(a.m_nIceType, a.m_nComMode, a.m_nBaudrate, a.m_nPort, a.m_nDebugMode);
  if (!a.m_pConnection->IsOk()) {
    a.ShowMessageId(IDS_FIRMWARE_UPDATE_FAILED, MB_ICONSTOP | MB_SYSTEMMODAL, kNoHelp);
    return EndAfterFirmwareUpdate();
  }
  CFirmwareUpdateFile image(path, 0);
  image.WriteToTarget();
  if (!image.IsOk()) return EndAfterFirmwareUpdate();
  if (image.VerifyTarget() != 1 || !image.IsOk())
    a.ShowMessageId(IDS_FIRMWARE_UPDATE_FAILED, MB_ICONSTOP | MB_SYSTEMMODAL, kNoHelp);
  else
    a.ShowMessageId(IDS_FIRMWARE_UPDATE_DONE, MB_ICONINFORMATION | MB_SYSTEMMODAL, kNoHelp);
  EndAfterFirmwareUpdate();
}

void CMainFrame::EndAfterFirmwareUpdate() {
  CNqBaseApp& a = app();
  a.m_bConfirmExit = 0;
  a.m_nIceType = kFirmwareUpdateKind;
  a.m_bBusy = 0;
  // No question stands in the way: the window goes, and the program with it.
  DestroyWindow();
}
