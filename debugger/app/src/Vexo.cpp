// Vexo, the windowed debugger.
#include <string>
#include <vector>

#include "app/VexoApp.h"
#include "platform/Interrupt.h"
#include "platform/ui/WxBackend.h"

int main(int argc, char** argv) {
  // An interrupted save leaves no temporary file beside its target.
  platform::installInterruptCleanup();
  CVexoApp app(std::vector<std::string>(argv + 1, argv + argc));
  return AfxWinMain(app, argc, argv);
}
