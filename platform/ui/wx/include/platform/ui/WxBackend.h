// The toolkit back end of the window framework: native windows for frames, the event
// loop around the application object, and the user-interface service of the windowed
// program. No toolkit header is included here, so that code which starts a program
// stays light to compile.
#pragma once

#include <functional>

#include "platform/ui/CWinApp.h"

class wxEventLoopBase;

// Runs a windowed program: starts the toolkit, installs the window back end and the
// windowed user-interface service, runs InitInstance, the event loop until the main
// window is gone and ExitInstance, and returns the exit code (1 when the toolkit or
// InitInstance fails).
int AfxWinMain(CWinApp& app, int argc, char** argv);

// Runs the action on the user-interface thread at the toolkit's next turn; callable from
// any thread.
void AfxCallOnToolkitThread(std::function<void()> action);

// The toolkit for a scope without running a program's loop (the smoke tests): started,
// with the window back end installed; the user-interface service stays as it is.
class CToolkitSession {
 public:
  CToolkitSession();
  ~CToolkitSession();
  CToolkitSession(const CToolkitSession&) = delete;
  CToolkitSession& operator=(const CToolkitSession&) = delete;
  bool IsReady() const { return m_bReady; }

 private:
  bool m_bReady = false;
  wxEventLoopBase* m_pLoop = nullptr;
};

// Installs the windowed user-interface service (message boxes, progress and status
// boxes, the pump, the wait cursor, system colours); returns the one it replaces.
CUiService* InstallToolkitUiService();
