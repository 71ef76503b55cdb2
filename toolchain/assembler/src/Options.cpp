// The command line is scanned three times: scan 0 finds the source file (the option
// handlers need the module name for file names), scan 1 sets the case mode (every later
// name depends on it), scan 2 carries out the other options. An option's operand is read
// with the lexer, the argument's text being its character source.
#include "Options.h"

#include <cstdlib>
#include <memory>

#include "Asm.h"
#include "InputFiles.h"
#include "Messages.h"
#include "ResponseFile.h"
#include "platform/CommandLine.h"
#include "platform/Path.h"
#include "platform/Text.h"

namespace kasmo {

namespace {

constexpr std::size_t kNameLimit = 255;

// ---- shared with the directives ----

FileRole roleOfBit(std::uint32_t bit) {
  switch (bit) {
    case OF_Prn: return FR_Print;
    case OF_Obj: return FR_Object;
    case OF_Err: return FR_Error;
    case OF_Ext: return FR_Extern;
    default: return FR_Count;
  }
}

// Completes an output file name given with an option or directive.
std::string completeFileName(const Asm& a, const std::string& given, FileRole role) {
  if (given.empty()) return a.files.names[role];
  if (platform::extensionDot(given) != std::string::npos) return given;
  std::string name = given;
  if (platform::isFolderSeparator(name.back())) name += a.files.moduleName;
  return name + a.files.defaultExt[role];
}

}  // namespace

void switchOutput(Asm& a, std::uint32_t bit, bool on, const std::string* fileName) {
  Settings& o = a.opt;
  if ((o.outputFlagsGiven & bit) && (bit & OF_DuplicateMask)) {
    reportWarning(a, W_Duplicate);
    return;
  }
  o.outputFlagsGiven |= bit;
  if (on)
    o.outputFlags |= bit;
  else
    o.outputFlags &= ~bit;
  if (on && bit == OF_Ref) o.xrefRequested = true;
  FileRole role = roleOfBit(bit);
  if (on && fileName && role != FR_Count) a.files.names[role] = completeFileName(a, *fileName, role);
}

void setTabWidth(Asm& a, bool hasValue, std::uint32_t value) {
  std::uint32_t width = 8;
  if (hasValue) {
    if (value < 1 || value > 15)
      reportError(a, E_OutOfRange);
    else
      width = value;
  }
  if (a.lex.tabWidth == 0) a.lex.tabWidth = static_cast<int>(width);
}

void printUsage(std::FILE* out) {
  static const char* const kUsage[] = {
      "\nUsage : KASMO srcfile[.asm] [ options ] <CR>\n",
      "\n",
      "Options::\n",
      "    '-option' form is also accepted.\n",
      "    [...]  indicates that parameter may be omitted.\n",
      "    *      indicates that option will be specified as the default.\n",
      "    <fnam> indicates file specification.\n",
      "    <path> indicates drive and directory specification.\n",
      "    <num>  indicates integer constant.\n",
      "\n",
      " ----- control assembly process ----------------------------------------\n",
      " /MS           * SMALL memory model.\n",
      " /ML             LARGE memory model.\n",
      " /DN           * NEAR DATA model.\n",
      " /DF             FAR DATA model.\n",
      " /B[xxx]         Add extended memory.\n",
      " /CD           * Differentiate between small letter and capital letter.\n",
      " /NCD            Convert small letter to capital letter.\n",
      " /W[xxx]       * Enable warning check.\n",
      " /NW[xxx]        Disable warning check.\n",
      " /I<path>        Include files directory.\n",
      " /SD             C source level debugging.\n",
      " /G              Enable all general branch directives.\n",
      " /KE,/KEUC       Kanji(2 byte character) is handled as EUC code.\n",
      " /ZC             Check unaccessible data by DB/DW.\n",
      "\n",
      " ----- control generating print file -----------------------------------\n",
      " /PR[<fnam>]   * Generate print file.\n",
      " /NPR            No generate print file.\n",
      " /L            * Output assembly list.\n",
      " /NL             No output assembly list.\n",
      " /S              Output symbol list.\n",
      " /NS           * No output symbol list.\n",
      " /R              Output cross-reference list.\n",
      " /NR           * No output cross-reference list.\n",
      " /SF             Output instruction flags in assembly list.\n",
      " /PL<num>        Page length (default 60).\n",
      " /PW<num>        Page width (default 80).\n",
      " /NPL            No paging.\n",
      " /NPW            No page width limit.\n",
      " /T[<num>]       TAB width (default 8).\n",
      " /A[<fnam>]      Generate absolute print file.\n",
      "\n",
      " ----- control generating object file ----------------------------------\n",
      " /O[<fnam>]    * Generate object file.\n",
      " /NO             No generate object file.\n",
      " /D              Output assembly source level debugging information.\n",
      " /ND           * No output assembly debugging information.\n",
      "\n",
      " ----- control other files ---------------------------------------------\n",
      " /E[<fnam>]      Generate error file.\n",
      " /NE           * No generate error file.\n",
      " /X[<fnam>]      Generate EXTRN declaration file.\n",
  };
  for (const char* line : kUsage) std::fputs(line, out);
}

namespace {

// ---- one option ----

struct OptionCall {
  Asm& a;
  const std::string& arg;   // the whole argument, for messages
  const std::string& operand;

  void illegal() { reportErrorText(a, E_IllegalOption, arg); }

  bool noOperand() {
    if (operand.empty()) return true;
    illegal();
    return false;
  }

  // Reads the operand as one number, or nothing when optional; false after error 12.
  bool number(std::uint32_t& value, bool& present, bool optional) {
    setTextInput(a, operand);
    int kind = getToken(a);
    present = kind != TK_Eol;
    if (!present && optional) return true;
    if (kind != TK_Constant) {
      reportError(a, E_ConstantRequired);
      return false;
    }
    value = a.lex.tokenValue;
    return expectEol(a);
  }

  std::string fileName() {
    if (operand.size() > kNameLimit) {
      reportError(a, E_StringTooLong);
      return operand.substr(0, kNameLimit);
    }
    return operand;
  }

  void switchWithName(std::uint32_t bit) {
    std::string name = fileName();
    switchOutput(a, bit, true, &name);
  }
};

using OptionHandler = void (*)(OptionCall&);

bool absoluteMode(const Asm& a) { return (a.opt.assemblyFlags & AF_Absolute) != 0; }

void optCase(OptionCall& c, int mode) {
  if (!c.noOperand()) return;
  if (c.a.opt.caseGiven) {
    reportError(c.a, E_Duplicated);
    return;
  }
  c.a.opt.caseGiven = true;
  c.a.sym.caseMode = mode;
}

void optWarnings(OptionCall& c, bool enable) {
  Asm& a = c.a;
  if (a.opt.warningsGiven) {
    reportError(a, E_Duplicated);
    return;
  }
  a.opt.warningsGiven = true;
  a.opt.assemblyFlags |= AF_Warnings;
  std::uint32_t classes = 0;
  bool bad = false;
  for (char ch : c.operand) {
    switch (std::toupper(static_cast<unsigned char>(ch))) {
      case 'A': classes |= 0x08; break;
      case 'E': classes |= 0x04; break;
      case 'P': classes |= 0x02; break;
      case 'R': classes |= 0x01; break;
      case 'S': classes |= 0x20; break;
      case 'T': classes |= 0x40; break;
      default: bad = true; break;
    }
  }
  if (c.operand.empty()) classes = 0x6F;
  a.diag.warningMask = enable ? classes : (0x6F & ~classes);
  if (bad) c.illegal();
}

void commandDefine(OptionCall& c, const std::string& text) {
  Asm& a = c.a;
  setTextInput(a, text);
  std::string name;
  if (readIdentifier(a, name) == 0) {
    c.illegal();
    return;
  }
  int next = getCh(a);
  std::string replacement = "1";
  if (next == '=') {
    readString(a, '\n');
    replacement = a.lex.tokenText;
  } else if (next != '\n') {
    c.illegal();
    return;
  }
  if (findCmdDefine(a, name) >= 0) {
    reportErrorText(a, E_Redefinition, name);
    return;
  }
  a.opt.cmdDefines.push_back({name, replacement});
}

void optDebug(OptionCall& c) {
  Asm& a = c.a;
  std::string upper = platform::toUpper(c.operand);
  if (c.operand.empty()) {
    switchOutput(a, OF_Debug, true);
    a.opt.assemblyFlags |= AF_AsmDebug;
  } else if (c.operand == "-") {
    a.opt.joinedObjectBytes = true;
  } else if (upper == "N" || upper == "F") {
    int model = upper == "N" ? kDataNear : kDataFar;
    if ((a.opt.assemblyFlags & AF_DataModel) && a.opt.dataModel != model) {
      reportError(a, E_Duplicated);
      return;
    }
    a.opt.assemblyFlags |= AF_DataModel;
    a.opt.dataModel = model;
  } else if (upper.rfind("EF", 0) == 0) {
    commandDefine(c, c.operand.substr(2));
  } else {
    c.illegal();
  }
}

void optTab(OptionCall& c) {
  std::uint32_t value = 0;
  bool present = false;
  if (c.a.print.tabByOption) reportWarning(c.a, W_Duplicate);
  if (!c.number(value, present, true)) return;
  c.a.print.tabByOption = true;
  c.a.opt.assemblyFlags |= AF_Tab;
  setTabWidth(c.a, present, value);
}

void optModel(OptionCall& c, int model) {
  if (!c.noOperand()) return;
  Asm& a = c.a;
  if ((a.opt.assemblyFlags & AF_Model) && a.opt.memoryModel != model) {
    reportError(a, E_Duplicated);
    return;
  }
  a.opt.assemblyFlags |= AF_Model;
  a.opt.memoryModel = model;
}

void optPageLength(OptionCall& c, bool none) {
  Asm& a = c.a;
  if (a.opt.assemblyFlags & AF_PageLength) reportWarning(a, W_Duplicate);
  std::uint32_t value = 0;
  bool present = false;
  if (none) {
    if (!c.noOperand()) return;
    a.opt.pageLength = kNoPaging;
  } else {
    if (!c.number(value, present, false)) return;
    a.opt.pageLength = value < 10 ? 10 : value;
  }
  a.opt.assemblyFlags |= AF_PageLength;
}

void optPageWidth(OptionCall& c, bool none) {
  Asm& a = c.a;
  if (a.opt.assemblyFlags & AF_PageWidth) reportWarning(a, W_Duplicate);
  std::uint32_t value = 0;
  bool present = false;
  if (none) {
    if (!c.noOperand()) return;
    a.opt.assemblyFlags |= AF_NoPageWidth;
  } else {
    if (!c.number(value, present, false)) return;
    a.opt.pageWidth = value < 79 ? 79 : value > 132 ? 132 : value;
  }
  a.opt.assemblyFlags |= AF_PageWidth;
}

// /B kind(start,end): an extended-memory area that the device definition adds to.
void optExtendedMemory(OptionCall& c) {
  Asm& a = c.a;
  static const char* const kKinds[] = {"RAM", "ROM", "NVRAM", "NVRAMP"};
  std::size_t open = c.operand.find('(');
  std::size_t close = c.operand.rfind(')');
  int kind = -1;
  if (open != std::string::npos) {
    std::string name = platform::toUpper(c.operand.substr(0, open));
    for (int k = 0; k < 4; ++k)
      if (name == kKinds[k]) kind = k;
  }
  if (kind < 0 || close == std::string::npos || close < open || close + 1 != c.operand.size() ||
      close - open - 1 > 253) {
    c.illegal();
    return;
  }
  setTextInput(a, c.operand.substr(open + 1, close - open - 1));
  std::uint32_t start = evaluateExpression(a);
  std::uint32_t startSeg = a.expr.value.physState == PS_Known ? a.expr.value.physSeg : 0;
  bool ok = getToken(a) == TK_Comma;
  std::uint32_t end = ok ? evaluateExpression(a) : 0;
  std::uint32_t endSeg = a.expr.value.physState == PS_Known ? a.expr.value.physSeg : 0;
  ok = ok && getToken(a) == TK_Eol;
  if (!ok || (kind == 3 && (startSeg != 0 || endSeg != 0))) {
    c.illegal();
    return;
  }
  a.opt.extMemory.push_back({kind, startSeg * 0x10000 + (start & 0xFFFF), endSeg * 0x10000 + (end & 0xFFFF)});
}

void optTest(OptionCall& c) {
  if (c.operand == "0")
    c.a.opt.traceBranches = true;
  else if (c.operand == "1")
    c.a.opt.dumpHash = true;
  else if (c.operand == "V" || c.operand == "v") {
    c.a.opt.version = "<test>";
    c.a.opt.subVersion.assign(1, '.');
  } else
    c.illegal();
}

void optZe(OptionCall& c) {
  Asm& a = c.a;
  const std::string& op = c.operand;
  bool ok = !op.empty() && op[0] >= '0' && op[0] <= '2' && op.size() <= 2;
  char side = op.size() == 2 ? static_cast<char>(std::toupper(static_cast<unsigned char>(op[1]))) : 0;
  if (!ok || (side != 0 && side != 'L' && side != 'R')) {
    c.illegal();
    return;
  }
  if (a.opt.zeGiven) {
    reportError(a, E_Duplicated);
    return;
  }
  a.opt.zeGiven = true;
  std::uint32_t mode = static_cast<std::uint32_t>(op[0] - '0') + (side == 'L' ? 0x1C : side == 'R' ? 0x0C : 0x04);
  a.opt.zeMode = (a.opt.zeMode & ~0x1Fu) | mode;
}

void optKanji(OptionCall& c) {
  std::string upper = platform::toUpper(c.operand);
  if (upper == "E" || upper == "EUC")
    enableEuc(c.a.lex);
  else
    c.illegal();
}

void optFlag(OptionCall& c, std::uint32_t flag) {
  if (c.noOperand()) c.a.opt.assemblyFlags |= flag;
}

void optSwitch(OptionCall& c, std::uint32_t bit, bool on, bool ignoredInAbsolute) {
  if (!c.noOperand() || (ignoredInAbsolute && absoluteMode(c.a))) return;
  switchOutput(c.a, bit, on);
}

void optSwitchNamed(OptionCall& c, std::uint32_t bit, bool ignoredInAbsolute) {
  if (ignoredInAbsolute && absoluteMode(c.a)) return;
  c.switchWithName(bit);
}

void printVersion(std::FILE* out, const Asm& a) {
  std::fprintf(out, "\n    KASMO.EXE\t Ver.%s%s\n", a.opt.version.c_str(), a.opt.subVersion.c_str());
}

struct VersionExit {};

struct OptionDef {
  const char* name;
  int scan;
  OptionHandler handler;
};

const OptionDef kOptions[] = {
    {"CD", 1, [](OptionCall& c) { optCase(c, 1); }},
    {"NCD", 1, [](OptionCall& c) { optCase(c, 0); }},
    {"SL", 1,
     [](OptionCall& c) {
       std::uint32_t v = 0;
       bool present = false;
       c.number(v, present, true);
     }},
    {"O", 2, [](OptionCall& c) { optSwitchNamed(c, OF_Obj, true); }},
    {"NO", 2, [](OptionCall& c) { optSwitch(c, OF_Obj, false, false); }},
    {"PR", 2, [](OptionCall& c) { optSwitchNamed(c, OF_Prn, false); }},
    {"NPR", 2, [](OptionCall& c) { optSwitch(c, OF_Prn, false, true); }},
    {"E", 2, [](OptionCall& c) { optSwitchNamed(c, OF_Err, false); }},
    {"NE", 2, [](OptionCall& c) { optSwitch(c, OF_Err, false, false); }},
    {"L", 2, [](OptionCall& c) { optSwitch(c, OF_List, true, false); }},
    {"NL", 2, [](OptionCall& c) { optSwitch(c, OF_List, false, false); }},
    {"S", 2, [](OptionCall& c) { optSwitch(c, OF_Sym, true, false); }},
    {"NS", 2, [](OptionCall& c) { optSwitch(c, OF_Sym, false, false); }},
    {"R", 2, [](OptionCall& c) { optSwitch(c, OF_Ref, true, false); }},
    {"NR", 2, [](OptionCall& c) { optSwitch(c, OF_Ref, false, false); }},
    {"D", 2, optDebug},
    {"ND", 2, [](OptionCall& c) { optSwitch(c, OF_Debug, false, false); }},
    {"X", 2, [](OptionCall& c) { optSwitchNamed(c, OF_Ext, true); }},
    {"W", 2, [](OptionCall& c) { optWarnings(c, true); }},
    {"NW", 2, [](OptionCall& c) { optWarnings(c, false); }},
    {"SD", 2, [](OptionCall& c) { optFlag(c, AF_CDebug); }},
    {"T", 2, optTab},
    {"MS", 2, [](OptionCall& c) { optModel(c, kModelSmall); }},
    {"ML", 2, [](OptionCall& c) { optModel(c, kModelLarge); }},
    {"B", 2, optExtendedMemory},
    {"NPL", 2, [](OptionCall& c) { optPageLength(c, true); }},
    {"NPW", 2, [](OptionCall& c) { optPageWidth(c, true); }},
    {"PL", 2, [](OptionCall& c) { optPageLength(c, false); }},
    {"PW", 2, [](OptionCall& c) { optPageWidth(c, false); }},
    {"V", 2,
     [](OptionCall& c) {
       if (!c.noOperand()) return;
       printVersion(c.a.console, c.a);
       throw VersionExit{};
     }},
    {"I", 2,
     [](OptionCall& c) { c.a.opt.includeFolders.push_back(c.operand.substr(0, kNameLimit)); }},
    {"A", 2,
     [](OptionCall& c) {
       c.a.opt.assemblyFlags |= AF_Absolute;
       c.a.files.names[FR_Abl] = completeFileName(c.a, c.fileName(), FR_Abl);
     }},
    {"J", 2,
     [](OptionCall& c) {
       if (c.noOperand()) enableKatakanaIdentifiers(c.a.lex);
     }},
    {"F", 2, [](OptionCall& c) { optFlag(c, AF_Emulator); }},
    {"SF", 2, [](OptionCall& c) { optFlag(c, AF_FlagsColumn); }},
    {"G", 2, [](OptionCall& c) { optFlag(c, AF_GeneralBranch); }},
    {"K", 2, optKanji},
    {"!", 2, optTest},
    {"ZC", 2, [](OptionCall& c) { optSwitch(c, OF_ChkDbDw, true, false); }},
    {"ZE", 2, optZe},
};

// The option name: up to three characters in capitals; after P, N, C, M, S or Z the next
// character belongs to the name as well.
std::string optionName(const std::string& word, std::size_t& rest) {
  std::string name;
  std::size_t i = 1;
  while (i < word.size() && name.size() < 3) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(word[i++])));
    name += c;
    if (std::string_view("PNCMSZ").find(c) == std::string_view::npos) break;
  }
  rest = i;
  return name;
}

const OptionDef* findOption(const std::string& name) {
  for (const OptionDef& o : kOptions)
    if (name == o.name) return &o;
  return nullptr;
}

// ---- the source file ----

void takeSourceFile(Asm& a, const std::string& arg) {
  if (a.files.sourceGiven) {
    reportErrorText(a, E_IllegalOption, arg);
    return;
  }
  a.files.sourceGiven = true;
  std::string name = arg;
  std::size_t dot = platform::extensionDot(name);
  a.files.basePath = dot == std::string::npos ? name : name.substr(0, dot);
  if (dot == std::string::npos) name += a.files.defaultExt[FR_Source];
  a.files.names[FR_Source] = name;
  a.files.moduleName = platform::fileNameOf(a.files.basePath);
  setSourceFile(a, name, readInputOrFail(a, name));
}

// ---- scans ----

void scanArgument(Asm& a, int scan, const std::string& word) {
  if (scan == 0) {
    if (word.empty() || word[0] == '\n' || word[0] == ';') return;
    if (platform::isOptionWord(word, a.files.defaultExt[FR_Source])) {
      if (word.size() > 1 && std::toupper(static_cast<unsigned char>(word[1])) == 'A')
        a.files.defaultExt[FR_Print] = ".apr";
      return;
    }
    takeSourceFile(a, word);
    return;
  }
  if (!platform::isOptionWord(word, a.files.defaultExt[FR_Source])) return;
  std::size_t rest = 0;
  std::string name = optionName(word, rest);
  const OptionDef* option = findOption(name);
  if (!option) {
    if (scan == 2) reportErrorText(a, E_IllegalOption, word);
    return;
  }
  if (option->scan != scan) return;
  std::string operand = word.substr(rest);
  OptionCall call{a, word, operand};
  option->handler(call);
}

enum class WholeSwitch { None, Version, Usage, Info };

WholeSwitch wholeArgumentSwitch(const std::string& arg) {
  std::string upper = platform::toUpper(arg);
  if (upper == "-V" || upper == "/V") return WholeSwitch::Version;
  if (upper == "-?" || upper == "/?") return WholeSwitch::Usage;
  if (upper == "-??" || upper == "/??") return WholeSwitch::Info;
  return WholeSwitch::None;
}

void printInfo(const Asm& a) {
  std::fputs("\nThis is ", a.console);
  std::fputs("MS-DOS Native 32bit version on Windows 9x/NT.\n", a.console);
  std::fprintf(a.console, "\n    %s\t Ver.%s%s\n", platform::programPath().c_str(), a.opt.version.c_str(),
               a.opt.subVersion.c_str());
  std::vector<std::unique_ptr<char[]>> blocks;
  std::size_t obtained = 0;
  for (; obtained < 16384; ++obtained) {
    char* block = new (std::nothrow) char[1024];
    if (!block) break;
    blocks.emplace_back(block);
  }
  std::string amount = obtained == 16384 ? "Over 16384" : platform::format("[%zu]", obtained);
  std::fprintf(a.console, "\n    %sK byte memory can be used for assembly\n", amount.c_str());
}

void scanResponseFile(Asm& a, int scan, const std::string& name) {
  for (const std::string& word : responseFileWords(readInputOrFail(a, name))) scanArgument(a, scan, word);
}

}  // namespace

CommandLineResult processCommandLine(Asm& a, const std::vector<std::string>& args) {
  if (args.empty()) {
    printUsage(a.console);
    return {false, 0};
  }
  switch (platform::standardRequest(args)) {
    case platform::StandardRequest::Help: printUsage(a.console); return {false, 0};
    case platform::StandardRequest::Version: return {false, 0};  // the banner is out already
    case platform::StandardRequest::None: break;
  }
  try {
    for (int scan = 0; scan < 3; ++scan) {
      for (const std::string& arg : args) {
        switch (wholeArgumentSwitch(arg)) {
          case WholeSwitch::Version: printVersion(a.console, a); return {false, 0};
          case WholeSwitch::Usage: printUsage(a.console); return {false, 0};
          case WholeSwitch::Info: printInfo(a); return {false, 0};
          case WholeSwitch::None: break;
        }
        if (!arg.empty() && arg[0] == '@')
          scanResponseFile(a, scan, arg.substr(1));
        else
          scanArgument(a, scan, arg);
      }
    }
  } catch (const VersionExit&) {
    return {false, 0};
  }
  return {true, 0};
}

}  // namespace kasmo
