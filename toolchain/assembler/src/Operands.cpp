// The operand parser the instruction handlers call: a state machine over tokens that
// classifies one operand into its form, with an optional prefix (NEAR, FAR, DSR:, Rn:,
// expr:). It ends at "," (consumed) or at the end of the line (left for the caller).
#include "Asm.h"
#include "Messages.h"

namespace kasmo {

namespace {

enum State {
  S_Start, S_Hash, S_Rn, S_RnDot, S_Expr, S_Disp, S_DispER, S_DispFP, S_DispBP, S_Open, S_OpenEA, S_OpenER,
  S_OpenEAPlus, S_OpenEAMinus, S_OpenERPlus, S_RnMinus, S_Invalid, S_Form,
};

bool isExpressionStart(int kind, std::uint32_t value) {
  return kind == TK_Constant || kind == TK_Symbol || kind == TK_Location || (kind == TK_Operator && value != OP_Dot);
}

int registerForm(int kind) {
  switch (kind) {
    case TK_R: return OF_Rn;
    case TK_ER:
    case TK_FP:
    case TK_BP: return OF_ERn;
    case TK_XR: return OF_XRn;
    case TK_QR: return OF_QRn;
    case TK_CR: return OF_CRn;
    case TK_CER: return OF_CERn;
    case TK_CXR: return OF_CXRn;
    case TK_CQR: return OF_CQRn;
    case TK_EA: return OF_EA;
    case TK_SP: return OF_SP;
    case TK_LR: return OF_LR;
    case TK_PC: return OF_PC;
    case TK_PSW: return OF_PSW;
    case TK_EPSW: return OF_EPSW;
    case TK_ECSR: return OF_ECSR;
    case TK_ELR: return OF_ELR;
    default: return OF_Invalid;
  }
}

bool prefixFits(int prefix, int form) {
  switch (prefix) {
    case PK_None: return true;
    case PK_Near:
    case PK_Far: return form == OF_Expr || form == OF_DispERn || form == OF_DispFP || form == OF_DispBP;
    case PK_Dsr:
    case PK_Reg:
      return form == OF_Expr || form == OF_IndEA || form == OF_IndEAPlus || form == OF_IndERn || form == OF_DispERn ||
             form == OF_DispFP || form == OF_DispBP;
    case PK_Expr: return form == OF_IndEA || form == OF_IndEAPlus || form == OF_IndERn;
  }
  return false;
}

struct OperandParser {
  Asm& a;
  OperandSlot& slot;
  State state = S_Start;
  int form = OF_Invalid;

  void readExpression() {
    ungetToken(a);
    evaluateExpression(a);
    slot.value = a.expr.value;
    slot.unresolved = a.expr.unresolved;
    slot.shift = a.expr.shiftCount;
  }

  void become(int newForm) {
    form = newForm;
    state = S_Form;
  }

  void fromStart(int kind, std::uint32_t value) {
    int reg = registerForm(kind);
    if (reg != OF_Invalid) {
      slot.reg = static_cast<int>(value);
      if (reg == OF_Rn) {
        state = S_Rn;
        form = OF_Rn;
      } else {
        become(reg);
      }
    } else if (kind == TK_String) {
      become(OF_String);
    } else if (kind == TK_LBracket) {
      state = S_Open;
    } else if (kind == TK_Hash) {
      state = S_Hash;
    } else if (kind == TK_Distance && slot.prefix == PK_None) {
      slot.prefix = value == 0 ? PK_Far : PK_Near;
    } else if (isExpressionStart(kind, value)) {
      readExpression();
      state = S_Expr;
      form = OF_Expr;
    } else {
      state = S_Invalid;
    }
  }

  void afterExpression(int kind) {
    if (kind == TK_Colon && slot.prefix == PK_None) {
      slot.prefix = a.expr.loneDsr ? PK_Dsr : PK_Expr;
      slot.prefixValue = slot.value;
      state = S_Start;
      form = OF_Invalid;
    } else if (kind == TK_LBracket) {
      state = S_Disp;
    } else {
      state = S_Invalid;
    }
  }

  void afterRegister(int kind, std::uint32_t value) {
    if (kind == TK_Operator && value == OP_Dot) {
      state = S_RnDot;
    } else if (kind == TK_Operator && value == OP_Sub) {
      state = S_RnMinus;
    } else if (kind == TK_Colon) {
      // A second prefix is not taken: the operand ends invalid.
      if (slot.prefix != PK_None) {
        state = S_Invalid;
        return;
      }
      slot.prefix = PK_Reg;
      slot.prefixReg = slot.reg;
      state = S_Start;
      form = OF_Invalid;
    } else {
      state = S_Invalid;
    }
  }

  void step(int kind) {
    std::uint32_t value = a.lex.tokenValue;
    bool plus = kind == TK_Operator && value == OP_Add, minus = kind == TK_Operator && value == OP_Sub;
    bool closing = kind == TK_RBracket;
    switch (state) {
      case S_Start: fromStart(kind, value); break;
      case S_Hash:
        if (isExpressionStart(kind, value)) {
          readExpression();
          become(OF_ImmExpr);
        } else {
          state = S_Invalid;
        }
        break;
      case S_Rn: afterRegister(kind, value); break;
      case S_RnDot:
        if (isExpressionStart(kind, value)) {
          readExpression();
          become(OF_RnDotExpr);
        } else {
          state = S_Invalid;
        }
        break;
      case S_Expr: afterExpression(kind); break;
      case S_Disp:
        slot.reg = static_cast<int>(value);
        state = kind == TK_ER ? S_DispER : kind == TK_FP ? S_DispFP : kind == TK_BP ? S_DispBP : S_Invalid;
        break;
      case S_DispER: closing ? become(OF_DispERn) : void(state = S_Invalid); break;
      case S_DispFP: closing ? become(OF_DispFP) : void(state = S_Invalid); break;
      case S_DispBP: closing ? become(OF_DispBP) : void(state = S_Invalid); break;
      case S_Open:
        if (kind == TK_EA) {
          state = S_OpenEA;
        } else if (kind == TK_ER || kind == TK_FP || kind == TK_BP) {
          slot.reg = static_cast<int>(value);
          state = S_OpenER;
        } else {
          state = S_Invalid;
        }
        break;
      case S_OpenEA: state = plus ? S_OpenEAPlus : minus ? S_OpenEAMinus : S_Invalid; if (closing) become(OF_IndEA); break;
      case S_OpenEAPlus: closing ? become(OF_IndEAPlus) : void(state = S_Invalid); break;
      case S_OpenEAMinus: closing ? become(OF_IndEAMinus) : void(state = S_Invalid); break;
      case S_OpenER: state = plus ? S_OpenERPlus : S_Invalid; if (closing) become(OF_IndERn); break;
      default: state = S_Invalid; break;
    }
  }

  // True when the state is a complete form whose prefix fits.
  int finish() {
    bool complete = state == S_Form || state == S_Rn || state == S_Expr;
    if (complete && prefixFits(slot.prefix, form)) return form;
    slot.prefix = PK_None;
    return OF_Invalid;
  }
};

}  // namespace

int parseOperand(Asm& a, int i) {
  OperandSlot& slot = a.stmt.operands[static_cast<std::size_t>(i)];
  slot = OperandSlot{};
  OperandParser p{a, slot};
  for (bool first = true;; first = false) {
    int kind = getToken(a);
    if (kind == TK_Eol) {
      ungetToken(a);
      if (first) return slot.form = OF_NoOperand;
      a.stmt.operandEndedWithComma = false;
      return slot.form = p.finish();
    }
    if (kind == TK_Comma) {
      a.stmt.operandEndedWithComma = true;
      return slot.form = p.finish();
    }
    p.step(kind);
  }
}

namespace {

bool parseAll(Asm& a, int n, bool prefixesAllowed) {
  for (int i = 0; i < n; ++i) a.stmt.operands[static_cast<std::size_t>(i)].form = OF_Invalid;
  a.stmt.operandEndedWithComma = false;
  for (int i = 0; i < n; ++i) {
    parseOperand(a, i);
    if (!prefixesAllowed && a.stmt.operands[static_cast<std::size_t>(i)].prefix != PK_None)
      reportError(a, E_BadOperand);
  }
  if (a.stmt.operandEndedWithComma) {
    reportError(a, E_BadOperand);
    skipLine(a);
    return false;
  }
  return expectEol(a);
}

}  // namespace

bool parseOperands(Asm& a, int n) { return parseAll(a, n, true); }

bool parseOperandsNoPrefix(Asm& a, int n) { return parseAll(a, n, false); }

}  // namespace kasmo
