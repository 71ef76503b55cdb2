// Ostra, the development environment: an optional project file on its command line.
#include <string>
#include <vector>

#include "frame/OstraApp.h"
#include "platform/Interrupt.h"
#include "platform/ui/Locale.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WxBackend.h"
#include "resources/OstraResourceSet.h"

int main(int argc, char** argv) {
  COstraResourceSet resources(IsJapaneseUserLocale() ? StringLanguage::Japanese : StringLanguage::English);
  AfxSetResourceSet(&resources);
  COstraApp app(std::vector<std::string>(argv + 1, argv + argc));
  // SIGTERM (a logout) and SIGINT end the program through its main loop, which keeps the
  // settings as Exit does; a save under way finishes first.
  platform::installInterruptFlag();
  const int status = AfxWinMain(app, argc, argv);
  AfxSetResourceSet(nullptr);
  return status;
}
