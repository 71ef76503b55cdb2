// DB and DW: initialised bytes and words in code, non-volatile data and table segments.
// Every value goes through the fix-up stage, so relocatable and external values become
// fix-ups like instruction fields do.
#include "Adrchk.h"
#include "Asm.h"
#include "Directives.h"
#include "Fixup.h"
#include "Messages.h"

namespace kasmo {

namespace {

// Long data goes on in continuation lines of eight bytes.
void breakListLine(Asm& a) {
  if (a.list.lineBytes >= 8) listContinue(a);
}

struct DataStatement {
  Asm& a;
  bool words;
  bool check;  // CHKDBDW for this statement, off after its first finding

  // The test of data placed in code: can the L instruction read it through the window?
  void chkdbdw() {
    const LocationState& loc = a.loc;
    if (!check || !isCodeSegment(loc)) return;
    bool warned = false;
    if (loc.physSeg >= dataSegmentCount(a)) {
      warned = warn(W_CannotLoadByL);
    } else if (!loc.segment || (a.opt.assemblyFlags & AF_Absolute)) {
      if (loc.physSeg == 0) {
        if (a.target.romWindowMode == RW_NotSpecified)
          warned = warn(W_RomWindowNotSpecified);
        else if (!romReadable(a, 0, loc.location, words))
          warned = warn(W_CannotLoadByL);
      }
    } else if (loc.physState == PS_Undetermined) {
      warned = warn(W_CannotLoadByL);
    } else if (loc.physSeg == 0) {
      warned = warn(a.target.romWindowMode == RW_NotSpecified ? W_RomWindowNotSpecified : W_CannotLoadByL);
    }
    if (warned) check = false;
  }

  bool warn(int number) {
    reportWarning(a, number);
    return true;
  }

  void emitValue(const OperandSlot& op) {
    chkdbdw();
    emitField(a, op, words ? FT_Word16 : FT_Imm8, 0);
  }

  void emitString(const std::string& text) {
    for (unsigned char c : text) {
      chkdbdw();
      emitByte(a, c);
    }
  }

  void repeat(const OperandSlot& count, const OperandSlot& value) {
    if (count.unresolved == UR_Forward) return reportError(a, E_ForwardRef);
    if (count.value.usage != U_Number) return reportError(a, E_NumberExpected);
    if (count.value.relocBase != 0) return reportError(a, E_AbsoluteRequired);
    std::uint64_t size = static_cast<std::uint64_t>(count.value.value) * (words ? 2 : 1);
    const LocationState& loc = a.loc;
    if (loc.location + size > static_cast<std::uint64_t>(loc.limit) + 1) reportError(a, E_LocationRange);
    if (loc.inOverlay && loc.overlayLocation + size > static_cast<std::uint64_t>(loc.overlayLimit) + 1)
      reportError(a, E_OverlayRange);
    for (std::uint32_t i = 0; i < count.value.value; ++i) {
      if (i > 0) breakListLine(a);
      emitValue(value);
      if (a.pass == P_Two) contentCheck(a);
    }
  }

  // Skips the rest of an item up to the next comma or the end of the line.
  void skipItem() {
    for (int kind = getToken(a);; kind = getToken(a)) {
      if (kind == TK_Comma) return;
      if (kind == TK_Eol) {
        ungetToken(a);
        return;
      }
    }
  }

  OperandSlot readValue() {
    OperandSlot slot;
    evaluateExpression(a);
    slot.value = a.expr.value;
    slot.unresolved = a.expr.unresolved;
    slot.shift = a.expr.shiftCount;
    return slot;
  }

  // One item; false when the line ended.
  bool item() {
    int kind = getToken(a);
    if (kind == TK_Comma || kind == TK_Eol) {
      reportError(a, E_BadOperand);
      if (kind == TK_Eol) ungetToken(a);
      return kind == TK_Comma;
    }
    if (kind == TK_String) {
      if (words) {
        reportError(a, E_BadOperand);
        skipItem();
      } else {
        emitString(a.lex.tokenText);
        if (!itemEnds()) {
          reportError(a, E_BadOperand);
          skipItem();
        }
      }
      return peekToken(a) != TK_Eol;
    }
    ungetToken(a);
    OperandSlot first = readValue();
    if (getToken(a) == TK_PC && a.sym.currentKeyword && std::string_view(a.sym.currentKeyword->name) == "DUP") {
      OperandSlot value = readValue();
      repeat(first, value);
    } else {
      ungetToken(a);
      emitValue(first);
    }
    if (!itemEnds()) {
      reportError(a, E_BadOperand);
      skipItem();
    }
    return peekToken(a) != TK_Eol;
  }

  // True at the end of an item (a comma, consumed, or the end of the line).
  bool itemEnds() {
    int kind = getToken(a);
    if (kind == TK_Comma) {
      if (peekToken(a) == TK_Eol) reportError(a, E_BadOperand);
      return true;
    }
    ungetToken(a);
    return kind == TK_Eol;
  }
};

void dataStatement(Asm& a, bool words) {
  std::uint32_t usage = a.loc.usage;
  if (usage != U_Code && usage != U_NvData && usage != U_Table) {
    reportError(a, E_UsageMismatch);
    skipLine(a);
    return;
  }
  a.prevAccessClass = 1;
  DataStatement d{a, words, (a.opt.outputFlags & OF_ChkDbDw) != 0};
  while (d.item()) {
    if (a.pass == P_Two) contentCheck(a);
    breakListLine(a);
  }
  expectEol(a);
}

}  // namespace

void dirDb(Asm& a, const KeywordEntry&) { dataStatement(a, false); }

void dirDw(Asm& a, const KeywordEntry&) { dataStatement(a, true); }

}  // namespace kasmo
