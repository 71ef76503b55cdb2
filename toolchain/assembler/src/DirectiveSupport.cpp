#include "DirectiveSupport.h"

#include "Asm.h"
#include "Messages.h"

namespace kasmo {

bool readAbsoluteExpression(Asm& a, std::uint32_t& value) {
  value = evaluateExpression(a);
  if (a.expr.unresolved == UR_Forward) {
    reportError(a, E_ForwardRef);
    return false;
  }
  if (a.expr.value.relocBase != 0) {
    reportError(a, E_AbsoluteRequired);
    return false;
  }
  return true;
}

bool takenElsewhere(const Asm& a, const OncePos& once) {
  return once.taken && (once.line != a.stmt.lineNo || once.stmt != a.stmt.macroStmtNo);
}

bool onceAllows(const Asm& a, const OncePos& once) {
  if (!once.taken) return true;
  return a.pass == P_Two && !takenElsewhere(a, once);
}

void takeOnce(Asm& a, OncePos& once) { once = {true, a.stmt.lineNo, a.stmt.macroStmtNo}; }

int simpleValueError(const Asm& a) {
  const ExprValue& v = a.expr.value;
  if (a.expr.unresolved == UR_Forward) return E_ForwardRef;
  if (v.kind != SK_Value) return E_SimpleRelocRequired;
  if (v.relocOp != RO_Plain && !(v.flags & VF_DotBit)) return E_Unresolved;
  return -1;
}

bool readNameAndUsage(Asm& a, SymbolRecord*& name, std::uint32_t& usage) {
  name = a.stmt.pendingLabel;
  if (!name || !mayDefineHere(a, *name)) {
    if (name) reportErrorText(a, E_Redefinition, name->name);
    skipLine(a);
    return false;
  }
  if (!usageKeyword(a, getToken(a), usage)) {
    reportError(a, E_BadSyntax);
    skipLine(a);
    return false;
  }
  return true;
}

bool usageKeyword(const Asm& a, int kind, std::uint32_t& usage) {
  static const char* const kTypes[] = {"CODE", "TABLE", "DATA", "BIT", "NVDATA", "NVBIT", "TBIT", "NONE", "NUMBER"};
  if (kind != TK_Directive || !a.sym.currentKeyword) return false;
  for (const char* t : kTypes) {
    if (std::string_view(t) == a.sym.currentKeyword->name) {
      usage = a.sym.currentKeyword->arg;
      return true;
    }
  }
  return false;
}

void readPlacement(Asm& a, std::uint32_t usage, std::uint32_t& physState, std::uint32_t& physSeg) {
  bool near = usage == U_Code ? a.opt.memoryModel != kModelLarge : a.opt.dataModel == kDataNear;
  physState = near ? PS_Known : PS_Undetermined;
  physSeg = 0;
  int kind = getToken(a);
  if (kind == TK_Hash) {
    std::uint32_t value = 0;
    bool ok = readAbsoluteExpression(a, value);
    physSeg = value & 0xFF;
    if (ok && segmentExistenceTest(a, usage, physSeg)) physState = PS_Known;
  } else if (kind == TK_Any) {
    physState = PS_Undetermined;
  } else {
    ungetToken(a);
  }
}

bool atLineEnd(Asm& a) { return peekToken(a) == TK_Eol; }

bool mayDefineHere(const Asm& a, const SymbolRecord& s) {
  if (s.val.kind == SK_Undefined) return true;
  return a.pass == P_Two && !definedBefore(a, s);
}

}  // namespace kasmo
