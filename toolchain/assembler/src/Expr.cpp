// Precedence climbing: parse(min) reads an operand and then applies every infix operator
// stronger than min, reading its right side with parse(strength), so operators of equal
// strength associate to the left. Prefix operators take their operand with parse(48):
// only "." and "::" bind tighter. Every error leaves a defined value, so the expression is
// read to its end and the statement keeps its size in both passes.
#include "Expr.h"

#include "Asm.h"
#include "Messages.h"

namespace kasmo {

namespace {

// RelocRule tells relocationAllowed() which sides of an operator may be relocatable. RR_None and
// RR_Both refuse nothing, RR_OneSide refuses two relocatable sides, and RR_Minus refuses a number
// minus a relocatable value but leaves two relocatable sides to subtract().
enum RelocRule { RR_None, RR_Both, RR_LeftOnly, RR_OneSide, RR_Minus, RR_Neither };

struct OperatorInfo {
  int strength;
  bool prefix;
  RelocRule reloc;
};

// A code that is not listed gets strength 0, which is not above the min of any call to parse(), so
// the token is put back and the expression ends in front of it.
OperatorInfo operatorInfo(std::uint32_t code) {
  switch (code) {
    case OP_LParen:
    case OP_RParen: return {4, false, RR_None};
    case OP_Dot: return {52, false, RR_LeftOnly};
    case OP_SegColon: return {52, false, RR_Neither};
    case OP_Not:
    case OP_Complement: return {176, true, RR_Neither};
    case OP_Word2: case OP_Word1: case OP_Byte4: case OP_Byte3: case OP_Byte2:
    case OP_Byte1: case OP_Seg: case OP_Offset: case OP_Bpos: case OP_Size:
      return {176, true, RR_Both};
    case OP_Mul: case OP_Div: case OP_Mod: return {44, false, RR_Neither};
    case OP_Add: return {40, false, RR_OneSide};
    case OP_Sub: return {40, false, RR_Minus};
    case OP_Shl: return {36, false, RR_Neither};
    case OP_Shr: return {36, false, RR_LeftOnly};
    case OP_Lt: case OP_Le: case OP_Gt: case OP_Ge: return {32, false, RR_Neither};
    case OP_Eq: case OP_Ne: return {28, false, RR_Neither};
    case OP_And: return {24, false, RR_Neither};
    case OP_Xor: return {20, false, RR_Neither};
    case OP_Or: return {16, false, RR_Neither};
    case OP_LogAnd: return {12, false, RR_Neither};
    case OP_LogOr: return {8, false, RR_Neither};
    case OP_OvlSeg: case OP_OvlAddress: case OP_OvlOffset: return {176, true, RR_None};
  }
  return {0, false, RR_None};
}

// As "*" has strength 44, -2*3 is read as (-2)*3; as "." has 52, -A.3 is read as -(A.3).
constexpr int kPrefixOperandStrength = 48;
// Parentheses and prefix operators nest by recursion; deeper than this an expression is
// refused (no source needs it, and tens of thousands of levels would overflow the stack).
constexpr int kMaxNesting = 256;

// Lines are compared first, then the statement number within the line, for statements that share
// one line number. A name defined by the current statement itself does not count as defined later.
bool definedAfterHere(const Asm& a, const SymbolRecord& s) {
  return s.defLine > a.stmt.lineNo || (s.defLine == a.stmt.lineNo && s.defStmt > a.stmt.macroStmtNo);
}

// The members start afresh for each expression because evaluateExpression() builds a new Parser.
// The open-parenthesis depth, the unresolved mark and the shift count live in a.expr instead and
// are reset there.
struct Parser {
  Asm& a;
  int tokensRead = 0;
  int nesting = 0;
  bool sawDsr = false;
  bool failed = false;
  bool tooDeep = false;  // the rest of the line was dropped after one message

  bool absoluteListing() const { return kasmo::absoluteListing(a); }

  void formatError() {
    if (!tooDeep) reportError(a, E_ExprFormat);
  }

  // One message, then the rest of the line is dropped: every open level then meets the
  // line's end and returns without a message of its own.
  ExprValue refuseNesting() {
    // The message has to come before tooDeep is set, because formatError() is silent from then on.
    formatError();
    tooDeep = failed = true;
    while (getToken(a) != TK_Eol) {
    }
    ungetToken(a);
    return ExprValue{};
  }

  ExprValue number(std::uint32_t v) const { return ExprValue::number(v); }

  // A relocatable value is left to the linker, except in absolute listing mode, where
  // symbols already hold their linked values and an operator computes its result here.
  bool linkerComputes(const ExprValue& v) const { return v.isRelocatable() && !absoluteListing(); }

  // A value that loses its address type (with the warning) and becomes a plain number.
  std::uint32_t plain(const ExprValue& v) {
    if (v.isAddress()) reportWarning(a, W_AttributeNotInherited);
    return v.value;
  }

  // A token that was put back counts again when it is reread. DSR standing alone gives exactly 2,
  // itself and the token that ends it, and a longer expression gives more.
  int next() {
    ++tokensRead;
    return getToken(a);
  }

  // A name used before its definition is undefined in pass 1 and has a later definition line in
  // pass 2. Both cases set a.expr.unresolved, so code that chooses an instruction form by that
  // mark chooses the same form, and the same size, in both passes.
  ExprValue symbolOperand() {
    SymbolRecord* s = a.sym.currentSymbol;
    ExprValue v = s ? s->val : ExprValue{};
    if (!s) return v;
    if (s->val.kind == SK_Undefined) {
      a.expr.unresolved = UR_Undefined;
      // In pass 1 the definition may still follow, so the error waits for pass 2, except in device
      // mode, where it is reported at once.
      if (a.pass == P_Two || a.sym.deviceMode) reportErrorText(a, E_Undefined, s->name);
      // Taken as a plain number, so that one message says what is wrong.
      v.kind = SK_Value;
      v.usage = U_Number;
    } else if (definedAfterHere(a, *s)) {
      a.expr.unresolved = UR_Forward;
      if (s->flags & SF_Set) reportWarning(a, W_ReferenceBeforeDefinition);
    }
    return v;
  }

  ExprValue constantOperand() {
    SymbolRecord* s = a.sym.currentSymbol;
    if (s && isDsr(*s)) {
      // Set in both passes, unlike the messages below, because evaluateExpression() derives
      // loneDsr from it each time.
      sawDsr = true;
      if (a.pass != P_One) {
        if (a.dev.dsrProhibited)
          reportError(a, E_DsrProhibited);
        else if (dataSegmentCount(a) == 1)
          reportWarning(a, W_DsrPrefix);
      }
    }
    return a.expr.value;
  }

  // An operand at operand position; false when the token is no operand.
  bool operand(int kind, ExprValue& out) {
    switch (kind) {
      case TK_Constant: out = constantOperand(); return true;
      case TK_Symbol: out = symbolOperand(); return true;
      case TK_Location:
        out = a.expr.value;
        setLocationDependent(a, true);
        return true;
    }
    return false;
  }

  // The depth count lets parse() tell the ")" that closes this group from a stray one: it puts the
  // first back for this method to consume and reports the second. On a missing ")" the value read
  // so far is still returned.
  ExprValue group() {
    ++a.expr.depth;
    ExprValue v = parse(4);
    if (next() == TK_Operator && a.lex.tokenValue == OP_RParen) {
      --a.expr.depth;
      return v;
    }
    ungetToken(a);
    --a.expr.depth;
    formatError();
    return v;
  }

  // The operand must be a bare segment name, so it is read as one token and not through parse().
  // Outside absolute listing mode the result only names the segment and the operation, and the
  // linker supplies the number.
  ExprValue overlayOperator(std::uint32_t code) {
    int kind = next();
    SymbolRecord* s = a.sym.currentSymbol;
    if (kind != TK_Symbol || !s || s->val.kind != SK_Segment) {
      // The end of the line or a comma belongs to the caller and must be seen again; any other
      // wrong token is dropped.
      if (kind == TK_Eol || kind == TK_Comma) ungetToken(a);
      formatError();
      return ExprValue{};
    }
    if (absoluteListing() && s->segment) return linkedOverlay(code, *s->segment);
    ExprValue v{};
    v.relocBase = s->val.relocBase;
    v.relocOp = code == OP_OvlSeg ? RO_OvlSeg : code == OP_OvlAddress ? RO_OvlAddress : RO_OvlOffset;
    if (code == OP_OvlAddress) {
      v.usage = U_None;
      v.physState = PS_Undetermined;
    }
    return v;
  }

  // The place where the linker stored the segment's part (absolute listing mode).
  ExprValue linkedOverlay(std::uint32_t code, const SegmentRecord& r) const {
    if (code == OP_OvlSeg) return number(r.overlayPhysSeg);
    if (code == OP_OvlOffset) return number(r.overlayStart);
    // For a part stored at 8000H in physical segment 2, OP_OvlSeg gives 2, OP_OvlOffset gives
    // 8000H, and the address built here is 2:8000H.
    ExprValue v = number(r.overlayStart);
    v.usage = U_None;
    v.physState = PS_Known;
    v.physSeg = r.overlayPhysSeg;
    return v;
  }

  // Reads an operand (with its prefix operators); the token after it is not consumed.
  ExprValue primary() {
    // Parentheses and prefix operators reach their operands through here, so one counter bounds
    // both: 255 parentheses around a number are accepted, 256 are refused. Right sides of infix
    // operators need no count, since each nested parse() has a higher min and the strengths run
    // out.
    if (nesting >= kMaxNesting) return refuseNesting();
    ++nesting;
    ExprValue v = nestedPrimary();
    --nesting;
    return v;
  }

  ExprValue nestedPrimary() {
    int kind = next();
    ExprValue v;
    if (operand(kind, v)) return v;
    if (kind == TK_Operator) {
      std::uint32_t code = a.lex.tokenValue;
      if (code == OP_LParen) return group();
      if (code == OP_OvlSeg || code == OP_OvlAddress || code == OP_OvlOffset) return overlayOperator(code);
      if (code == OP_Add || code == OP_Sub || operatorInfo(code).prefix) {
        ExprValue right = parse(kPrefixOperandStrength);
        if (code == OP_Add) return right;
        // Negation is zero minus the operand, so it inherits the checks of subtraction: a
        // relocatable operand is refused by RR_Minus.
        if (code == OP_Sub) return binary(OP_Sub, ExprValue{}, right);
        return unary(code, right);
      }
    }
    // The expression ended where an operand was expected.
    ungetToken(a);
    formatError();
    failed = true;
    return ExprValue{};
  }

  ExprValue parse(int min) {
    ExprValue left = primary();
    for (;;) {
      int kind = next();
      if (kind != TK_Operator) {
        // Two operands in a row, as in "1 2": the second is reported and dropped, and reading goes
        // on behind it. Each turn of the loop that does not return consumes a token, so the line's
        // end is reached.
        if (kind == TK_Constant || kind == TK_Symbol || kind == TK_Location) {
          formatError();
          continue;
        }
        ungetToken(a);
        return left;
      }
      std::uint32_t code = a.lex.tokenValue;
      if (code == OP_RParen) {
        if (a.expr.depth == 0) {
          formatError();
          continue;
        }
        ungetToken(a);
        return left;
      }
      OperatorInfo info = operatorInfo(code);
      if (code == OP_LParen || info.prefix) {
        formatError();
        // In "1 (2+3)" the group is read and its value dropped; otherwise its contents and its ")"
        // would each be reported again.
        if (code == OP_LParen) group();
        continue;
      }
      if (info.strength <= min) {
        ungetToken(a);
        return left;
      }
      // For 8-3-2 the inner call reads 3, meets "-" with 40 <= 40 and puts it back, so 5 is formed
      // first and then 3. For 2+3*4 the inner call takes "*" as 44 > 40 and returns 12, giving 14.
      ExprValue right = parse(info.strength);
      left = binary(code, left, right);
    }
  }

  // The checks every operator makes before its handler: a value that already carries a
  // relocation operation combines only as a "." bit address, and sides that must be
  // absolute must not be relocatable.
  bool relocationAllowed(std::uint32_t code, const ExprValue& l, const ExprValue& r, bool isUnary) {
    bool lOp = l.relocOp != RO_Plain, rOp = !isUnary && r.relocOp != RO_Plain;
    if (lOp || rOp) {
      bool lDot = l.flags & VF_DotBit, rDot = !isUnary && (r.flags & VF_DotBit);
      // With a relocatable A, A.3 + 2 passes because the only side with an operation is the bit
      // address. The low byte of A plus 1 fails, since a fixup carries one operation and the
      // addition would have to follow it.
      bool ok = (code == OP_Add && (lDot != rDot) && (!lOp || lDot) && (!rOp || rDot)) ||
                (code == OP_Sub && lDot && (!rOp || rDot)) || (code == OP_Bpos && isUnary && lDot);
      if (!ok) {
        reportError(a, E_Unresolved);
        return false;
      }
    }
    RelocRule rule = operatorInfo(code).reloc;
    bool lRel = l.isRelocatable(), rRel = !isUnary && r.isRelocatable();
    bool bad = false;
    switch (rule) {
      case RR_Neither: bad = lRel || rRel; break;
      case RR_LeftOnly: bad = rRel; break;
      case RR_OneSide: bad = lRel && rRel; break;
      case RR_Minus: bad = !lRel && rRel; break;
      default: break;
    }
    if (bad) reportError(a, E_InvalidReloc);
    return !bad;
  }

  ExprValue unary(std::uint32_t code, const ExprValue& v) {
    if (!relocationAllowed(code, v, v, true)) return ExprValue{};
    switch (code) {
      case OP_Not: return number(plain(v) == 0);
      case OP_Complement: return number(~plain(v));
      case OP_Seg: return segOperator(v);
      // Only the address type is dropped. The relocation stays, so the linker still completes the
      // offset.
      case OP_Offset: {
        if (!v.isAddress()) reportWarning(a, W_AddressRequired);
        ExprValue r = v;
        r.usage = U_Number;
        r.physState = PS_Number;
        return r;
      }
      case OP_Bpos: return bposOperator(v);
      case OP_Size: return sizeOperator(v);
      default: return partOperator(code, v);
    }
  }

  // A segment that is already known becomes a number at once: 2:1234H gives 2. Otherwise the
  // relocation is kept with RO_Seg, and the offset is cleared because it has no part in the
  // result.
  ExprValue segOperator(const ExprValue& v) {
    if (!v.isAddress()) {
      reportError(a, E_SegOperand);
      return ExprValue{};
    }
    if (v.physState == PS_Known || !v.isRelocatable() || absoluteListing()) return number(v.physSeg);
    ExprValue r = v;
    r.usage = U_Number;
    r.physState = PS_Number;
    r.relocOp = RO_Seg;
    r.value = 0;
    return r;
  }

  ExprValue bposOperator(const ExprValue& v) {
    if (!isBitUsage(v.usage)) reportWarning(a, W_BposOperator);
    // A "." bit address needs no linker even when relocatable: its base is a byte address times 8
    // and cannot change the low three bits. Offset 5, bit 3 is 43, and 43 & 7 is 3 wherever the
    // base lands.
    if (linkerComputes(v) && !(v.flags & VF_DotBit)) {
      ExprValue r = v;
      r.usage = U_Number;
      r.physState = PS_Number;
      r.relocOp = RO_Bpos;
      return r;
    }
    return number(v.value & 7);
  }

  // SIZE takes a segment name, whose value carries the segment's index.
  ExprValue sizeOperator(const ExprValue& v) {
    if (v.kind != SK_Segment) {
      reportError(a, E_SegmentRequired);
      return ExprValue{};
    }
    // In absolute listing mode the size is taken from the segment's record. If no record is found,
    // the code below still returns the relocation form.
    if (absoluteListing()) {
      const SymbolRecord* s = findByIndex(a, v.relocBase, IT_Segments);
      if (s && s->segment) return number(s->segment->size);
    }
    ExprValue r{};
    r.relocBase = v.relocBase;
    r.relocOp = RO_Size;
    return r;
  }

  // For 12345678H, OP_Byte2 shifts by 8 and masks to 56H, and OP_Word2 gives 1234H. A relocatable
  // value keeps its full offset and only notes the operation, because the base added later can
  // carry into the selected part.
  ExprValue partOperator(std::uint32_t code, const ExprValue& v) {
    if (v.isAddress()) reportWarning(a, W_NumberRequired);
    static const struct {
      std::uint32_t code;
      int shift;
      std::uint32_t mask;
      std::uint32_t op;
    } kParts[] = {{OP_Byte1, 0, 0xFF, RO_Byte1},  {OP_Byte2, 8, 0xFF, RO_Byte2},
                  {OP_Byte3, 16, 0xFF, RO_Byte3}, {OP_Byte4, 24, 0xFF, RO_Byte4},
                  {OP_Word1, 0, 0xFFFF, RO_Word1}, {OP_Word2, 16, 0xFFFF, RO_Word2}};
    for (const auto& p : kParts) {
      if (p.code != code) continue;
      if (linkerComputes(v)) {
        ExprValue r = v;
        r.usage = U_Number;
        r.physState = PS_Number;
        r.relocOp = p.op;
        return r;
      }
      return number((v.value >> p.shift) & p.mask);
    }
    return ExprValue{};
  }

  ExprValue binary(std::uint32_t code, const ExprValue& l, const ExprValue& r) {
    if (!relocationAllowed(code, l, r, false)) return ExprValue{};
    switch (code) {
      case OP_Mul: return number(plain(l) * plain(r));
      case OP_Div:
      case OP_Mod: {
        std::uint32_t x = plain(l), y = plain(r);
        if (y == 0) {
          reportError(a, E_DivisionByZero);
          // The divisor becomes 1 so that a value exists after the error: x / 0 yields x and x mod
          // 0 yields 0. The arithmetic is unsigned, so -8 / 2 gives 7FFFFFFCH.
          y = 1;
        }
        return number(code == OP_Div ? x / y : x % y);
      }
      case OP_And: return number(plain(l) & plain(r));
      case OP_Xor: return number(plain(l) ^ plain(r));
      case OP_Or: return number(plain(l) | plain(r));
      // Both sides go through plain() before the test; with && applied directly, a zero on the
      // left would skip the warning for the right side.
      case OP_LogAnd: { std::uint32_t x = plain(l), y = plain(r); return number(x && y); }
      case OP_LogOr: { std::uint32_t x = plain(l), y = plain(r); return number(x || y); }
      case OP_Add: return add(l, r);
      case OP_Sub: return subtract(l, r);
      case OP_Shl:
      case OP_Shr: return shift(code, l, r);
      case OP_Dot: return bitAddress(l, r);
      case OP_SegColon: return segmentColon(l, r);
      default: return compare(code, l, r);
    }
  }

  // Relocation and address type are chosen separately: the base comes from the relocatable side,
  // the usage and physical segment from the side that is an address. A relocatable address at 10H
  // plus 4 stays relocatable at 14H; two addresses give a plain number with a warning.
  ExprValue add(const ExprValue& l, const ExprValue& r) {
    ExprValue out = r.isRelocatable() ? r : l;
    if (!l.isRelocatable() && !r.isRelocatable()) {
      out = ExprValue{};
      out.flags = l.flags | r.flags;
    }
    out.value = l.value + r.value;
    if (l.isAddress() && r.isAddress()) {
      reportWarning(a, W_AttributeNotInherited);
      out.usage = U_Number, out.physState = PS_Number, out.physSeg = 0;
    } else if (l.isAddress() || r.isAddress()) {
      const ExprValue& addr = l.isAddress() ? l : r;
      out.usage = addr.usage, out.physState = addr.physState, out.physSeg = addr.physSeg;
    } else {
      out.usage = U_Number, out.physState = PS_Number, out.physSeg = 0;
    }
    return out;
  }

  // Different known physical segments are an error for relocatable values and only a warning for
  // absolute ones. The subtraction is carried out in either case.
  void checkSegments(const ExprValue& l, const ExprValue& r) {
    if (!l.isAddress() || !r.isAddress()) return;
    if (l.physState == PS_Known && r.physState == PS_Known && l.physSeg != r.physSeg) {
      if (l.isRelocatable())
        reportError(a, E_PhysSegMismatch);
      else
        reportWarning(a, W_SegmentAddressMismatch);
    } else if (l.physState == PS_Undetermined && !absoluteListing()) {
      reportWarning(a, W_CannotCheckPhysSeg);
    }
  }

  ExprValue subtract(const ExprValue& l, const ExprValue& r) {
    // Two relocatable values may be subtracted only when they share one base, which then cancels
    // out: offsets 20H and 8 in the same segment give the absolute number 18H. A bit address and a
    // byte address do not cancel, since one is scaled by 8.
    if (l.isRelocatable() && r.isRelocatable() &&
        (l.isAddress() != r.isAddress() || l.kind != r.kind || l.relocBase != r.relocBase ||
         (l.flags & VF_DotBit) != (r.flags & VF_DotBit))) {
      reportError(a, E_InvalidReloc);
      return ExprValue{};
    }
    checkSegments(l, r);
    ExprValue out = l.isRelocatable() && !r.isRelocatable() ? l : ExprValue{};
    out.value = l.value - r.value;
    if (l.isAddress() && r.isAddress()) {
      out.usage = U_Number, out.physState = PS_Number, out.physSeg = 0;
    } else if (l.isAddress() || r.isAddress()) {
      const ExprValue& addr = l.isAddress() ? l : r;
      out.usage = addr.usage, out.physState = addr.physState, out.physSeg = addr.physSeg;
    }
    return out;
  }

  ExprValue shift(std::uint32_t code, const ExprValue& l, const ExprValue& r) {
    if (r.isAddress()) reportWarning(a, W_RightMustBeNumber);
    if (l.isAddress()) reportWarning(a, W_AttributeNotInherited);
    if (code == OP_Shr && l.isRelocatable() && !absoluteListing()) {
      ExprValue out = l;
      out.usage = U_Number, out.physState = PS_Number;
      out.relocOp = RO_ShiftRight;
      // The count has no place in the value, so it travels in a.expr.shiftCount and must be picked
      // up before the next evaluateExpression() clears it.
      a.expr.shiftCount = r.value;
      return out;
    }
    // Shifting a 32-bit value by 32 or more is undefined in C++, so the result is set to 0 here.
    if (r.value >= 32) return number(0);
    return number(code == OP_Shl ? l.value << r.value : l.value >> r.value);
  }

  // The result counts bits: byte 0F012H, bit 3 becomes 0F012H * 8 + 3 = 78093H. Setting 10H in the
  // usage turns a byte usage into its bit counterpart, which Fixup.cpp strips again when it
  // chooses checks.
  ExprValue bitAddress(const ExprValue& l, const ExprValue& r) {
    if (r.isAddress()) reportWarning(a, W_RightMustBeNumber);
    ExprValue out = l;
    if (isBitUsage(l.usage)) {
      reportWarning(a, W_BitLeftByteAddress);
      out.usage = U_Number, out.physState = PS_Number;
    } else if (l.usage == U_Code) {
      reportWarning(a, W_UsageMismatch);
      out.usage = U_Number, out.physState = PS_Number;
    } else if (l.usage == U_Data || l.usage == U_NvData || l.usage == U_Table) {
      out.usage = l.usage | 0x10;
    }
    if (l.isRelocatable()) {
      out.flags |= VF_DotBit;
      out.relocOp = RO_BitAddress;
    }
    out.value = l.value * 8 + r.value;
    return out;
  }

  // 2:1234H gives offset 1234H in known segment 2, with no usage type. When the left side is
  // itself an address, its segment is taken over and its offset ignored.
  ExprValue segmentColon(const ExprValue& l, const ExprValue& r) {
    ExprValue out = ExprValue::number(r.value);
    out.usage = U_None;
    if (l.isAddress()) {
      out.physState = l.physState;
      out.physSeg = l.physSeg;
      return out;
    }
    if (l.value > 255) reportError(a, E_PhysSegRange);
    out.physState = PS_Known;
    out.physSeg = l.value & 0xFF;
    return out;
  }

  // With the segment placed above the offset, a higher segment outweighs any offset: 1:0010H
  // becomes 1000010H and compares greater than 0:FFFFH.
  std::uint64_t comparable(const ExprValue& v, bool withSegment) const {
    std::uint64_t x = v.isAddress() ? v.value % 0x80000 : v.value;
    if (withSegment) x |= static_cast<std::uint64_t>(v.physSeg) << 24;
    return x;
  }

  // Segments take part only when both addresses have the same usage and a known segment; otherwise
  // the offsets alone decide. The comparison is unsigned, so -1 < 0 yields 0.
  ExprValue compare(std::uint32_t code, const ExprValue& l, const ExprValue& r) {
    bool la = l.isAddress(), ra = r.isAddress();
    if (la != ra) reportWarning(a, W_AttributeNotInherited);
    bool withSegment = false;
    if (la && ra) {
      if (l.usage != r.usage && l.usage != U_None && r.usage != U_None)
        reportWarning(a, W_UsageMismatch);
      else if (l.usage == r.usage && l.physState == PS_Known && r.physState == PS_Known)
        withSegment = true;
    }
    std::uint64_t x = comparable(l, withSegment), y = comparable(r, withSegment);
    bool result = false;
    switch (code) {
      case OP_Lt: result = x < y; break;
      case OP_Le: result = x <= y; break;
      case OP_Gt: result = x > y; break;
      case OP_Ge: result = x >= y; break;
      case OP_Eq: result = x == y; break;
      case OP_Ne: result = x != y; break;
    }
    return number(result);
  }
};

}  // namespace

std::uint32_t evaluateExpression(Asm& a) {
  a.expr.unresolved = UR_None;
  a.expr.shiftCount = 0;
  a.expr.loneDsr = false;
  a.expr.depth = 0;
  Parser p{a};
  ExprValue v = p.parse(0);
  a.expr.loneDsr = p.sawDsr && p.tokensRead == 2;  // DSR and the token that ended it
  // The lexer also leaves the value of each constant in a.expr.value, so the result can be stored
  // only after the last token has been read.
  a.expr.value = v;
  return v.value;
}

}  // namespace kasmo
