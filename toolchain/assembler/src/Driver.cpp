// The order of a run: command line, pass 1, output files, pass 2, lists and summary,
// exit status. The driver only calls the phases in this order and stops where they say.
#include <ctime>
#include <unistd.h>

#include "Asm.h"
#include "InputFiles.h"
#include "Messages.h"
#include "platform/Interrupt.h"
#include "platform/Path.h"
#include "platform/ReplacingFile.h"
#include "platform/Text.h"

namespace kasmo {

Asm::Asm() {
  initCharClasses(lex);
}

namespace {

const char* const kModelNames[] = {"SMALL", "COMPACT", "MEDIUM", "LARGE"};

std::string listingDate() {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return platform::format("%04d/%02d/%02d %s.[%2d:%02d]", local.tm_year + 1900, local.tm_mon + 1,
                          local.tm_mday, kDays[local.tm_wday], local.tm_hour, local.tm_min);
}

// The output files of the run; each replaces its target only when it is complete.
struct Outputs {
  platform::ReplacingFile print, error, extern_, object;
  std::uint32_t effective = 0;
};

void nameDefaultFiles(Asm& a) {
  for (int role = FR_Print; role < FR_Count; ++role)
    if (a.files.names[role].empty()) a.files.names[role] = a.files.basePath + a.files.defaultExt[role];
}

void enterAbsoluteListingMode(Asm& a) {
  if (!platform::isRegularFile(a.files.names[FR_Abl])) reportFatal(a, F_FileNotFound, a.files.names[FR_Abl]);
  // Read only after pass 1, but an input all the same: no output of this run may replace it.
  a.files.inputs.push_back(a.files.names[FR_Abl]);
  a.opt.outputFlagsGiven |= OF_Obj;
  a.opt.outputFlags &= ~(OF_Obj | OF_Ext);
  a.opt.outputFlags |= OF_Prn;
  a.opt.assemblyFlags &= ~AF_CDebug;
  std::fputs("     *** absolute listing mode ***\n\n", a.console);
}

struct SavedOutputFlags {
  std::uint32_t flags = 0;
  std::uint32_t given = 0;
};

void startPass(Asm& a, int pass, SavedOutputFlags& saved) {
  a.pass = pass;
  if (pass == P_One) {
    saved = {a.opt.outputFlags, a.opt.outputFlagsGiven};
    if (a.opt.assemblyFlags & AF_AsmDebug) registerAsmFile(a, a.files.names[FR_Source]);
  } else {
    std::fputs("\n  pass2...", a.console);
    a.opt.outputFlags = saved.flags;
    a.opt.outputFlagsGiven = saved.given;
  }
  rewindSource(a);
  a.lex.keepLine = pass == P_Two;
  a.stmt.lineNo = 0;
  a.stmt.macroStmtNo = 0;
  a.stmt.conditionals.assign(1, ConditionalLevel{});
  for (IndexTable& t : a.sym.index) t.counter = 0;
  a.target.romWindowMode = RW_NotSpecified;
  resetSegmentsForPass(a);
}

void runPass(Asm& a, int pass, SavedOutputFlags& saved) {
  startPass(a, pass, saved);
  enterCmdDefines(a);
  statementLoop(a);
  if (pass == P_One) endSegmentsPass1(a);
  if (pass == P_Two) {
    finishCDebug(a);
    contentEnd(a);
  }
}

void writeExternFile(Asm& a, std::FILE* out) {
  static const char* const kUsageNames[] = {"NUMBER", "NONE", "CODE", "", "DATA", "", "NVDATA", "", "TABLE"};
  std::fputs(";; External symbol declaration file.\n\n", out);
  for (const SymbolRecord* s : symbolsInBucketOrder(a)) {
    if (!(s->flags & SF_Public)) continue;
    const ExprValue& v = s->val;
    const char* usage = v.usage < 9 ? kUsageNames[v.usage]
                        : v.usage == U_Bit ? "BIT" : v.usage == U_NvBit ? "NVBIT" : "TBIT";
    const char* distance = v.usage == U_Number ? ""
                           : v.usage == U_Code ? (a.opt.memoryModel == kModelLarge ? "FAR" : "NEAR")
                           : (v.physState == PS_Known && v.physSeg == 0) ? "NEAR" : "FAR";
    std::fprintf(out, "\tEXTRN\t%s %s\t: %s\n", usage, distance, s->name.c_str());
  }
  std::fputs(";; End of listing.\n", out);
}

void openOutput(Asm& a, platform::ReplacingFile& file, FileRole role) {
  if (!file.open(a.files.names[role])) reportFatal(a, F_CannotOpen, a.files.names[role]);
}

// Completes an output; a write that did not reach the disk is fatal error 8, any other
// failure to close or rename fatal error 3.
void commitOutput(Asm& a, platform::ReplacingFile& file, FileRole role) {
  if (!file.commit()) reportFatal(a, file.writeFailed() ? F_WriteError : F_CannotClose, a.files.names[role]);
}

// An output that would replace a file the run read (the source, an include, the ABL
// file ...) is refused before any output is made.
void refuseInputClashes(Asm& a, std::uint32_t effective) {
  const std::pair<std::uint32_t, FileRole> outputs[] = {
      {OF_Obj, FR_Object}, {OF_Prn, FR_Print}, {OF_Err, FR_Error}, {OF_Ext, FR_Extern}};
  for (const auto& [flag, role] : outputs)
    if ((effective & flag) && replacesInput(a, a.files.names[role])) reportFatal(a, F_CannotOpen, a.files.names[role]);
}

void openOutputs(Asm& a, Outputs& out) {
  a.pass = P_Between;
  out.effective = a.effectiveOutputFlags = a.opt.outputFlags;
  refuseInputClashes(a, out.effective);
  if (out.effective & OF_Obj) {
    openOutput(a, out.object, FR_Object);
    a.objectOpen = true;
  }
  if (out.effective & OF_Prn) {
    openOutput(a, out.print, FR_Print);
    a.list.out = out.print.stream();
  }
  if (out.effective & OF_Err) {
    openOutput(a, out.error, FR_Error);
    a.errOut = out.error.stream();
  }
  if (out.effective & OF_Ext) {
    openOutput(a, out.extern_, FR_Extern);
    writeExternFile(a, out.extern_.stream());
    commitOutput(a, out.extern_, FR_Extern);
  }
}

void writeSummary(Asm& a, std::FILE* out, bool console, const Outputs& o) {
  std::fputs("\n\n", out);
  const bool errors = a.diag.errors > 0;
  if (console) {
    if (a.opt.assemblyFlags & AF_Absolute) {
      std::fprintf(out, "  Absolute Print File : %s\n", a.files.names[FR_Print].c_str());
    } else {
      std::fprintf(out, "  Print   File : %s\n", (o.effective & OF_Prn) ? a.files.names[FR_Print].c_str() : "---");
      std::fprintf(out, "  Object  File : %s\n",
                   (o.effective & OF_Obj) && !errors ? a.files.names[FR_Object].c_str() : "---");
      std::fprintf(out, "  Error   File : %s\n", (o.effective & OF_Err) ? a.files.names[FR_Error].c_str() : "Console");
      if (o.effective & OF_Ext) std::fprintf(out, "  Extern  File : %s\n", a.files.names[FR_Extern].c_str());
    }
  } else {
    std::fputs("\f\n", out);
    std::fprintf(out, "  Target       : %s (%s)\n", a.targetName.c_str(), a.coreName.c_str());
    std::fprintf(out, "  Memory Model : %s\n", kModelNames[a.opt.memoryModel & 3]);
    std::fprintf(out, "  Data   Model : %s\n", a.opt.dataModel == kDataNear ? "NEAR" : "FAR");
    std::string window = a.target.romWindowMode == RW_Window
                             ? platform::format("%4XH to %4XH", a.target.windowStart, a.target.windowEnd)
                         : a.target.romWindowMode == RW_None ? "None"
                                                             : "(not specified)";
    std::fprintf(out, "  ROM WINDOW   : %s\n", window.c_str());
    const Area& ram = a.dev.map.internalRam;
    if (ram.start != ram.end) std::fprintf(out, "  Internal RAM : %4XH to %4XH\n", ram.start, ram.end);
  }
  std::fputs("\n", out);
  std::fprintf(out, "  Errors   : %u\n", a.diag.errors);
  std::fprintf(out, "  Warnings : %u  (/W%s)\n", a.diag.warnings, warningClassText(a).c_str());
  std::fprintf(out, "  Lines    : %lu\n", static_cast<unsigned long>(a.stmt.lineNo));
  if (console) std::fputs("  Assembly End.\n\n", out);
}

// The object file is complete only when the run had no errors; else the old one goes too,
// so that no stale object passes for this source's.
void finishObject(Asm& a, Outputs& out) {
  if (!(out.effective & OF_Obj)) return;
  if (a.diag.errors > 0) {
    out.object.discard();
    return;
  }
  std::vector<std::uint8_t> bytes = objectFileBytes(a);
  std::FILE* f = out.object.stream();
  if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) reportFatal(a, F_WriteError, a.files.names[FR_Object]);
  commitOutput(a, out.object, FR_Object);
  a.objectOpen = false;
}

// The lists follow the assembly list in the print file.
void writeLists(Asm& a, const Outputs& out) {
  if (!(out.effective & OF_Prn)) return;
  const bool symbols = (out.effective & OF_Sym) != 0;
  if (!symbols && !a.opt.xrefRequested) return;
  sortSymbols(a);
  if (a.opt.xrefRequested) writeXrefList(a);
  if (symbols) writeSymbolLists(a);
}

void closeOutputs(Asm& a, Outputs& out) {
  if (out.effective & OF_Prn) {
    writeSummary(a, out.print.stream(), false, out);
    commitOutput(a, out.print, FR_Print);
  }
  if (out.effective & OF_Err) {
    std::fprintf(out.error.stream(), "\n\n**End of ERROR Listing.[ %s ]\n", a.files.names[FR_Source].c_str());
    a.errOut = a.console;
    commitOutput(a, out.error, FR_Error);
  }
}

// An object file left over from an earlier run must not pass for this run's result.
void removeStaleObject(Asm& a) {
  if ((a.opt.outputFlags & OF_Obj) && !(a.opt.assemblyFlags & AF_Absolute))
    ::unlink(platform::nativePath(a.files.names[FR_Object]).c_str());
}

int assemble(Asm& a, const std::vector<std::string>& args) {
  std::fprintf(a.console, "KASMO Relocatable Assembler, Ver.%s\n", a.opt.version.c_str());
  CommandLineResult cl = processCommandLine(a, args);
  if (!cl.proceed) return cl.status;
  if (!a.files.sourceGiven) reportFatal(a, F_NoSource);
  nameDefaultFiles(a);
  if (a.opt.assemblyFlags & AF_Absolute) enterAbsoluteListingMode(a);
  initSymbols(a);
  SavedOutputFlags saved;
  // Pass 1 sizes every statement and defines every name.
  runPass(a, P_One, saved);
  if (a.opt.dumpHash) dumpSymbolHash(a);
  if (!a.sym.typeSeen) reportFatal(a, F_TypeMissing);
  // The branch forms decide the labels' addresses, which pass 2 needs before it starts.
  if (a.opt.assemblyFlags & AF_GeneralBranch) {
    std::fputs("\n  branch optimization...", a.console);
    optimizeBranches(a);
  }
  // The files are opened as pass 1's directives left the switches.
  Outputs out;
  openOutputs(a, out);
  // The linker's placement replaces pass 1's relative one before pass 2 lists it.
  if (a.opt.assemblyFlags & AF_Absolute) readAblFile(a);
  // Pass 2 repeats every decision of pass 1, now reporting and writing.
  runPass(a, P_Two, saved);
  finishObject(a, out);
  writeLists(a, out);
  closeOutputs(a, out);
  writeSummary(a, a.console, true, out);
  if (a.diag.errors > 0) {
    removeStaleObject(a);
    return 2;
  }
  return a.diag.warnings > 0 || a.diag.commandErrors > 0 ? 1 : 0;
}

}  // namespace

int runKasmo(const std::vector<std::string>& args, std::FILE* console) {
  Asm a;
  a.console = console;
  a.errOut = console;
  return runKasmo(a, args);
}

int runKasmo(Asm& a, const std::vector<std::string>& args) {
  std::FILE* console = a.console;
  a.dateText = listingDate();
  a.files.programFolder = platform::programFolder();
  try {
    int status = assemble(a, args);
    std::fflush(console);
    return status;
  } catch (const RunStop& stop) {
    std::fflush(console);
    if (stop.status < 0) {
      std::fputs("\nTerminated by user\n", stderr);
      return 3;
    }
    if (a.pass == P_Two) removeStaleObject(a);
    return stop.status;
  }
}

}  // namespace kasmo
