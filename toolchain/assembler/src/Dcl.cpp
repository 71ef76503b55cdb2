// The device definition file is read with the assembler's own lexer in device mode:
// device keywords are looked up first, then the assembler's keywords, then symbols.
// Each line is a "#" statement, which may open a section, or a line of the current
// section. Another tool's CASE section is skipped character by character, so text that
// this assembler would not accept there raises nothing.
#include "Dcl.h"

#include <cstdlib>

#include "Adrchk.h"
#include "Asm.h"
#include "InputFiles.h"
#include "Messages.h"
#include "Mnemonics.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "platform/ToolFolders.h"

namespace kasmo {

namespace {

enum Statement : std::uint16_t {
  ST_Core, ST_Revision, ST_Target, ST_Version, ST_Rom, ST_Ram, ST_Extend, ST_DefCode,
  ST_DefData, ST_DefBit, ST_Access, ST_Instruction, ST_Coprocessor, ST_Case, ST_EndCase,
  ST_EndDcl, ST_None,
};

enum AreaWord : std::uint16_t { AW_Code, AW_Data, AW_Nvram, AW_SwiVector, AW_Sfr, AW_InternalRam, AW_RomWindow };

enum Selector : std::uint16_t { SEL_ThisAssembler, SEL_OtherTool };

const KeywordEntry kDeviceKeywords[] = {
    {"CORE", TK_DevKey2, 3, nullptr, ST_Core, 0},
    {"REVISION", TK_DevKey2, 4, nullptr, ST_Revision, 0},
    {"TARGET", TK_DevKey2, 5, nullptr, ST_Target, 0},
    {"VERSION", TK_DevKey2, 6, nullptr, ST_Version, 0},
    {"ROM", TK_DevKey2, 0, nullptr, ST_Rom, 0},
    {"RAM", TK_DevKey2, 1, nullptr, ST_Ram, 0},
    {"EXTEND", TK_DevKey2, 2, nullptr, ST_Extend, 0},
    {"DEFCODE", TK_DevKey2, 11, nullptr, ST_DefCode, 0},
    {"DEFDATA", TK_DevKey2, 11, nullptr, ST_DefData, 0},
    {"DEFBIT", TK_DevKey2, 11, nullptr, ST_DefBit, 0},
    {"ACCESS", TK_DevKey2, 14, nullptr, ST_Access, 0},
    {"INSTRUCTION", TK_DevKey2, 10, nullptr, ST_Instruction, 0},
    {"COPROCESSOR", TK_DevKey2, 18, nullptr, ST_Coprocessor, 0},
    {"CASE", TK_DevKey2, 7, nullptr, ST_Case, 0},
    {"ENDCASE", TK_DevKey2, 7, nullptr, ST_EndCase, 0},
    {"ENDDCL", TK_DevKey2, 7, nullptr, ST_EndDcl, 0},
    {"CODE", TK_DevKey3, 0, nullptr, AW_Code, 0},
    {"DATA", TK_DevKey3, 1, nullptr, AW_Data, 0},
    {"NVRAM", TK_DevKey3, 0, nullptr, AW_Nvram, 0},
    {"SWI_VECTOR", TK_DevKey3, 0, nullptr, AW_SwiVector, 0},
    {"SFR", TK_DevKey3, 1, nullptr, AW_Sfr, 0},
    {"INTERNALRAM", TK_DevKey3, 1, nullptr, AW_InternalRam, 0},
    {"ROMWINDOW", TK_DevKey3, 1, nullptr, AW_RomWindow, 0},
    {"QEZ", TK_DevKey4, 0, nullptr, SEL_ThisAssembler, 0},
    {"ASM", TK_DevKey4, 0, nullptr, SEL_OtherTool, 0},
    {"SID", TK_DevKey4, 0, nullptr, SEL_OtherTool, 0},
    {"SIM", TK_DevKey4, 0, nullptr, SEL_OtherTool, 0},
};

enum class CaseState { Processing, InThisTool, Skipping };

struct Address {
  std::uint32_t seg = 0;
  std::uint32_t offset = 0;
};

struct DclReader {
  Asm& a;
  DeviceMemoryMap& map;
  int section = ST_None;
  CaseState caseState = CaseState::Processing;
  bool ended = false;

  explicit DclReader(Asm& asmRun) : a(asmRun), map(asmRun.dev.map) {}

  bool skipping() const { return caseState == CaseState::Skipping; }

  // ---- operands ----

  Address address() {
    std::uint32_t value = evaluateExpression(a);
    const ExprValue& v = a.expr.value;
    return {v.physState == PS_Known ? v.physSeg : 0u, value};
  }

  // Two addresses separated by a comma, and nothing after them.
  bool addressPair(Address& first, Address& second) {
    if (atOperandEnd()) return false;
    first = address();
    if (getToken(a) != TK_Comma) {
      ungetToken(a);
      return false;
    }
    if (atOperandEnd()) return false;
    second = address();
    return peekToken(a) == TK_Eol;
  }

  bool atOperandEnd() {
    int kind = peekToken(a);
    return kind == TK_Eol || kind == TK_Comma;
  }

  bool readString(std::string& out) {
    if (getToken(a) != TK_String) {
      ungetToken(a);
      return false;
    }
    out = a.lex.tokenText;
    return true;
  }

  // ---- statements ----

  void core() {
    std::string name;
    if (a.dev.coreSeen) {
      reportError(a, E_Redefinition);
      return;
    }
    if (!readString(name)) {
      reportError(a, E_BadSyntax);
      return;
    }
    a.dev.coreSeen = true;
    if (platform::equalsNoCase(name, "J5")) {
      reportWarning(a, W_IllegalCoreName);
      map.coreIndex = 0;
    } else if (platform::equalsNoCase(name, "Zq-J5/100")) {
      map.coreIndex = 1;
    } else {
      reportError(a, E_IllegalCore);
      return;
    }
    map.core = name;
    a.coreName = name;
    enterMnemonics(a);
  }

  void revision() {
    std::string text;
    if (a.dev.revisionSeen) {
      reportError(a, E_Redefinition);
      return;
    }
    if (!readString(text)) {
      reportError(a, E_BadSyntax);
      return;
    }
    a.dev.revisionSeen = true;
    if (a.opt.zeMode & 0x04) return;
    if (text != "A2") a.opt.zeMode &= ~0x1Fu;
  }

  void target() {
    std::string text;
    if (!readString(text)) {
      reportError(a, E_BadOperand);
      return;
    }
    map.target = text.substr(0, 254);
    a.targetName = map.target;
  }

  void version() {
    std::string text;
    if (!readString(text)) reportError(a, E_BadOperand);
  }

  void bounds(std::uint32_t& low, std::uint32_t& high) {
    Address first, second;
    if (!addressPair(first, second)) {
      reportError(a, E_BadOperand);
      return;
    }
    if (first.seg != 0 || second.seg != 0) {
      reportError(a, E_PhysSegRange);
      return;
    }
    low = first.offset;
    high = second.offset;
  }

  void extend() {
    bool ok = !atOperandEnd();
    std::uint32_t codeCount = ok ? evaluateExpression(a) : 0;
    ok = ok && a.expr.value.usage == U_Number && getToken(a) == TK_Comma && !atOperandEnd();
    std::uint32_t dataCount = ok ? evaluateExpression(a) : 0;
    ok = ok && a.expr.value.usage == U_Number && peekToken(a) == TK_Eol;
    if (!ok) {
      reportError(a, E_BadOperand);
      return;
    }
    map.codeSegments = codeCount;
    map.dataSegments = dataCount;
  }

  void access() {
    if (map.hasAccessTable) {
      reportError(a, E_BadSyntax);
      return;
    }
    map.hasAccessTable = true;
    std::uint32_t size = map.sfr.end >= map.sfr.start ? map.sfr.end - map.sfr.start + 1 : 0;
    map.sfrAccess.assign(size, SfrAccessEntry{});
  }

  void noOperands() {
    if (peekToken(a) != TK_Eol) reportError(a, E_BadOperand);
  }

  void coprocessor() {
    noOperands();
    if (a.dev.coprocessor == CoprocessorState::None) a.dev.coprocessor = CoprocessorState::All;
  }

  void caseStatement() {
    a.sym.lookupOnly = true;
    int kind = getToken(a);
    a.sym.lookupOnly = false;
    if (kind == TK_DevKey4) {
      bool ours = a.sym.currentDeviceKeyword->arg == SEL_ThisAssembler;
      caseState = ours ? CaseState::InThisTool : CaseState::Skipping;
    } else if (a.lex.tokenIsName) {
      caseState = CaseState::Skipping;
    } else {
      if (kind == TK_Eol) ungetToken(a);
      reportError(a, E_BadOperand);
    }
  }

  void endCase() {
    if (caseState == CaseState::Processing)
      reportError(a, E_EndcaseWithoutCase);
    else
      caseState = CaseState::Processing;
  }

  void endDcl() {
    if (skipping())
      caseState = CaseState::Processing;
    else
      ended = true;
  }

  void runStatement(std::uint16_t st) {
    switch (st) {
      case ST_Core: core(); break;
      case ST_Revision: revision(); break;
      case ST_Target: target(); break;
      case ST_Version: version(); break;
      case ST_Rom: bounds(map.romLow, map.romHigh); break;
      case ST_Ram: bounds(map.ramLow, map.ramHigh); break;
      case ST_Extend: extend(); break;
      case ST_Access: access(); break;
      case ST_Instruction: noOperands(); break;
      case ST_Coprocessor: coprocessor(); break;
      case ST_Case: caseStatement(); break;
      case ST_EndCase: endCase(); break;
      case ST_EndDcl: endDcl(); break;
      default: break;
    }
  }

  // ---- section lines ----

  void rangeLine(RangeList list) {
    Address first, second;
    if (!addressPair(first, second)) {
      reportError(a, E_BadOperand);
      return;
    }
    std::uint8_t& count = map.groupCounts[groupOf(list)];
    if (count == 255) {
      reportError(a, E_EntryOverflow);
      return;
    }
    bool segmentZeroOnly = list == RL_Code || list == RL_Data || list == RL_NvRom || list == RL_NvRam;
    if (segmentZeroOnly && (first.seg != 0 || second.seg != 0)) {
      reportError(a, E_PhysSegRange);
      return;
    }
    map.ranges[list].push_back({static_cast<std::uint16_t>(first.seg), first.offset,
                                static_cast<std::uint16_t>(second.seg), second.offset});
    ++count;
  }

  void areaLine(Area& area) {
    Address first, second;
    if (!addressPair(first, second)) {
      reportError(a, E_BadOperand);
      return;
    }
    area = {first.offset, second.offset};
  }

  void romWindowLine() {
    Address first, second;
    bool ok = !atOperandEnd();
    if (ok) first = address();
    ok = ok && getToken(a) == TK_Comma && !atOperandEnd();
    if (ok) second = address();
    ok = ok && getToken(a) == TK_Comma && !atOperandEnd();
    std::uint32_t value = ok ? evaluateExpression(a) : 0;
    bool valueIsNumber = a.expr.value.usage == U_Number;
    if (!ok || peekToken(a) != TK_Eol) {
      reportError(a, E_BadOperand);
      return;
    }
    if (first.seg != 0 || second.seg != 0 || !valueIsNumber) reportError(a, E_NumberExpected);
    if (map.romWindows.size() >= 255) {
      reportError(a, E_EntryOverflow);
      return;
    }
    map.romWindows.push_back({first.offset, second.offset, value});
  }

  void areaWordLine(std::uint16_t word) {
    switch (word) {
      case AW_Code: rangeLine(RL_Code); break;
      case AW_Data: rangeLine(RL_Data); break;
      case AW_Nvram: rangeLine(section == ST_Rom ? RL_NvRom : section == ST_Ram ? RL_NvRam : RL_ExtNv); break;
      case AW_SwiVector: areaLine(map.swiVector); break;
      case AW_Sfr: areaLine(map.sfr); break;
      case AW_InternalRam: areaLine(map.internalRam); break;
      case AW_RomWindow: romWindowLine(); break;
    }
  }

  bool areaWordAllowed(std::uint16_t word) const {
    switch (word) {
      case AW_Nvram: return section == ST_Rom || section == ST_Ram || section == ST_Extend;
      case AW_Code:
      case AW_SwiVector: return section == ST_Rom;
      default: return section == ST_Ram;
    }
  }

  void symbolLine() {
    SymbolRecord* s = a.sym.currentSymbol;
    if (s->val.kind != SK_Undefined) {
      reportErrorText(a, E_Redefinition, s->name);
      return;
    }
    if (atOperandEnd()) {
      reportError(a, E_BadOperand);
      return;
    }
    std::uint32_t value = evaluateExpression(a);
    const ExprValue& v = a.expr.value;
    std::uint32_t usage = section == ST_DefCode ? U_Code : section == ST_DefData ? U_Data : U_Bit;
    s->val = ExprValue{};
    s->val.usage = usage;
    s->val.physState = PS_Known;
    s->val.physSeg = v.physState == PS_Known ? v.physSeg : 0;
    s->val.value = value;
    s->flags |= SF_Predefined;
    s->defLine = a.stmt.lineNo;
    s->defStmt = a.stmt.macroStmtNo;
  }

  // One attribute character: its position's bit, the position's "S" mark, or 0.
  std::uint32_t attributeCharacter(int position) {
    static const std::uint32_t kBits[] = {8, 4, 2, 1};
    static const std::uint32_t kMarks[] = {0x20, 0x10, 0, 0};
    int c = getCh(a);
    char upper = static_cast<char>(std::toupper(c < 256 ? c : 0));
    bool letter = (upper == 'R' && (position == 0 || position == 2)) || (upper == 'W' && (position == 1 || position == 3));
    if (letter) return kBits[position];
    if (upper == 'S' && position < 2) return kMarks[position];
    if (upper == '-') return 0;
    reportError(a, E_SfrWordByte);
    ungetCh(a, c);
    return 0;
  }

  std::uint8_t bitMask() {
    int kind = getToken(a);
    if (kind == TK_Constant) return static_cast<std::uint8_t>(a.lex.tokenValue & 0xFF);
    if (kind == TK_Operator && a.lex.tokenValue == OP_Sub) return 0;
    if (kind == TK_Eol) ungetToken(a);
    reportError(a, E_SfrBit);
    return 0;
  }

  void accessLine() {
    Address address = this->address();
    if (address.seg != 0) {
      reportError(a, E_PhysSegRange);
      return;
    }
    if (getToken(a) != TK_Colon) {
      ungetToken(a);
      reportError(a, E_BadOperand);
      return;
    }
    int c = getCh(a);
    while (c == ' ' || c == '\t') c = getCh(a);
    ungetCh(a, c);
    std::uint32_t attribute = 0;
    for (int position = 0; position < 4; ++position) attribute |= attributeCharacter(position);
    std::uint8_t readable = bitMask();
    std::uint8_t writable = bitMask();
    if (!map.sfr.contains(address.offset)) {
      reportError(a, E_SfrRange);
      return;
    }
    if (map.sfrAccess.empty()) return;
    std::size_t index = (address.offset - map.sfr.start) % map.sfrAccess.size();
    map.sfrAccess[index] = {attribute, readable, writable};
  }

  void instructionLine(int kind) {
    while (kind != TK_Eol) {
      const KeywordEntry* e = a.sym.currentKeyword;
      if ((kind != TK_Mnemonic && kind != TK_ForeignMnemonic) || !isMnemonicEntry(a, e)) {
        if (a.lex.tokenIsName && !a.sym.currentSymbol)
          reportErrorText(a, E_MnemonicRequired, a.lex.tokenText);
        else
          reportError(a, E_MnemonicRequired);
        return;
      }
      permitMnemonic(a, *e);
      kind = getToken(a);
    }
    ungetToken(a);
  }

  void coprocessorLine(int kind) {
    if (a.dev.coprocessor != CoprocessorState::Listed) {
      a.dev.coprocessor = CoprocessorState::Listed;
      a.dev.coprocessorAvailable.fill(false);
    }
    while (kind != TK_Eol) {
      int index = coprocessorRegisterIndex(kind >= TK_CR && kind <= TK_CQR ? kind - 15 : kind, a.lex.tokenValue);
      if (index < 0) {
        reportError(a, E_BadSyntax);
        return;
      }
      if (a.dev.coprocessorAvailable[static_cast<std::size_t>(index)]) {
        reportErrorText(a, E_Redefinition, a.lex.tokenText);
        return;
      }
      a.dev.coprocessorAvailable[static_cast<std::size_t>(index)] = true;
      kind = getToken(a);
    }
    ungetToken(a);
  }

  void sectionLine(int kind) {
    if (kind == TK_Eol) {
      ungetToken(a);
      return;
    }
    bool isCoprocessorRegister = (kind >= TK_CoprocCR && kind <= TK_CoprocCQR) || (kind >= TK_CR && kind <= TK_CQR);
    if (section == ST_Extend && kind == TK_DevKey2 &&
        (a.sym.currentDeviceKeyword->arg == ST_Rom || a.sym.currentDeviceKeyword->arg == ST_Ram)) {
      rangeLine(a.sym.currentDeviceKeyword->arg == ST_Rom ? RL_ExtRom : RL_ExtRam);
    } else if (kind == TK_DevKey3 && areaWordAllowed(a.sym.currentDeviceKeyword->arg)) {
      areaWordLine(a.sym.currentDeviceKeyword->arg);
    } else if (section == ST_Instruction) {
      instructionLine(kind);
    } else if (section == ST_Coprocessor && isCoprocessorRegister) {
      coprocessorLine(kind);
    } else if ((section == ST_DefCode || section == ST_DefData || section == ST_DefBit) && kind == TK_Symbol &&
               a.sym.currentSymbol) {
      symbolLine();
    } else if (section == ST_Access && (kind == TK_Symbol || kind == TK_Constant || kind == TK_Operator)) {
      ungetToken(a);
      accessLine();
    } else {
      reportError(a, E_BadSyntax);
    }
  }

  // ---- lines ----

  // Skips the rest of a line by characters; false at the end of the file.
  bool skipRawLine() {
    for (;;) {
      int c = getCh(a);
      if (c == '\n') return true;
      if (c == kEndOfFile || c == 0x1A) return false;
    }
  }

  // Skips what a line has left by tokens; false when the line ended the file.
  bool finishLine() {
    skipLine(a);
    return a.lex.tokenValue != 26;
  }

  bool firstCharacterIsHash() {
    int c = getCh(a);
    while (c == ' ' || c == '\t') c = getCh(a);
    ungetCh(a, c);
    return c == '#';
  }

  bool statementLine() {
    getToken(a);  // "#"
    a.sym.lookupOnly = skipping();
    int kind = getToken(a);
    a.sym.lookupOnly = false;
    if (kind != TK_DevKey2) {
      if (!skipping()) reportError(a, E_BadSyntax);
      if (kind == TK_Eol) return a.lex.tokenValue != 26;
      return skipping() ? skipRawLine() : finishLine();
    }
    std::uint16_t st = a.sym.currentDeviceKeyword->arg;
    bool control = st == ST_Case || st == ST_EndCase || st == ST_EndDcl;
    if (skipping() && !control) return skipRawLine();
    if (!control) section = st;
    runStatement(st);
    return finishLine();
  }

  bool line() {
    ++currentFile(a).line;
    if (firstCharacterIsHash()) return statementLine();
    if (skipping()) return skipRawLine();
    int kind = getToken(a);
    sectionLine(kind);
    return finishLine();
  }

  void read() {
    while (!ended && line()) {
    }
    if (a.dev.coprocessor == CoprocessorState::All) a.dev.coprocessorAvailable.fill(true);
  }
};

bool isRooted(const std::string& name) {
  return !name.empty() && (name[0] == '\\' || name[0] == '/' || (name.size() > 1 && name[1] == ':'));
}

// The "DCL" folder, or without it the device definition folder of the tool set.
std::string deviceFolder(const Asm& a) {
  if (const char* folder = std::getenv("DCL"); folder && *folder) return folder;
  return platform::toolFolder(platform::ToolFolder::DeviceDefinitions, platform::RegistryStore::currentUser(),
                              platform::toolBase(a.files.programFolder));
}

// The name unchanged, then beside the program, then in the "DCL" folder; on Linux the
// spelling of the file name is matched without regard to case.
std::string locateDeviceFile(Asm& a, const std::string& name, std::string& data) {
  std::vector<std::string> candidates{name};
  if (!isRooted(name)) {
    candidates.push_back(platform::joinPath(a.files.programFolder, name));
    candidates.push_back(platform::joinPath(deviceFolder(a), name));
  }
  for (const std::string& candidate : candidates) {
    std::optional<std::string> found = platform::findFileCaseBlind(candidate);
    if (found && readInput(a, *found, data)) return *found;
  }
  reportFatal(a, F_FileNotFound, name);
}

}  // namespace

void applyOptionAreas(Asm& a);

void loadDeviceDefinition(Asm& a, const std::string& deviceName) {
  std::string data;
  std::string path = locateDeviceFile(a, deviceName + ".dcl", data);
  std::fprintf(a.console, "\n[%s] loading...", path.c_str());
  addDeviceKeywords(a, kDeviceKeywords, sizeof kDeviceKeywords / sizeof kDeviceKeywords[0]);
  pushIncludeLevel(a, path, std::move(data));
  a.sym.deviceMode = true;
  a.sym.typeSeen = true;
  DclReader reader(a);
  reader.read();
  a.sym.deviceMode = false;
  endOfFile(a);
  if (a.diag.dclErrors > 0) reportFatal(a, F_DclErrors);
  a.dev.loaded = true;
  a.dev.deviceName = deviceName;
  applyOptionAreas(a);
}

}  // namespace kasmo
