/*
 * Writes the usage text to the diagnostics console in two pages, with a prompt and a wait for
 * Enter between them.
 */
#include "Usage.h"

#include <cstdio>

#include "Pass2.h"
#include "compiler/UsagePause.h"

namespace yorva {

namespace {

// Each piece is one heading with its options, and adjacent literals join into one piece. fputs
// adds no line end, so each piece must bring its own.
const char* const kFirstPage[] = {
    "Usage: \tYORVA @[path]response_file\n\tYORVA [path]filename...\n",
    "\t\t\t       -C MEMORY MODEL-\n/MS small memory model\t\t\t/ML large memory model\n/near near data access "
    "specifier\t/far far data access specifier\n/nofar restrict FAR access\n",
    "\t\t\t        -OPTIMIZATION-\n/Ot optimize for speed\t\t\t/Om enable maximum optimizations\n/Og enable global "
    "optimizations\t\t/Ol loop optimizations\n/Od disable optimizations\t\t/Oa ignore aliasing\n/Orp - enable "
    "optimization by register push/ pop routine\n/Orpn - disable optimization by register push/ pop routine\n",
    "\t\t\t       -CODE GENERATION-\n/Fa[filename] assembly listing file\n",
    "\t\t\t\t   -STACK-\n/SS <constant> change stack size\n",
    "\t\t\t\t   -DEBUG-\n/SD generate debug information\n",
    "\t\t\t\t-MISCELLANEOUS-\n/W <constant> set warning level\n/SL <constant> change maximum identifier length\n",
};

// Kept apart from the first page because it is printed after the wait.
const char kSecondPage[] =
    "/SYS change compiler segment naming strategy\n/Zs local variable on stack\n/Lv register/stack info for local "
    "variable/arguments\n";

}  // namespace

void print_usage(Pass2& p) {
  std::FILE* out = p.diag.console;
  for (const char* piece : kFirstPage) std::fputs(piece, out);
  std::fputs("Press <return> to continue \n", out);
  // The prompt must leave the buffer before the wait, or the user could be held up without seeing
  // why.
  std::fflush(out);
  compiler::wait_for_enter();
  std::fputs(kSecondPage, out);
}

}  // namespace yorva
