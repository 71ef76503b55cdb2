// Kasmo: the relocatable assembler for the J5 core.
#include <string>
#include <vector>

#include "Asm.h"
#include "platform/Interrupt.h"

int main(int argc, char** argv) {
  platform::installInterruptFlag();
  std::vector<std::string> args(argv + 1, argv + argc);
  return kasmo::runKasmo(args);
}
