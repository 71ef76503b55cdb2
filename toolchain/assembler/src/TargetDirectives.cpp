// TYPE, MODEL, ROMWINDOW, NOROMWIN, NOFAR, FASTFLOAT and SAFEA2: what a source is
// assembled for, fixed once per source. Pass 2 meets the same statements again and
// accepts them under the once rule.
#include "Asm.h"
#include "Dcl.h"
#include "DirectiveSupport.h"
#include "Directives.h"
#include "Messages.h"

namespace kasmo {

// Reads the whole "(name)" operand and the line end before anything changes, so a malformed TYPE
// neither uses up the once mark nor loads a device.
void dirType(Asm& a, const KeywordEntry&) {
  if (!onceAllows(a, a.target.type)) {
    reportError(a, E_Duplicated);
    skipLine(a);
    return;
  }
  std::string name;
  bool ok = getToken(a) == TK_Operator && a.lex.tokenValue == OP_LParen;
  if (ok) {
    readString(a, ')');
    name = a.lex.tokenText;
  } else {
    ungetToken(a);
  }
  // The tests stop at the first failure, so the next token is read only after a name that is not
  // empty.
  if (!ok || name.empty() || getToken(a) != TK_Eol) {
    reportError(a, E_BadOperand);
    if (a.lex.tokenKind != TK_Eol) skipLine(a);
    return;
  }
  takeOnce(a, a.target.type);
  // Loading the device definition overwrites the lexer's current token, so the line end's value is
  // saved here and put back at the end.
  std::uint32_t endValue = a.lex.tokenValue;
  // The device is loaded in pass 1 only; the counters below are reset in both passes.
  if (a.pass == P_One) {
    loadDeviceDefinition(a, name);
    std::fputs("\n  pass1...", a.console);
  }
  a.sym.typeSeen = true;
  resetLocationCounters(a);
  // The device file's tokens must not pass for the end of the TYPE line.
  a.lex.tokenKind = TK_Eol;
  a.lex.tokenValue = endValue;
}

namespace {

// A model item under the rule both models follow; false after error 13.
bool setModel(Asm& a, int& model, int value, std::uint32_t optionFlag, OncePos& once) {
  bool given = (a.opt.assemblyFlags & optionFlag) || takenElsewhere(a, once);
  if (given) {
    // Repeating the model already in force is accepted without effect: after SMALL, a second MODEL
    // SMALL passes and MODEL LARGE is refused.
    if (model != value) {
      reportError(a, E_Duplicated);
      return false;
    }
    return true;
  }
  model = value;
  takeOnce(a, once);
  resetLocationCounters(a);
  return true;
}

}  // namespace

// Takes memory and data model items in any order, separated by commas. Each takes effect as it is
// read, so SMALL stays in force when a later item on the line is bad.
void dirModel(Asm& a, const KeywordEntry&) {
  for (;;) {
    int kind = getToken(a);
    bool ok = false;
    if (kind == TK_Model)
      ok = setModel(a, a.opt.memoryModel, static_cast<int>(a.lex.tokenValue), AF_Model, a.target.memoryModel);
    else if (kind == TK_Distance)
      ok = setModel(a, a.opt.dataModel, static_cast<int>(a.lex.tokenValue), AF_DataModel, a.target.dataModel);
    else
      reportError(a, E_BadOperand);
    if (!ok) {
      // An empty operand or a comma at the end of the line arrives here with the line end already
      // read, so there is nothing left to skip.
      if (kind != TK_Eol) skipLine(a);
      return;
    }
    kind = getToken(a);
    if (kind == TK_Eol) return;
    if (kind != TK_Comma) {
      reportError(a, E_BadOperand);
      skipLine(a);
      return;
    }
  }
}

namespace {

// Defines one of the ROM window symbols; false (after error 23) when it stands already.
bool defineWindowSymbol(Asm& a, const char* name, std::uint32_t usage, std::uint32_t value) {
  SymbolRecord* s = findSymbol(a, name);
  // A source may have mentioned the name earlier; its record is then found and defined in place.
  if (!s) s = enterSymbol(a, name);
  if (!mayDefineHere(a, *s)) {
    reportErrorText(a, E_Redefinition, name);
    return false;
  }
  // defineFromValue reads a.expr.value, so the number is passed through there and replaces the
  // last expression result.
  a.expr.value = ExprValue::number(value);
  // number() marks the value as no address; a bound with a usage type needs that usage and a known
  // physical segment instead, here segment 0.
  if (usage != U_Number) {
    a.expr.value.usage = usage;
    a.expr.value.physState = PS_Known;
  }
  defineFromValue(a, *s, false);
  return true;
}

void takeWindow(Asm& a, const RomWindowEntry& entry) {
  a.target.windowStart = entry.start;
  a.target.windowEnd = entry.end;
  // Only the low byte is kept, and _$$WINVAL is given the same masked value.
  a.target.windowValue = entry.value & 0xFF;
}

bool readWindowBound(Asm& a, std::uint32_t& value, bool isStart) {
  // Looks ahead without taking the comma, so that a missing bound is reported as a bad operand.
  if (atLineEnd(a) || peekToken(a) == TK_Comma) {
    reportError(a, E_BadOperand);
    return false;
  }
  if (!readAbsoluteExpression(a, value)) return false;
  // Uses the value the expression reader left behind. A plain number passes; an address must lie
  // in physical segment 0. The end bound is not tested this way.
  if (isStart && a.expr.value.isAddress() && a.expr.value.physSeg != 0) {
    reportError(a, E_PhysSegMismatch);
    return false;
  }
  return true;
}

}  // namespace

void dirRomWindow(Asm& a, const KeywordEntry&) {
  // NOROMWIN tests and sets the same field, so whichever of the two directives is accepted first
  // shuts out the other.
  if (a.target.romWindowMode != RW_NotSpecified) {
    reportError(a, E_Duplicated);
    skipLine(a);
    return;
  }
  std::uint32_t start = 0, end = 0;
  bool ok = readWindowBound(a, start, true);
  ok = ok && getToken(a) == TK_Comma;
  ok = ok && readWindowBound(a, end, false);
  if (!ok) {
    if (a.lex.tokenKind != TK_Eol) skipLine(a);
    return;
  }
  const RomWindowEntry* entry = nullptr;
  for (const RomWindowEntry& w : a.dev.map.romWindows)
    if (w.start == start && w.end == end && !entry) entry = &w;
  if (!entry) {
    reportError(a, E_IllegalRange);
    skipLine(a);
    return;
  }
  takeWindow(a, *entry);
  // Stops at the first symbol that cannot be defined, so the mode is set only when all three
  // stand.
  if (!defineWindowSymbol(a, "_$$ROMWINSTART", U_Table, entry->start) ||
      !defineWindowSymbol(a, "_$$ROMWINEND", U_Table, entry->end) ||
      !defineWindowSymbol(a, "_$$WINVAL", U_Number, entry->value & 0xFF)) {
    skipLine(a);
    return;
  }
  // The pair 0, 0 is the device's entry for no window, the same one NOROMWIN looks for.
  a.target.romWindowMode = start == 0 && end == 0 ? RW_None : RW_Window;
  resetLocationCounters(a);
  expectEol(a);
}

// Has the effect of ROMWINDOW 0, 0 on the target state, but defines none of the window symbols. A
// device that lists no 0, 0 entry refuses it.
void dirNoRomWin(Asm& a, const KeywordEntry&) {
  if (a.target.romWindowMode != RW_NotSpecified) {
    reportError(a, E_Duplicated);
    skipLine(a);
    return;
  }
  const RomWindowEntry* entry = nullptr;
  for (const RomWindowEntry& w : a.dev.map.romWindows)
    if (w.start == 0 && w.end == 0 && !entry) entry = &w;
  if (!entry) {
    reportError(a, E_BadSyntax);
    skipLine(a);
    return;
  }
  takeWindow(a, *entry);
  a.target.romWindowMode = RW_None;
  resetLocationCounters(a);
  expectEol(a);
}

namespace {

// On false the message is out and the line skipped, so the caller must return at once.
bool once(Asm& a, OncePos& pos) {
  if (!onceAllows(a, pos)) {
    reportError(a, E_Duplicated);
    skipLine(a);
    return false;
  }
  takeOnce(a, pos);
  return true;
}

}  // namespace

void dirNoFar(Asm& a, const KeywordEntry&) {
  if (!once(a, a.target.noFarOnce)) return;
  a.target.noFar = true;
  // Besides the target flag, the device state is changed so that DSR is prohibited.
  a.dev.dsrProhibited = true;
  expectEol(a);
}

void dirFastFloat(Asm& a, const KeywordEntry&) {
  if (!once(a, a.target.fastFloatOnce)) return;
  a.target.fastFloat = true;
  expectEol(a);
}

// May stand any number of times. It acts only when one of the two low bits of zeMode is set: an
// earlier access of class 2 or 4 is reported, and the class is then cleared either way, so the
// next check starts afresh.
void dirSafeA2(Asm& a, const KeywordEntry&) {
  if (a.opt.zeMode & 0x03) {
    if (a.prevAccessClass == 2 || a.prevAccessClass == 4) reportError(a, E_DirectiveFault);
    a.prevAccessClass = 0;
  }
  expectEol(a);
}

}  // namespace kasmo
