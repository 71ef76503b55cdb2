// One assembler run: every table the modules of Kasmo share, gathered in one object that
// is made fresh for each run, so that a run never sees the state of a previous one.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "AblReader.h"
#include "CDebug.h"
#include "Content.h"
#include "Device.h"
#include "Diag.h"
#include "Expr.h"
#include "G_branch.h"
#include "Lex.h"
#include "Listout.h"
#include "Location.h"
#include "Options.h"
#include "Recout.h"
#include "Segments.h"
#include "Stmt.h"
#include "Symbols.h"
#include "Target.h"

namespace kasmo {

// The print file's layout settings.
struct PrintLayout {
  std::string title;
  bool tabByOption = false;
  OncePos tab;
  OncePos page;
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
  TargetState target;
  SegmentState seg;
  ContentState content;
  AsmDebugState asmDebug;
  AblState abl;
  std::uint32_t effectiveOutputFlags = 0;  // OutputFlags after pass 1, which decide the files
  std::array<std::uint8_t, 3> cVersion{};  // CVERSION's operands
  bool cFileSeen = false;                  // a CFILE directive met in pass 1
  OncePos cVersionOnce;
  CDebugState cdebug;
  int prevAccessClass = 0;  // of the instruction-combination checks
  int pass = P_CommandLine;
  std::FILE* console = stdout;
  std::FILE* errOut = stdout;  // the error file, or the console
  std::string dateText;
  PrintLayout print;
  ListState list;
  GBranchState gbranch;
  std::uint32_t linesInPass1 = 0;
  bool objectOpen = false;     // pass 2 writes the object file (a fatal error deletes it)
  std::string targetName = "STANDARD";
  std::string coreName;
  std::vector<KeywordEntry> mnemonics;
};

// True while the run lists a source against the linker's ABL file (/A).
inline bool absoluteListing(const Asm& a) { return (a.opt.assemblyFlags & AF_Absolute) != 0; }

// Runs Kasmo on the arguments (without the program name); returns the exit status.
int runKasmo(const std::vector<std::string>& args, std::FILE* console = stdout);
// The same run on a given run object, which keeps its tables for inspection.
int runKasmo(Asm& a, const std::vector<std::string>& args);

}  // namespace kasmo
