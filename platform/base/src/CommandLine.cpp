#include "platform/CommandLine.h"

#include "platform/Path.h"

namespace platform {

bool isOptionWord(std::string_view arg) {
  if (arg.empty() || (arg[0] != '/' && arg[0] != '-')) return false;
  // "/home/me/prog.asm" is a file, not the option "H" with an operand.
  return !pathExists(arg);
}

}  // namespace platform
