// Typed definitions, PUBLIC, EXTRN and COMM. Pass 2 meets every definition again and
// accepts it only as the definition this statement made in pass 1, so both passes build
// the same values and external numbers.
#include "Adrchk.h"
#include "Asm.h"
#include "DirectiveSupport.h"
#include "Directives.h"
#include "Messages.h"

namespace kasmo {

namespace {

// Clears bit 4, so two usages that differ only in that bit compare as the same kind: 0x12 and 0x02
// both give 0x02.
std::uint32_t memoryKindOf(std::uint32_t usage) { return usage & ~0x10u; }

bool hasMemoryKind(std::uint32_t usage) { return usage != U_Number && usage != U_None; }

// The tests EQU makes of a definition's value, in the order of their messages.
bool definitionValue(Asm& a) {
  // A negative result from simpleValueError means no error. Location dependence is looked at only
  // then, so a bad value gets a single message here.
  evaluateExpression(a);
  int error = simpleValueError(a);
  if (error < 0 && isLocationDependent(a)) error = E_LabelNotAllowed;
  if (error >= 0) reportError(a, error);
  return error < 0;
}

}  // namespace

void dirTyped(Asm& a, const KeywordEntry& e) {
  std::uint32_t usage = e.arg;
  if (usage == U_None || usage == U_Number) {
    reportError(a, E_BadOperand);
    skipLine(a);
    return;
  }
  SymbolRecord* s = a.stmt.pendingLabel;
  if (!s || !mayDefineHere(a, *s)) {
    if (atLineEnd(a)) reportError(a, E_BadOperand);
    if (s) reportErrorText(a, E_Redefinition, s->name);
    skipLine(a);
    return;
  }
  if (atLineEnd(a)) {
    reportError(a, E_BadOperand);
    skipLine(a);
    return;
  }
  if (!definitionValue(a)) {
    skipLine(a);
    return;
  }
  ExprValue v = a.expr.value;
  // The existence test needs a concrete segment, so a value whose physical segment isn't known is
  // tested as segment 0.
  std::uint32_t seg = v.physState == PS_Known ? v.physSeg : 0;
  if (v.usage != U_None && !segmentExistenceTest(a, usage, seg)) {
    skipLine(a);
    return;
  }
  if (hasMemoryKind(v.usage) && memoryKindOf(v.usage) != memoryKindOf(usage)) {
    reportError(a, E_UsageMismatch);
    skipLine(a);
    return;
  }
  // A plain number becomes a known address in physical segment 0. This has to come before v.usage
  // is overwritten below, since afterwards a number could no longer be told from an address.
  if (v.usage == U_Number) {
    v.physState = PS_Known;
    v.physSeg = 0;
  }
  v.usage = usage;
  // v is a copy, and defineFromValue isn't handed it, so the retyped value must be stored back
  // first.
  a.expr.value = v;
  defineFromValue(a, *s, false);
  listValueColumn(a, s->val);
  checkReallyUsage(a, s->val);
  expectEol(a);
}

void dirPublic(Asm& a, const KeywordEntry&) {
  if (atLineEnd(a)) {
    reportError(a, E_BadOperand);
    skipLine(a);
    return;
  }
  // A bad token is reported but doesn't end the loop, so the names after it on the line are still
  // made public.
  for (int kind = getToken(a); kind != TK_Eol; kind = getToken(a)) {
    SymbolRecord* s = a.sym.currentSymbol;
    if (kind != TK_Symbol || !s) {
      reportError(a, E_BadOperand);
      continue;
    }
    // An undefined name is accepted in pass 1 because its definition may follow further down; only
    // pass 2 can tell that it never came.
    if (s->val.kind != SK_Undefined && s->val.kind != SK_Value) {
      reportErrorText(a, E_LocalRequired, s->name);
    } else if (a.pass == P_Two && s->val.kind == SK_Undefined) {
      reportErrorText(a, E_Undefined, s->name);
    } else {
      s->flags |= SF_Public;
    }
  }
}

namespace {

// The NEAR or FAR attribute of an external, from the directive or the models.
std::uint32_t externalState(const Asm& a, std::uint32_t usage, int written) {
  if (usage == U_Number) return PS_Number;
  // A negative written means the directive gave no distance. The model then decides: the memory
  // model for CODE, the data model for every other usage.
  if (written >= 0) return written == kDataNear ? PS_Known : PS_Undetermined;
  bool near = usage == U_Code ? a.opt.memoryModel != kModelLarge : a.opt.dataModel == kDataNear;
  return near ? PS_Known : PS_Undetermined;
}

bool defineExternal(Asm& a, SymbolRecord& s, std::uint32_t usage, std::uint32_t state) {
  if (a.pass == P_One) {
    if (s.val.kind != SK_Undefined) return false;
  } else {
    // Statements read from macro text share the line number of the last file line, so the macro
    // statement number is needed as well. The external number must also be the next in turn, which
    // refuses a name repeated within one EXTRN, as pass 1 does.
    bool thisStatement = s.val.kind == SK_External && s.defLine == a.stmt.lineNo && s.defStmt == a.stmt.macroStmtNo;
    if (!thisStatement || s.val.relocBase != a.sym.index[IT_Externals].counter + 1u) return false;
  }
  defineIndexed(a, s, IT_Externals, usage, state, 0, 0, 0);
  return true;
}

}  // namespace

void dirExtrn(Asm& a, const KeywordEntry&) {
  // Accepts groups of a type, an optional distance, a colon and one or more names. A new type may
  // follow a name directly, and the line may end only after a name.
  enum { Start, AfterType, AfterDistance, AfterColon, AfterName } state = Start;
  std::uint32_t usage = 0;
  int distance = -1;
  for (;;) {
    int kind = getToken(a);
    std::uint32_t typed = 0;
    if ((state == Start || state == AfterName) && usageKeyword(a, kind, typed)) {
      usage = typed;
      // Forgets the previous group's distance, so that a group without one falls back to the
      // model.
      distance = -1;
      state = AfterType;
    } else if (state == AfterType && kind == TK_Distance && usage != U_Number) {
      distance = static_cast<int>(a.lex.tokenValue);
      state = AfterDistance;
    } else if ((state == AfterType || state == AfterDistance) && kind == TK_Colon) {
      state = AfterColon;
    } else if ((state == AfterColon || state == AfterName) && kind == TK_Symbol && a.sym.currentSymbol) {
      SymbolRecord& s = *a.sym.currentSymbol;
      if (!defineExternal(a, s, usage, externalState(a, usage, distance))) reportErrorText(a, E_Redefinition, s.name);
      state = AfterName;
    } else if (state == AfterName && kind == TK_Eol) {
      return;
    } else {
      reportError(a, E_BadOperand);
      // When the line end itself was the unexpected token, it has already been read and nothing is
      // left to skip.
      if (kind != TK_Eol) skipLine(a);
      return;
    }
  }
}

void dirComm(Asm& a, const KeywordEntry&) {
  SymbolRecord* s = nullptr;
  std::uint32_t usage = 0;
  if (!readNameAndUsage(a, s, usage)) return;
  if (usage == U_Code) {
    reportError(a, E_UsageMismatch);
    skipLine(a);
    return;
  }
  if (usage == U_Number) {
    skipLine(a);
    return;
  }
  std::uint32_t size = 0;
  if (getToken(a) == TK_Constant) {
    size = a.lex.tokenValue;
    // The bit limit is the byte limit times eight: 65536 * 8 = 524288. A size equal to the limit
    // passes; a larger one is reported and the symbol is still defined, with size 0.
    if (size > (isBitUsage(usage) ? 524288u : 65536u)) {
      reportError(a, E_OutOfRange);
      size = 0;
    }
  } else {
    ungetToken(a);
    reportError(a, E_BadOperand);
  }
  std::uint32_t state = PS_Known, seg = 0;
  readPlacement(a, usage, state, seg);
  // Bit usages and sizes 0 and 1 get 0; from size 2 up, odd sizes such as 3 included, it is 1.
  std::uint8_t alignment = isBitUsage(usage) || size < 2 ? 0 : 1;
  defineIndexed(a, *s, IT_Communals, usage, state, seg, size, alignment);
  expectEol(a);
}

}  // namespace kasmo
