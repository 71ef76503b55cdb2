// A statement is read token by token: an optional name or label, then a directive or an
// instruction, whose handler reads its own operands and the end of the line. The
// conditional directives run on every line, also inside a false block, so that nesting
// is followed there too.
#include "Stmt.h"

#include "Asm.h"
#include "Messages.h"
#include "platform/Interrupt.h"

namespace kasmo {

void countFileLine(Asm& a) {
  ++currentFile(a).line;
  ++a.stmt.lineNo;
  a.stmt.macroStmtNo = 0;
  if (a.stmt.lineNo > 9999999) reportFatal(a, F_LineOverflow);
}

bool conditionActive(const Asm& a) { return a.stmt.conditionals.back().active; }

void setLocationDependent(Asm& a, bool on) { a.stmt.locationDependent = on; }

bool isLocationDependent(const Asm& a) {
  return a.stmt.locationDependent && (a.opt.assemblyFlags & AF_GeneralBranch);
}

namespace {

void countStatement(Asm& a) {
  a.stmt.fromMacro = isMacroInput(a);
  if (a.stmt.fromMacro)
    ++a.stmt.macroStmtNo;
  else
    countFileLine(a);
}

void clearStatement(Asm& a) {
  StmtState& s = a.stmt;
  s.objectText.clear();
  s.bytesPlaced = 0;
  s.dataBytes = 0;
  s.linedBytes = 0;
  clearLineMessages(a);
  listStartStatement(a);
  s.labelState = LS_None;
  s.pendingLabel = nullptr;
  s.currentDirective = nullptr;
  s.currentInstruction = nullptr;
  s.locationDependent = false;
  s.endedWithEof = false;
  clearLine(a);
}

bool lineEndedWithEof(const Asm& a) { return a.lex.tokenKind == TK_Eol && a.lex.tokenValue == 26; }

void raiseHighest(Asm& a) {
  LocationState& loc = a.loc;
  if (loc.location > loc.highest) loc.highest = loc.location;
  if (loc.inOverlay && loc.overlayLocation > loc.overlayHighest) loc.overlayHighest = loc.overlayLocation;
}

bool locationOdd(const Asm& a) { return isCodeSegment(a.loc) && (a.loc.location & 1); }

// The end of a line in pass 2: its messages are followed by the line's text.
void closeLine(Asm& a) {
  if (a.stmt.bytesPlaced) {
    checkLocationLimits(a);
    if (locationOdd(a)) reportWarning(a, W_LocationAligned);
  }
  if (a.diag.lineCount > 0) {
    std::string_view text = lineText(a);
    std::fprintf(a.errOut, "\n%.*s", static_cast<int>(text.size()), text.data());
  }
  listLine(a);
  clearLine(a);
}

void alignCodeLocation(Asm& a) {
  if (!locationOdd(a)) return;
  // The skipped byte is not written: the next content record starts at the even address.
  contentEnd(a);
  ++a.loc.location;
  if (a.loc.inOverlay) ++a.loc.overlayLocation;
  raiseHighest(a);
}

bool defineColonLabel(Asm& a) {
  SymbolRecord* label = a.stmt.pendingLabel;
  if (!label) {
    reportError(a, E_BadSyntax);
    skipLine(a);
    return false;
  }
  a.stmt.labelState = LS_Label;
  bool redefined = label->val.kind != SK_Undefined && (a.pass == P_One || definedBefore(a, *label));
  if (redefined)
    reportErrorText(a, E_Redefinition, label->name);
  else {
    defineLabel(a, *label);
    gbEnterLabel(a, *label);
  }
  return true;
}

bool runDirective(Asm& a, const KeywordEntry& e) {
  StmtState& s = a.stmt;
  if (!(e.flags & DF_BeforeType) && !a.sym.typeSeen) reportFatal(a, F_TypeMissing);
  if ((e.flags & DF_Initialization) && (s.seenFlags & (DF_Places | DF_DefinesName)))
    reportError(a, E_InvalidInitDirective);
  s.seenFlags |= e.flags;
  if (!(e.flags & static_cast<std::uint8_t>(s.labelState))) {
    reportError(a, E_LabelFormat);
    skipLine(a);
    return !lineEndedWithEof(a);
  }
  s.currentDirective = &e;
  contentDataMode(a, e.value == DC_Db || e.value == DC_Dw || e.value == DC_Align);
  e.handler(a, e);
  return !s.ended && !lineEndedWithEof(a);
}

bool runInstruction(Asm& a, const KeywordEntry& e) {
  StmtState& s = a.stmt;
  s.seenFlags |= DF_Places;
  if (!a.sym.typeSeen) reportFatal(a, F_TypeMissing);
  if (!isCodeSegment(a.loc)) {
    reportError(a, E_CodeSegmentOnly);
    skipLine(a);
    return !lineEndedWithEof(a);
  }
  s.currentInstruction = &e;
  if (s.labelState == LS_Name) reportError(a, E_LabelFormat);
  contentDataMode(a, false);
  e.handler(a, e);
  return !lineEndedWithEof(a);
}

bool isConditionalDirective(const Asm& a, int kind) {
  return kind == TK_Directive && a.lex.tokenValue == DC_Conditional;
}

// One statement: its label, its keyword and operands; false at the end of the input.
bool parseStatement(Asm& a) {
  StmtState& s = a.stmt;
  clearStatement(a);
  int kind = getToken(a);
  if (isConditionalDirective(a, kind)) return runDirective(a, *a.sym.currentKeyword);
  ungetToken(a);
  if (!conditionActive(a)) {
    skipLine(a);
    return !lineEndedWithEof(a);
  }
  for (;;) {
    kind = getToken(a);
    switch (kind) {
      case TK_Symbol:
        if (s.labelState != LS_None) {
          reportError(a, E_LabelFormat);
          skipLine(a);
          return !lineEndedWithEof(a);
        }
        s.labelState = LS_Name;
        s.pendingLabel = a.sym.currentSymbol;
        continue;
      case TK_Colon:
        if (!defineColonLabel(a)) return !lineEndedWithEof(a);
        continue;
      case TK_Directive: return runDirective(a, *a.sym.currentKeyword);
      case TK_Mnemonic: return runInstruction(a, *a.sym.currentKeyword);
      case TK_ForeignMnemonic:
        reportError(a, E_InvalidCpuInstruction);
        skipLine(a);
        return !lineEndedWithEof(a);
      case TK_Eol:
        if (s.labelState == LS_Name) reportError(a, E_BadSyntax);
        if (s.labelState == LS_Label) listLocationColumn(a, a.loc.location);
        return !lineEndedWithEof(a);
      default: {
        SymbolRecord* sym = a.sym.currentSymbol;
        if (kind == TK_Constant && sym && (sym->flags & SF_Predefined))
          reportErrorText(a, E_Redefinition, sym->name);
        else
          reportError(a, E_BadSyntax);
        skipLine(a);
        return !lineEndedWithEof(a);
      }
    }
  }
}

// The end of a file: in pass 1 its line count is noted for the line records, and with
// line records an included file's content never shares a record with its includer.
bool endFile(Asm& a) {
  bool debug = (a.opt.assemblyFlags & AF_AsmDebug) != 0;
  if (debug && a.pass == P_One && !isMacroInput(a)) setAsmTotalLines(a, currentFile(a).name, currentFile(a).line);
  bool included = a.lex.files.size() > 1;
  bool more = endOfFile(a);
  if (debug && included) contentEnd(a);
  if (included) listBanner(a, LB_EndOfInclude);
  return more;
}

}  // namespace

void statementLoop(Asm& a) {
  a.stmt.seenFlags = 0;
  for (;;) {
    if (platform::interruptRequested()) throw RunStop{-1};
    countStatement(a);
    if (a.pass == P_Two) contentCheck(a);
    bool more = parseStatement(a);
    addAsmLine(a, a.stmt.bytesPlaced - a.stmt.linedBytes);
    raiseHighest(a);
    if (a.pass == P_Two) closeLine(a);
    alignCodeLocation(a);
    if (more) continue;
    a.stmt.ended = false;
    if (!endFile(a)) break;
  }
  if (a.stmt.conditionals.size() > 1) reportError(a, E_EofInConditional);
}

}  // namespace kasmo
