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

bool atLineEnd(Asm& a) { return peekToken(a) == TK_Eol; }

bool mayDefineHere(const Asm& a, const SymbolRecord& s) {
  if (s.val.kind == SK_Undefined) return true;
  return a.pass == P_Two && !definedBefore(a, s);
}

}  // namespace kasmo
