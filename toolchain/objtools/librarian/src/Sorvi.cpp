// Sorvi, the librarian: creates and edits libraries of object modules.
#include <cstdio>
#include <string>
#include <vector>

#include "Driver.h"
#include "platform/Interrupt.h"

int main(int argc, char** argv) {
  platform::installInterruptCleanup();
  std::vector<std::string> args(argv + 1, argv + argc);
  return sorvi::runSorvi(args, stdin, stdout);
}
