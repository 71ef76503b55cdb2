// Trel, the linker: objects and libraries of the J5 tool chain into one absolute file.
#include <unistd.h>

#include <cstdlib>

#include "Driver.h"
#include "Link.h"

int main(int argc, char** argv) {
  trel::Link link;
  if (const char* sorvi = std::getenv("SORVI")) link.sorvi = sorvi;
  link.inIsTerminal = ::isatty(STDIN_FILENO) != 0;
  return trel::run_trel(link, argc, argv);
}
