// RST, SRC, URST, OSC and XT: the target reset with what the reset condition also clears,
// the reset condition itself, the user reset and the two clock sources.
#include "frame/MainFrame.h"
#include "frame/ViewFrames.h"
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroLog.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/ExecutedMemoryAccess.h"
#include "target/ExecutionCommand.h"
#include "target/TargetSettingCommand.h"
#include "target/TraceMemoryCommand.h"

namespace {

// The reset condition's bits: what a reset also clears.
constexpr WORD kResetClearsTrace = 4, kResetClearsExecuted = 2;
constexpr int kKindSet = 260, kKindTrace = 210, kKindIe = 211;
constexpr int kKindOn = 270;
constexpr int kKindIn = 280, kKindOut = 281;
// The clock settings as the target reports them.
constexpr BYTE kClockIn = 0, kClockOut = 1, kClockNone = 2;

CNqBaseApp& app() { return *GetNqBaseApp(); }

// Every window shows the target as the reset left it, in the order their contents
// depend on each other.
void refreshAfterReset() {
  UpdateDocumentsOf({g_pSourceTemplate});
  RedrawFirstViewsOf({g_pDasmTemplate});
  UpdateDocumentsOf({g_pRegisterTemplate, g_pRegister2Template});
  UpdateStatusAll();
  UpdateDocumentsOf({g_pWatchTemplate, g_pSfrTemplate, g_pDataTemplate, g_pGeneralTemplate, g_pStackTemplate});
  RefreshInterruptWindows();
}

void clearTracePointer() {
  CNqBaseApp& a = app();
  // Start-up makes the trace command object only for a target information with trace.
  CTraceMemoryCommand own(TRUE);
  (a.m_pTraceMemCmd ? *a.m_pTraceMemCmd : own).ClearTrace();
  UpdateDocumentsOf({g_pTraceTemplate, g_pTraceSimTemplate});
}

const char* onOff(bool on) { return on ? "ON" : "OFF"; }

const char* clockName(BYTE setting) {
  switch (setting) {
    case kClockIn: return "IN";
    case kClockOut: return "OUT";
    case kClockNone: return "None";
    default: return "Aux";
  }
}

// OSC and XT: the setting shown, or each IN and OUT written while the target offers the
// choice (a clock of None or Aux stays as it is).
void clockCommand(CMainFrame& frame, MacroParams& params, const char* name, BYTE (CTargetSettingCommand::*get)(),
                  CTargetSettingCommand& (CTargetSettingCommand::*set)(BYTE)) {
  CTargetSettingCommand& command = *app().m_pSettingCmd;
  const BYTE current = (command.*get)();
  if (params.GetSize() == 0) return MacroLogText(frame, std::string("\r\n") + name + " : " + clockName(current));
  if (current != kClockIn && current != kClockOut) return;
  for (int i = 0; i < params.GetSize(); ++i) {
    if (params[i].kind == kKindIn) (command.*set)(kClockIn);
    if (params[i].kind == kKindOut) (command.*set)(kClockOut);
  }
}

}  // namespace

void CMainFrame::MacroReset() {
  CNqBaseApp& a = app();
  if (a.m_bRunning || a.m_bStepping || a.m_bBusy) return;
  a.m_bBusy = 1;
  if (a.m_bHasExecutedMemory && (a.m_wResetOptions & kResetClearsExecuted) && a.m_pEmuSystemCmd) {
    a.m_pEmuSystemCmd->ClearExecutedMemory();
    MarkStatusCoverageStale();
  }
  CExecutionCommand& exec = a.m_pExecCmd->Reset(0).CheckBreakAfterGo(FALSE);
  if (a.m_nIceType == 5 && exec.IsBreakDetected()) MacroLogError(*this, IDS_TARGET_RESET_DONE);
  refreshAfterReset();
  if (a.m_bHasTrace && (a.m_wResetOptions & kResetClearsTrace)) clearTracePointer();
  a.m_bBusy = 0;
}

void CMainFrame::MacroResetCondition(MacroParams& params) {
  CNqBaseApp& a = app();
  bool trace = (a.m_wResetOptions & kResetClearsTrace) != 0, executed = (a.m_wResetOptions & kResetClearsExecuted) != 0;
  if (params.GetSize() == 0) {
    MacroLogText(*this, std::string("\r\nReset condition\r\n Trace : ") + onOff(trace) + "\r\n IE : " + onOff(executed));
    return;
  }
  const bool state = params[0].kind == kKindSet;
  for (int i = 1; i < params.GetSize(); ++i) {
    if (params[i].kind == kKindTrace) trace = state;
    if (params[i].kind == kKindIe) executed = state;
  }
  a.m_wResetOptions = static_cast<WORD>((trace ? kResetClearsTrace : 0) | (executed ? kResetClearsExecuted : 0));
}

void CMainFrame::MacroUserReset(MacroParams& params) {
  CNqBaseApp& a = app();
  if (params.GetSize() == 0) {
    // While the target runs the setting last read or set is shown.
    if (!a.m_bRunning) a.m_nUserReset = a.m_pSettingCmd->GetUserReset();
    MacroLogText(*this, std::string("\r\nUser Reset : ") + onOff(a.m_nUserReset == 1));
    return;
  }
  const BYTE on = params[0].kind == kKindOn ? 1 : 0;
  a.m_pSettingCmd->SetUserReset(on);
  a.m_nUserReset = on;
}

void CMainFrame::MacroOscillator(MacroParams& params) {
  clockCommand(*this, params, "OSC", &CTargetSettingCommand::GetOscillator, &CTargetSettingCommand::SetOscillator);
}

void CMainFrame::MacroXtClock(MacroParams& params) {
  clockCommand(*this, params, "XT", &CTargetSettingCommand::GetXtClock, &CTargetSettingCommand::SetXtClock);
}
