// The usage text. Between its two halves it waits for Enter, but only when standard input
// is a terminal: a pipe or CI never waits, and end of input ends the wait too.
#include <cstdio>

#include "Options.h"
#include "Pass1.h"
#include "compiler/UsagePause.h"

namespace yelta {

namespace {

// The pieces go out back to back through fputs, which adds no newline, so each one carries its own
// line ends and a piece without a final \n would run into the next. Tabs place the headings and
// the second column, so a longer option text may need fewer tabs after it.
const char* const kFirstHalf[] = {
    "Usage: \tYELTA @[path]response_file\n\tYELTA /T string [Options...] [path]filename...\n   /T string Specify "
    "the operand string for TYPE instruction\n\n",
    "\t\t\t       -MEMORY MODEL-\n/MS small model\t\t\t\t/near near data access specifier\n/ML large "
    "model\t\t\t\t/far  far data access specifier\n/nofar restrict FAR access\n",
    "\t\t           -OPTIMIZATION-\n/Ot optimize for speed\t\t\t/Ol enable loop optimizations\n/Om enable "
    "maximum optimizations\t/Og enable global optimizations\n/Od disable optimizations\t\t/Oa ignore "
    "aliasing\n/Orp - enable optimization by register push/ pop routine\n/Orpn - disable optimization by "
    "register push/ pop routine\n",
    "\t\t\t -OUTPUT FILES-\n/Fi[filename] intermediate code file\t/CT <filename> list calltree in a file\n/Zg "
    "generate function prototypes\t/LE generate list file\n",
    "\t\t\t -PREPROCESSOR-\n/LP preprocessed output in a file\t/I <directory> include file directory\n/PC "
    "preprocessed output with comments\t/D <identifier>[=[string]] define macro\n/U <identifier> undefine "
    "macro\n",
};

// Starts right after the newline that closes the prompt, so its first heading needs no line break
// of its own. CommandLineTest.cpp matches the prompt, that newline and the STACK heading as one
// string, tabs included.
const char* const kSecondHalf[] = {
    "\t\t\t\t   -STACK-\n/ST generate stack probe routine\t/SS <constant> change stack size\n\t\t\t    "
    "-DEBUG-\n/SD generate debug information\n",
    "\t\t\t -MISCELLANEOUS-\n/J default char type is unsigned\n/PF use comma as delimiter for pragma "
    "arguments\n/SL <constant> change maximum identifier length\n/W <constant> set warning level\n/Wc <warning "
    "number> [,warning number,...]\n    change the specified warning(s) to error(s)\n/Wa change all warnings to "
    "errors\n",
    "/NOWIN do not use romwindow area\n/Ff use fast emulation library\n/KJ support SHIFT-JIS kanji characters in "
    "strings\n@ <filename> response file\n/Za disable extensions\n/Zp Special packing for structure/union\n/Zc do "
    "not generate separate segment per function\n",
};

}  // namespace

void print_usage(Pass1& p) {
  std::FILE* out = p.diag.console;
  for (const char* piece : kFirstHalf) std::fputs(piece, out);
  std::fputs("(Press <return> to continue)", out);
  // The prompt has no newline, so a buffered stream could hold it back; without the flush the user
  // might face a silent wait.
  std::fflush(out);
  compiler::wait_for_enter();
  // Ends the prompt's line even when no Enter was typed, as with input from /dev/null.
  std::fputs("\n", out);
  for (const char* piece : kSecondHalf) std::fputs(piece, out);
}

}  // namespace yelta
