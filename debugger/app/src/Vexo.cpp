// Vexo, the windowed debugger; without a display it runs a macro script named on its
// command line with no window.
#include <string>
#include <vector>

#include "WindowlessRun.h"
#include "app/VexoApp.h"
#include "platform/Interrupt.h"
#include "platform/ui/WxBackend.h"
#include "status/StartupDialogs.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  CVexoApp app(args);
  if (NoDisplayNamed() && CommandLineNamesMacro(app, args)) return RunWindowless(app);
  // An interrupted save leaves no temporary file beside its target.
  platform::installInterruptCleanup();
  app.SetUiThreadCall(AfxCallOnToolkitThread);
  // Start-up's own dialogs need a window; the windowless run above goes without them.
  InstallStartupDialogs();
  const int status = AfxWinMain(app, argc, argv);
  // A second start has brought the first one forward: that is its whole work.
  return app.OtherInstanceRaised() ? 0 : status;
}
