// The stop check the driver makes before each command and the displays before each item.
#include "macrorun/MacroStop.h"

#include "frame/MainFrame.h"
#include "log/LogView.h"
#include "macrorun/MacroRun.h"
#include "platform/Interrupt.h"
#include "platform/ui/UiService.h"
#include "platform/ui/Wnd.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

void PumpMacroMessages() {
  GetUiService().PumpPending();
  AfxPumpPostedMessages();
  AfxRunDueTimers();
}

bool MacroStopConfirmed(CMainFrame& frame) {
  CNqBaseApp& a = *GetNqBaseApp();
  // An interrupt of a run without windows is Stop macro answered Yes.
  const bool interrupted = platform::interruptRequested();
  if (a.m_bMacroRunning == 1 && !interrupted) return false;
  bool cancel = interrupted || a.DoMessageBox(a.LoadResourceString(IDS_MACRO_TERMINATE_QUESTION),
                                              MB_YESNO | MB_ICONQUESTION, static_cast<UINT>(-1)) == IDYES;
  if (!cancel) {
    a.m_bMacroRunning = 1;
    return false;
  }
  const CString canceled = a.LoadResourceString(IDS_MACRO_CANCELED);
  frame.m_pLogView->AppendLogAtCaret("\r\n");
  frame.m_pLogView->AppendLogAtCaret(canceled);
  frame.m_nMacroRunEnd = MacroRunEnd::Aborted;
  MacroCommandError(frame, canceled.str());
  return true;
}
