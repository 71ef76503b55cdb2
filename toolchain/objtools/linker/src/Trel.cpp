// Trel, the linker: objects and libraries of the J5 tool chain into one absolute file.
#include <unistd.h>

#include <cstdlib>

#include "Driver.h"
#include "Link.h"
#include "platform/ToolFolders.h"

int main(int argc, char** argv) {
  trel::Link link;
  // Without SORVI the libraries are those of the tool set's own library folder.
  const char* sorvi = std::getenv("SORVI");
  link.sorvi = sorvi && *sorvi ? sorvi : platform::toolFolder(platform::ToolFolder::Libraries);
  link.inIsTerminal = ::isatty(STDIN_FILENO) != 0;
  return trel::run_trel(link, argc, argv);
}
