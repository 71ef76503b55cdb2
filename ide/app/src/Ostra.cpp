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
  // An interrupted save leaves no temporary file beside its target.
  platform::installInterruptCleanup();
  const int status = AfxWinMain(app, argc, argv);
  AfxSetResourceSet(nullptr);
  return status;
}
