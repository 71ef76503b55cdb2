// Wyst, the object converter: one absolute file into Intel HEX or S-records.
#include <string>
#include <vector>

#include "Driver.h"
#include "platform/Interrupt.h"

int main(int argc, char** argv) {
  platform::installInterruptCleanup();
  wyst::Console console;
  std::vector<std::string> args(argv + 1, argv + argc);
  return wyst::runWyst(args, console);
}
