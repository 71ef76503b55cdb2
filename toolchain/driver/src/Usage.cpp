/*
 * Writes the banner and the two-page option summary as fixed text to the stream the caller passes.
 * The summary lies in two arrays of text pieces, which are written in order with a prompt and a
 * wait between them. No state is kept from one call to the next.
 */
#include "Usage.h"

#include "compiler/UsagePause.h"

namespace tarn {

namespace {

// Adjacent literals join into one string, so only a comma starts the next piece. fputs adds no
// line end, which is why each piece carries its own.
const char* const kFirstPage[] = {
    "Usage: \tTARN @[path]response_file\n\tTARN /T string [Options...] [path]filename...\n   /T string Specify "
    "the operand string for TYPE instruction\n\n",
    "\t\t\t       -MEMORY MODEL-\n/MS small model\t\t\t\t/near near data access specifier\n/ML large "
    "model\t\t\t\t/far  far data access specifier\n/nofar restrict FAR access\n",
    "\t\t           -OPTIMIZATION-\n/Ot optimize for speed\t\t\t/Ol enable loop optimizations\n/Om enable "
    "maximum optimizations\t/Og enable global optimizations\n/Od disable optimizations\t\t/Oa enable alias "
    "checks\n/Orp - enable optimization by register push/ pop routine\n/Orpn - disable optimization by "
    "register push/ pop routine\n",
    "\t\t\t -OUTPUT FILES-\n/LE generate list file\t\t\t/Fa[filename] assembly listing file\n/CT <filename> "
    "list calltree in a file\t/Zg generate function prototypes\n",
    "\t\t\t -PREPROCESSOR-\n/LP preprocessed output in a file\t/I <directory> include file directory\n/PC "
    "preprocessed output with comments\t/D <identifier>[=[string]] define macro\n/U <identifier> undefine "
    "macro\n",
};

// The last two pieces belong to one group under a single heading, so they must stay together and
// in this order.
const char* const kSecondPage[] = {
    "\t\t\t\t   -STACK-\n/ST generate stack probe routine\t/SS <constant> change stack size\n",
    "\t\t\t       -DEBUG-\n/SD generate debug information\n",
    "\t\t\t -MISCELLANEOUS-\n/J default char type is unsigned\n/PF use comma as delimiter for pragma "
    "arguments\n/SL <constant> change maximum identifier length\n/SYS change compiler segment naming "
    "strategy\n/W <constant> set warning level\n/Wc <warning number> [,warning number,...]\n    change the "
    "specified warning(s) to error(s)\n",
    "/Wa change all warnings to errors\n/NOWIN do not use ROM WINDOW area\n/Ff use fast emulation library\n/Za "
    "disable extensions\n/KJ support SHIFT-JIS Kanji characters in strings\n/Lv register/stack information for "
    "local variable/arguments\n/Zs local variable on stack\n/Zp Special packing for structure/union\n/Zc do not "
    "generate separate segment per function\n/V version information\n@ <filename> response file\n",
};

}  // namespace

// The version is a literal here, separate from the record that /V reads, so a new version number
// has to be entered here too.
void print_banner(std::FILE* out) {
  std::fputs("TARN C Compiler, Ver.3.41.8\nJ5 tool set, Copyright (C) Vorne\n\n", out);
}

void print_usage(std::FILE* out) {
  for (const char* piece : kFirstPage) std::fputs(piece, out);
  std::fputs("Press <return> to continue \n", out);
  // A stream that is not line-buffered may still hold the prompt; without the flush the wait could
  // begin before the user sees it.
  std::fflush(out);
  compiler::wait_for_enter();
  for (const char* piece : kSecondPage) std::fputs(piece, out);
}

}  // namespace tarn
