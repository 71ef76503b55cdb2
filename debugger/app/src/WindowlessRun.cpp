#include "WindowlessRun.h"

#include <cstdio>
#include <cstdlib>

#include "app/VexoApp.h"
#include "frame/Startup.h"
#include "log/LogView.h"
#include "macrorun/MacroRun.h"
#include "platform/Interrupt.h"
#include "platform/ui/Wnd.h"

namespace {

bool named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

int exitStatusOf(MacroRunEnd end) {
  switch (end) {
    case MacroRunEnd::Completed: return 0;
    case MacroRunEnd::Aborted: return 2;
    case MacroRunEnd::CommandFailed: return 3;
    default: return 1;
  }
}

}  // namespace

bool NoDisplayNamed() { return !named("DISPLAY") && !named("WAYLAND_DISPLAY"); }

bool CommandLineNamesMacro(CVexoApp& app, const std::vector<std::string>& args) {
  // Start-up reads the command line again after the profile; reading it first changes
  // nothing it decides.
  ApplyCommandLine(app, args);
  return !app.m_strMacroFile.IsEmpty();
}

int RunWindowless(CVexoApp& app) {
  // Interrupts stop the script at its next command, so the run still ends in order.
  platform::installInterruptFlag();
  SetLogTranscript(stdout);
  SetMacroErrorStream(stderr);
  app.RunBesideOthers();
  app.m_bWindowless = TRUE;
  int status = 1;
  if (app.InitInstance()) {
    status = exitStatusOf(app.GetMainFrame()->m_nMacroRunEnd);
    // EXIT's close request; a script that ended otherwise closes the window here.
    AfxPumpPostedMessages();
    if (app.m_pMainWnd && app.m_pMainWnd->IsWindow()) app.m_pMainWnd->DestroyWindow();
    AfxPumpPostedMessages();
  }
  app.ExitInstance();
  // Every log line begins with a line break; this one ends the last.
  std::fputc('\n', stdout);
  SetLogTranscript(nullptr);
  SetMacroErrorStream(nullptr);
  return status;
}
