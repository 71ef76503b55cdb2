// DEFINE, EQU and SET: names that take a text or a value. A failing definition leaves
// the symbol as it was, and the operand is still read so the line's messages are whole.
#include "Asm.h"
#include "DirectiveSupport.h"
#include "Directives.h"
#include "Adrchk.h"
#include "Messages.h"

namespace kasmo {

void dirDefine(Asm& a, const KeywordEntry&) {
  if (getToken(a) != TK_Symbol || !a.sym.currentSymbol) {
    reportError(a, E_BadOperand);
    skipLine(a);
    return;
  }
  SymbolRecord& s = *a.sym.currentSymbol;
  if (!mayDefineHere(a, s)) {
    reportErrorText(a, E_Redefinition, s.name);
    skipLine(a);
    return;
  }
  if (getToken(a) != TK_String) {
    reportError(a, E_BadOperand);
    skipLine(a);
    return;
  }
  if (a.pass == P_One) {
    s.val = ExprValue{};
    s.val.kind = SK_Macro;
    s.macroText = a.lex.tokenText;
    s.defLine = a.stmt.lineNo;
    s.defStmt = a.stmt.macroStmtNo;
  }
  expectEol(a);
}

namespace {

// Reads the value of EQU or SET with the tests both make; false when it cannot be used.
bool readDefinitionValue(Asm& a) {
  if (atLineEnd(a)) {
    reportError(a, E_BadOperand);
    return false;
  }
  evaluateExpression(a);
  int error = isLocationDependent(a) ? E_LabelNotAllowed : simpleValueError(a);
  if (error >= 0) reportError(a, error);
  return error < 0;
}

void defineValue(Asm& a, bool isSet) {
  SymbolRecord* s = a.stmt.pendingLabel;
  bool allowed = s && (mayDefineHere(a, *s) || (isSet && s->val.kind == SK_Value && (s->flags & SF_Set)));
  if (!allowed) {
    if (atLineEnd(a))
      reportError(a, E_BadOperand);
    else
      evaluateExpression(a);
    if (s) reportErrorText(a, E_Redefinition, s->name);
    skipLine(a);
    return;
  }
  if (!readDefinitionValue(a)) {
    skipLine(a);
    return;
  }
  defineFromValue(a, *s, isSet);
  listValueColumn(a, s->val);
  checkReallyUsage(a, s->val);
  expectEol(a);
}

}  // namespace

void dirEqu(Asm& a, const KeywordEntry&) { defineValue(a, false); }

void dirSet(Asm& a, const KeywordEntry&) { defineValue(a, true); }

void dirEnd(Asm& a, const KeywordEntry&) {
  a.stmt.ended = true;
  expectEol(a);
}

void dirNotImplemented(Asm& a, const KeywordEntry& e) {
  reportFatal(a, F_NotImplemented, e.name);
}

}  // namespace kasmo
