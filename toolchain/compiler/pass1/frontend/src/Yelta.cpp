// Yelta: the first pass of the C compiler, started by the driver Tarn for each C source.
#include <cstdio>
#include <string>
#include <vector>

#include "CrashGuard.h"
#include "PassDriver.h"
#include "platform/Interrupt.h"

int main(int argc, char** argv) {
  // Diagnostics reach the console line by line, so none is lost to a crash.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  platform::installInterruptFlag();
  yelta::install_crash_handlers();
  std::vector<std::string> args(argv, argv + argc);
  return yelta::run_yelta(args);
}
