// Wyst, the object converter: one absolute file into Intel HEX or S-records.
#include <string>
#include <vector>

#include "Driver.h"

int main(int argc, char** argv) {
  wyst::Console console;
  std::vector<std::string> args(argv + 1, argv + argc);
  return wyst::runWyst(args, console);
}
