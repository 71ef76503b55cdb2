#include <string>
#include <vector>

#include "Driver.h"
#include "compiler/VersionRecord.h"
#include "platform/Interrupt.h"

// The version report reads this record from the program file.
J5_VERSION_RECORD(compiler::kCompilerVersion);

int main(int argc, char** argv) {
  // Ctrl-C reaches the running pass from the terminal; the driver waits for it, then
  // removes its private folder and partial outputs and ends with status 3.
  platform::installInterruptFlag();
  std::vector<std::string> args(argv, argv + argc);
  return tarn::run_tarn(args, stdout);
}
