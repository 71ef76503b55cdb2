/*
 * Waits for Enter on a terminal; redirected input or a failed read returns at once.
 */
#include "compiler/UsagePause.h"

#include <unistd.h>

namespace compiler {

void wait_for_enter() {
  if (!::isatty(STDIN_FILENO)) return;
  char c;
  while (::read(STDIN_FILENO, &c, 1) == 1)
    if (c == '\r' || c == '\n') return;
}

}  // namespace compiler
