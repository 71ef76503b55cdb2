// Yorva: the second pass of the C compiler, started by the driver Tarn for each source.
#include <cstdio>
#include <string>
#include <vector>

#include "PassDriver.h"
#include "compiler/CrashGuard.h"
#include "platform/Interrupt.h"

int main(int argc, char** argv) {
  // Diagnostics reach the console line by line, so none is lost to a crash.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  platform::installInterruptFlag();
  compiler::install_crash_handlers();
  std::vector<std::string> args(argv, argv + argc);
  return yorva::run_yorva(args);
}
