// Recursive descent over one instruction line; each function is named after the rule
// it reads and returns false once an error is recorded.
#include "OneLineAsmParse.h"

#include "lumevo/OneLineAsm.h"

namespace onelineasm {
namespace {

using Err = COneLineAsm;

// Search masks of the store: every kind but the reserved symbols, then the reserved
// symbols, and the segment symbols of an "@" name.
constexpr DWORD kFirstSearch = 0x2FFFFF;
constexpr DWORD kReservedSearch = 0x10FFFF;
constexpr DWORD kSegmentSearch = 0x1FFFF;

// Reduces a result to 32 bits with a sign, as 7FFFFFFFH + 1 shows by becoming -80000000H.
int64_t wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

}  // namespace

// The first error wins, so a lexical error recorded earlier is not replaced by the syntax error
// that follows from it.
bool Parser::fail(int error) {
  if (m_error == 0) m_error = error;
  return false;
}

// The token is consumed only if it matches.
bool Parser::expect(char c) {
  if (!m_lex.peek().is(c)) return fail(Err::kErrSyntax);
  m_lex.next();
  return true;
}

// line -> empty | label | label instruction | instruction; label -> name ":"
bool Parser::line(Line& out) {
  // Mnemonics have their own token kind, so a name at the start can only be a label. A misspelt
  // mnemonic therefore fails on the missing colon.
  if (m_lex.peek().kind == Tok::Name) {
    out.label = m_lex.next().text;
    out.hasLabel = true;
    if (!expect(':')) return false;
  }
  if (m_lex.peek().kind == Tok::End) return true;
  return instruction(out);
}

// instruction -> mnemonic [operand {"," operand}]
bool Parser::instruction(Line& out) {
  if (m_lex.peek().kind != Tok::Mnemonic) return fail(Err::kErrSyntax);
  out.mnemonic = m_lex.next().text;
  // Whether the mnemonic may stand without operands is left to the table lookup in the encoder.
  if (m_lex.peek().kind == Tok::End) return true;
  // BC reads a condition word first: any other word is no symbol to look up.
  if (out.mnemonic == "BC" && m_lex.peek().kind != Tok::Cond) return fail(Err::kErrSyntax);
  // After a comma another operand must follow, so a trailing comma is a syntax error.
  for (;;) {
    Operand op;
    if (!operand(op)) return false;
    out.operands.push_back(op);
    if (m_lex.peek().kind == Tok::End) return true;
    if (!expect(',')) return false;
  }
}

// operand -> "#" expr | register | Rn "." expr | cond | [NEAR | FAR] memory
bool Parser::operand(Operand& op) {
  const Token& t = m_lex.peek();
  if (t.is('#')) {
    m_lex.next();
    op.kind = Operand::Kind::Immediate;
    return expr(op.value);
  }
  if (t.kind == Tok::Cond) {
    op.kind = Operand::Kind::Condition;
    op.value.value = m_lex.next().value;
    return true;
  }
  // After NEAR or FAR only a memory operand is read; a register or an immediate fails there.
  if (t.kind == Tok::Near || t.kind == Tok::Far) {
    op.attr = m_lex.next().kind == Tok::Near ? Attr::Near : Attr::Far;
    return memory(op);
  }
  if (t.kind != Tok::Register) return memory(op);
  // A copy is needed here, since the peeks below overwrite the lexer's buffered token.
  const Token reg = m_lex.next();
  op.reg = reg.reg, op.regNo = reg.value;
  if (reg.reg == Reg::R && m_lex.peek().is('.')) {
    m_lex.next();
    op.kind = Operand::Kind::RegisterBit;
    return expr(op.value);
  }
  // R and DSR are a segment prefix only when a colon follows; otherwise R is a plain register
  // operand. The prefix may stand before brackets, as in R2:[ER0], or before an address, as in
  // DSR:10H[ER2].
  if ((reg.reg == Reg::R || reg.reg == Reg::DSR) && m_lex.peek().is(':')) {
    m_lex.next();
    op.kind = Operand::Kind::Memory;
    op.prefix = reg.reg == Reg::R ? j5isa::PrefixKind::Reg : j5isa::PrefixKind::Dsr;
    op.prefixReg = reg.value;
    if (m_lex.peek().is('[')) return brackets(op);
    op.hasAddress = true;
    return expr(op.value) && afterAddress(op);
  }
  op.kind = Operand::Kind::Register;
  return true;
}

// memory -> brackets | expr [":" (brackets | expr)] [after-address], with "-" e ":" a16
// negating the displacement that follows
bool Parser::memory(Operand& op) {
  op.kind = Operand::Kind::Memory;
  if (m_lex.peek().is('[')) return brackets(op);
  bool negated = false;
  AsmLineValue first;
  // Whether this expression is a segment or the address itself is known only when the next token
  // is seen, so it is read into a local first.
  if (!expr(first, &negated)) return false;
  if (!m_lex.peek().is(':')) {
    // Without a colon the minus sign is already part of the value, and the negated flag is not
    // needed.
    op.value = first;
    op.hasAddress = true;
    return afterAddress(op);
  }
  m_lex.next();
  op.segmentForm = true;
  op.segment = first;
  // For -2:10H[ER0] the value read is -2: the segment becomes 2 again and the sign is kept in
  // negate for the displacement.
  if (negated) op.segment.value = -first.value, op.negate = true;
  // Brackets have no displacement that could take the sign, so -2:[ER0] is refused.
  if (m_lex.peek().is('[')) return !op.negate ? brackets(op) : fail(Err::kErrSyntax);
  op.hasAddress = true;
  return expr(op.value) && afterAddress(op);
}

// after-address -> empty | "[" (ERm | BP | FP) "]" | "." expr
bool Parser::afterAddress(Operand& op) {
  // A bit number and a base register exclude each other: once ".expr" is read, nothing more
  // belongs to the operand.
  if (m_lex.peek().is('.')) {
    m_lex.next();
    op.hasBitNumber = true;
    return expr(op.bitNumber);
  }
  if (!m_lex.peek().is('[')) return true;
  m_lex.next();
  const Token t = m_lex.next();
  if (t.kind != Tok::Register) return fail(Err::kErrSyntax);
  switch (t.reg) {
    case Reg::ER: op.base = Base::ER, op.regNo = t.value; break;
    // The register number is stored next to the base, so the encoder can switch to the expr[ERm]
    // form without translating BP or FP.
    case Reg::BP: op.base = Base::BP, op.regNo = 12; break;
    case Reg::FP: op.base = Base::FP, op.regNo = 14; break;
    default: return fail(Err::kErrSyntax);
  }
  return expect(']');
}

// brackets -> "[" ERm "]" | "[" EA "]" | "[" EA "+" "]"
bool Parser::brackets(Operand& op) {
  // Drops the "[" that each caller has already seen by peeking.
  m_lex.next();
  const Token t = m_lex.next();
  if (t.kind == Tok::Register && t.reg == Reg::ER) {
    op.base = Base::ER, op.regNo = t.value;
  } else if (t.kind == Tok::Register && t.reg == Reg::EA) {
    op.base = Base::EA;
    if (m_lex.peek().is('+')) m_lex.next(), op.base = Base::EAPlus;
  } else {
    return fail(Err::kErrSyntax);
  }
  return expect(']');
}

// expr -> term | term ("+" | "-" | "&") number | "-" term
bool Parser::expr(AsmLineValue& v, bool* negatedTerm) {
  bool operatorAllowed = true;
  if (m_lex.peek().is('-')) {
    m_lex.next();
    if (!term(v, operatorAllowed)) return false;
    // A negated term counts as a plain number even if it was a symbol, so the encoder applies the
    // number ranges to it. No operator may follow: in -5+3 the "+" is left over and fails in the
    // caller.
    v.value = wrap32(-v.value), v.kind = 0;
    if (negatedTerm) *negatedTerm = true;
    return true;
  }
  if (!term(v, operatorAllowed)) return false;
  const Token& t = m_lex.peek();
  if (!operatorAllowed || !(t.is('+') || t.is('-') || t.is('&'))) return true;
  const char op = m_lex.next().punct;
  // The right side must be a number, so SYM+1 is valid and 1+SYM is not. The left side keeps its
  // kind, which lets SYM+1 still count as a symbol; a second operator is not read.
  if (m_lex.peek().kind != Tok::Number) return fail(Err::kErrSyntax);
  const int64_t right = m_lex.next().value;
  v.value = wrap32(op == '+' ? v.value + right : op == '-' ? v.value - right : v.value & right);
  return true;
}

// term -> number | symbol | unit "::" symbol | "@" symbol | "$"
bool Parser::term(AsmLineValue& v, bool& operatorAllowed) {
  // Copied because the look ahead for "::" replaces the buffered token while the name is still
  // needed.
  const Token t = m_lex.next();
  switch (t.kind) {
    case Tok::Number: v.value = t.value, v.kind = 0; return true;
    // The address of the line being assembled counts as a number, not as a symbol.
    case Tok::Dollar: v.value = wrap32(m_context.codeAddress), v.kind = 0; return true;
    case Tok::Name:
      if (m_lex.peek().kind != Tok::Scope) return symbol(t.text, v);
      m_lex.next();
      if (m_lex.peek().kind != Tok::Name) return fail(Err::kErrSyntax);
      return unitSymbol(t.text, m_lex.next().text, v);
    case Tok::Punct:
      if (t.punct != '@' || m_lex.peek().kind != Tok::Name) return fail(Err::kErrSyntax);
      // Tells expr() to stop after an "@" name, so "@" NAME + 1 is a syntax error.
      operatorAllowed = false;
      return segmentSymbol(m_lex.next().text, v);
    // A Bad token ends here as well; fail() then keeps the radix error that the lexer recorded.
    default: return fail(Err::kErrSyntax);
  }
}

// Reserved symbols are searched only when the first search finds nothing, so another symbol of the
// same name takes precedence. Without a store each name is unknown.
bool Parser::symbol(const std::string& name, AsmLineValue& v) {
  CAsmDbgInfo* store = m_context.store;
  if (store && store->findFirstSymName(name.c_str(), kFirstSearch, m_context.codeAddress))
    v.kind = 1;
  else if (store && store->findFirstSymName(name.c_str(), kReservedSearch, m_context.codeAddress))
    v.kind = 2;
  else
    return fail(Err::kErrSymbol);
  // The store holds the result of its last successful search, so the value must be read before
  // another search is made. A null store has already returned above.
  v.value = CAsmDbgInfo::linearValue(store->getSymNameInfo());
  return true;
}

// The search is tied to the named unit and has no second try among the reserved symbols.
bool Parser::unitSymbol(const std::string& unit, const std::string& name, AsmLineValue& v) {
  CAsmDbgInfo* store = m_context.store;
  if (!store || !store->findFirstSymName(name.c_str(), kFirstSearch, unit.c_str())) return fail(Err::kErrSymbol);
  v.value = CAsmDbgInfo::linearValue(store->getSymNameInfo()), v.kind = 1;
  return true;
}

bool Parser::segmentSymbol(const std::string& name, AsmLineValue& v) {
  CAsmDbgInfo* store = m_context.store;
  if (!store || !store->findFirstSymName(name.c_str(), kSegmentSearch, "")) return fail(Err::kErrSymbol);
  v.value = CAsmDbgInfo::linearValue(store->getSymNameInfo()), v.kind = 1;
  return true;
}

}  // namespace onelineasm
