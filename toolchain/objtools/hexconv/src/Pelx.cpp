// Pelx, the HEX converter: merges HEX and S-record files into one image.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Driver.h"
#include "platform/Interrupt.h"

int main(int argc, char** argv) {
  platform::installInterruptCleanup();
  std::vector<std::string> args(argv + 1, argv + argc);
  return pelx::runPelx(args, std::getenv("DCL"), stdout);
}
