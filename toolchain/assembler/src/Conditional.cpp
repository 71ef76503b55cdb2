// IF, IFDEF, IFNDEF, ELSE and ENDIF. Level 0 is the source itself and always active; a
// level inside an inactive one is inactive and evaluates nothing, so names in a false
// block raise no messages.
#include "Asm.h"
#include "DirectiveSupport.h"
#include "Directives.h"
#include "Messages.h"

namespace kasmo {

namespace {

bool nameDefinedHere(const Asm& a, const SymbolRecord* s) {
  if (!s || s->val.kind == SK_Undefined) return false;
  return a.pass == P_One || s->defLine < a.stmt.lineNo;
}

bool evaluateCondition(Asm& a, std::uint16_t variant) {
  if (variant == 0x41) {
    std::uint32_t value = 0;
    if (!readAbsoluteExpression(a, value)) return false;
    return value != 0;
  }
  int kind = getToken(a);
  if (kind != TK_Symbol) {
    reportError(a, E_BadOperand);
    if (kind == TK_Eol) ungetToken(a);
    return false;
  }
  bool defined = nameDefinedHere(a, a.sym.currentSymbol);
  return variant == 0x42 ? defined : !defined;
}

}  // namespace

void dirIf(Asm& a, const KeywordEntry& e) {
  auto& levels = a.stmt.conditionals;
  bool enclosingActive = levels.back().active;
  if (levels.size() >= kConditionalLevels) {
    reportError(a, E_ConditionalNesting);
    levels.pop_back();
  }
  if (!enclosingActive) {
    levels.push_back({false, false});
    skipLine(a);
    return;
  }
  bool active = evaluateCondition(a, e.arg);
  levels.push_back({active, false});
  expectEol(a);
}

void dirElse(Asm& a, const KeywordEntry&) {
  auto& levels = a.stmt.conditionals;
  if (levels.size() <= 1 || levels.back().elseSeen) {
    reportError(a, E_MisplacedElse);
  } else {
    bool enclosingActive = levels[levels.size() - 2].active;
    ConditionalLevel& top = levels.back();
    top.elseSeen = true;
    top.active = enclosingActive && !top.active;
  }
  expectEol(a);
}

void dirEndif(Asm& a, const KeywordEntry&) {
  auto& levels = a.stmt.conditionals;
  if (levels.size() <= 1)
    reportError(a, E_MisplacedEndif);
  else
    levels.pop_back();
  expectEol(a);
}

}  // namespace kasmo
