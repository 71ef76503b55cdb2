// One assembler run: every table the modules of Kasmo share, gathered in one object that
// is made fresh for each run, so that a run never sees the state of a previous one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Device.h"
#include "Diag.h"
#include "Expr.h"
#include "Lex.h"
#include "Location.h"
#include "Options.h"
#include "Stmt.h"
#include "Symbols.h"

namespace kasmo {

// Where a directive that may stand once was first accepted.
struct OncePosition {
  bool taken = false;
  std::uint32_t line = 0;
  std::uint32_t stmt = 0;
};

// The print file's layout settings.
struct PrintLayout {
  std::string title;
  bool tabByOption = false;
  OncePosition tab;
  OncePosition page;
  bool newPage = false;  // PAGE without operands in pass 2
};

// Pass numbers: 0 command line, 1 and 2 the assembly passes, 3 between them.
enum PassNumber : int { P_CommandLine = 0, P_One = 1, P_Two = 2, P_Between = 3 };

struct Asm {
  Asm();
  Settings opt;
  FileTable files;
  DiagState diag;
  LexState lex;
  SymbolState sym;
  ExprState expr;
  StmtState stmt;
  LocationState loc;
  DeviceState dev;
  int pass = P_CommandLine;
  std::FILE* console = stdout;
  std::FILE* errOut = stdout;  // the error file, or the console
  std::string dateText;
  PrintLayout print;
  std::uint32_t linesInPass1 = 0;
  bool objectOpen = false;     // pass 2 writes the object file (a fatal error deletes it)
  std::string targetName = "STANDARD";
  std::string coreName;
};

// Runs Kasmo on the arguments (without the program name); returns the exit status.
int runKasmo(const std::vector<std::string>& args, std::FILE* console = stdout);

}  // namespace kasmo
