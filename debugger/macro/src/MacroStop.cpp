// The stop check the driver makes before each command and the displays before each item.
#include "macrorun/MacroStop.h"

#include "log/LogView.h"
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

bool MacroStopConfirmed(CLogView& log) {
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
  log.AppendLogAtCaret("\r\n");
  log.AppendLogAtCaret(a.LoadResourceString(IDS_MACRO_CANCELED));
  return true;
}
