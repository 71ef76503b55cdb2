// The driver: a state stack of at most 1000 states and an operand stack of at most 128
// values. A state with no action for the token reduces by its default rule; an error in
// the state that holds a whole expression accepts it (what follows is W2004), any other
// error is F2006. Arithmetic is done in fixed-width unsigned words, so no operand, not
// even -2147483648 / -1, can trap.
#include "IfExpr.h"

#include <cstring>
#include <string>
#include <vector>

#include "Diag.h"
#include "Directives.h"
#include "Expand.h"
#include "Lex.h"
#include "LexAutomaton.h"
#include "LexConstants.h"
#include "LexStrings.h"
#include "Macros.h"
#include "Pass1.h"
#include "compiler/LalrTables.h"

// Evaluates the controlling expression of a conditional directive straight from the lexer's
// cursor. The parser asks scan_if_token for a token only when its state needs one; the scanner
// skips blanks and comments, replaces macro calls and hands back a code with a value and type.
// Shifts stack states and save numbers and identifiers, and reductions turn these into typed
// operands and combine them in 32-bit words cut back to the operand's width. The cursor and the
// expansion stack in Pass1 are shared with the rest of the lexer, so they are left usable when the
// parse stops.
const compiler::LalrTables& if_expression_tables();
int if_expression_token(int code);

namespace yelta {

namespace {

// The start state counts towards this limit, so at most 999 grammar symbols can be stacked above
// it.
constexpr std::size_t kStateLimit = 1000;
constexpr std::size_t kOperandLimit = 128;

// The words that cannot stand in a constant expression.
const char* const kTypeWords[] = {"auto",   "register", "static", "extern", "const",  "volatile", "typedef",
                                  "char",   "int",      "long",   "double", "float",  "struct",   "union",
                                  "void",   "__near",   "__far",  "__huge", "__noreg"};

std::uint8_t punctuatorCode(std::uint16_t token) {
  switch (token) {
    case T_LeftParen: return IT_LeftParen;
    case T_RightParen: return IT_RightParen;
    case T_Not: return IT_Not;
    case T_Complement: return IT_Complement;
    case T_Star: return IT_Star;
    case T_Slash: return IT_Slash;
    case T_Percent: return IT_Percent;
    case T_Plus: return IT_Plus;
    case T_Minus: return IT_Minus;
    case T_ShiftLeft: return IT_ShiftLeft;
    case T_ShiftRight: return IT_ShiftRight;
    case T_Less: return IT_Less;
    case T_LessEqual: return IT_LessEqual;
    case T_Greater: return IT_Greater;
    case T_GreaterEqual: return IT_GreaterEqual;
    case T_Equal: return IT_Equal;
    case T_NotEqual: return IT_NotEqual;
    case T_Ampersand: return IT_And;
    case T_Caret: return IT_Xor;
    case T_Bar: return IT_Or;
    case T_AndAnd: return IT_AndAnd;
    case T_OrOr: return IT_OrOr;
    case T_Question: return IT_Question;
    case T_Colon: return IT_Colon;
    default: return IT_OtherPunctuator;
  }
}

// "defined X" or "defined (X)": 1 when X names a macro that counts as defined.
IfToken definedOperator(Pass1& p) {
  // The name is read directly from the text and never offered to the expander, so that X itself is
  // tested and not its replacement.
  skip_expression_blanks(p);
  bool paren = *p.lex.cursor == '(';
  if (paren) {
    ++p.lex.cursor;
    skip_expression_blanks(p);
  }
  std::string name = read_identifier(p);
  // An absent name yields this int 0 after E2011, so the parse can go on.
  IfToken t{IT_Number, 0, CT_Int};
  if (name.empty()) {
    report_error(p, E2011);
    return t;
  }
  // Here `defined` itself counts as defined; a fixed text only when its condition held.
  const MacroEntry* m = lookup_macro(p, truncated_name(p, name));
  t.value = m && (m->kind == MK_Defined || macro_counts_as_defined(*m)) ? 1 : 0;
  if (paren) {
    skip_expression_blanks(p);
    if (*p.lex.cursor == ')') ++p.lex.cursor;
    else report_warning(p, W2003);
  }
  return t;
}

// A name that comes from an expansion is not offered again, because that text was already scanned
// for macros when it was built. IT_ScanAgain tells the caller that the cursor now stands in a new
// expansion. Any other name counts as int 0; a type word also gets E4029 but still yields that 0,
// so one bad word does not end the parse.
IfToken identifierToken(Pass1& p, std::string name, bool fromExpansion) {
  if (!fromExpansion && expand_macro_at_identifier(p, truncated_name(p, name))) return {IT_ScanAgain};
  if (name == "defined") return definedOperator(p);
  for (const char* w : kTypeWords)
    if (name == w) report_error(p, E4029);
  return {IT_Identifier, 0, CT_Int};
}

IfToken numberToken(Pass1& p, LexRoutine routine, const char* start) {
  // This is a reference to the lexer's own cursor, not a copy, while start marks where the token
  // began.
  const char*& cur = p.lex.cursor;
  ConstantValue c;
  switch (routine) {
    case LR_Decimal: c = lex_decimal_or_octal(p, start, cur, false); break;
    case LR_Octal: c = lex_decimal_or_octal(p, start, cur, true); break;
    case LR_BadOctal: c = lex_bad_octal(p, start, cur); break;
    case LR_Hex: c = lex_hex(p, start, cur); break;
    case LR_HexNoDigit: c = lex_hex_without_digit(p, cur); break;
    default: c = lex_char_constant(p, start, cur); break;
  }
  return {IT_Number, c.value, c.type};
}

}  // namespace

void skip_expression_blanks(Pass1& p) {
  LexState& x = p.lex;
  for (;;) {
    // The no-expand marker is skipped like a blank; it is a note to the expander and would
    // otherwise reach the automaton as a stray byte.
    while (*x.cursor == ' ' || *x.cursor == '\t' || *x.cursor == '\v' || *x.cursor == '\f' || *x.cursor == '\r' ||
           *x.cursor == MM_NoExpand)
      ++x.cursor;
    // A null byte ends only the current replacement text. Popping it and looping resumes in the
    // text beneath, so an expression can run from a macro's replacement into the rest of the line.
    if (*x.cursor == '\0' && expansion_active(p)) {
      pop_expansion(p);
      continue;
    }
    if (x.cursor[0] == '/' && x.cursor[1] == '*') {
      x.cursor += 2;
      skip_block_comment(p);
      continue;
    }
    return;
  }
}

IfToken scan_if_token(Pass1& p) {
  LexState& x = p.lex;
  for (;;) {
    skip_expression_blanks(p);
    if (*x.cursor == '\n' || *x.cursor == '\0') {
      // A null byte with no input left, in the outermost file and outside an expansion, is the end
      // of the source; a last line without its newline is then fatal.
      if (*x.cursor == '\0' && !input_left(p) && p.reader.files.size() == 1 && !expansion_active(p)) {
        std::size_t n = std::strlen(p.reader.line);
        if (n == 0 || p.reader.line[n - 1] != '\n') report_fatal(p, F2002);
      }
      // The cursor stays on the line's end, so another call gives IT_End again.
      return {IT_End};
    }
    // Taken after the blanks are skipped, since that may pop finished texts, and before the token
    // is read, so it describes the text this token starts in.
    const bool fromExpansion = expansion_active(p);
    const char* start = x.cursor;
    const compiler::ByteAutomaton& a = lex_automaton(false);
    compiler::ByteAutomaton::State s = compiler::ByteAutomaton::kStart;
    // The automaton runs as far as it can, so "<<" is read as one token and not as two "<". The
    // state it stops in selects the action.
    while (auto next = a.step(s, static_cast<unsigned char>(*x.cursor))) {
      s = next;
      ++x.cursor;
    }
    const LexAction& action = lex_action(a.accept(s));
    IfToken t;
    switch (action.routine) {
      case LR_Identifier:
      case LR_Keyword: t = identifierToken(p, std::string(start, x.cursor), fromExpansion); break;
      case LR_Decimal:
      case LR_Octal:
      case LR_BadOctal:
      case LR_Hex:
      case LR_HexNoDigit:
      case LR_Char: t = numberToken(p, action.routine, start); break;
      case LR_Float:
      case LR_ExponentMissing:
        // A floating constant cannot take part, so it is reported and replaced by int 0.
        report_error(p, E4029);
        t = {IT_Number, 0, CT_Int};
        break;
      case LR_CommentOpen:
        skip_block_comment(p);
        t = {IT_ScanAgain};
        break;
      case LR_LineComment:
        skip_line_comment(p);
        t = {IT_ScanAgain};
        break;
      case LR_None:
      case LR_Brace: t = {punctuatorCode(action.code)}; break;
      default:
        // At least one byte is consumed even when the automaton could not move, so the same byte
        // is not met again by the next scan.
        if (x.cursor == start) ++x.cursor;
        t = {IT_Invalid};
        break;
    }
    if (t.code != IT_ScanAgain) return t;
  }
}

namespace {

// The type decides how the bits are read: for int and unsigned int only the low 16 count, and
// widened() must be applied before the value is used in 32-bit arithmetic.
struct Operand {
  std::uint32_t value;
  std::uint16_t type;
};

bool isLong(std::uint16_t t) { return t == CT_Long || t == CT_UnsignedLong; }
bool isUnsigned(std::uint16_t t) { return t == CT_UnsignedInt || t == CT_UnsignedLong; }
// The order of the usual conversions: the operand with the higher rank gives the result its type,
// so 1 + 1L is a long.
int rank(std::uint16_t t) { return t == CT_Int ? 0 : t == CT_UnsignedInt ? 1 : t == CT_Long ? 2 : 3; }

// An int is sign-extended from 16 bits, an unsigned int zero-extended.
std::uint32_t widened(const Operand& o) {
  // The bits 0xFFFF become 0xFFFFFFFF, that is -1, as an int, but stay 65535 as an unsigned int.
  if (o.type == CT_Int) return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(o.value & 0xFFFF)));
  if (o.type == CT_UnsignedInt) return o.value & 0xFFFF;
  return o.value;
}

// Cuts a 16-bit result back to its width: 32767 + 1 is kept as 0x8000, which widened() later reads
// as -32768.
std::uint32_t keepWidth(std::uint32_t v, std::uint16_t type) { return isLong(type) ? v : v & 0xFFFF; }

// Division and remainder in 32-bit two's complement without a trap: a zero divisor gives
// 1 and W5006, and the one overflowing quotient wraps.
std::uint32_t divide(Pass1& p, std::uint32_t a, std::uint32_t b, bool isUnsignedOp, bool remainder) {
  if (b == 0) {
    report_warning(p, W5006);
    return 1;
  }
  if (isUnsignedOp) return remainder ? a % b : a / b;
  // The host's own signed division is undefined for this pair, so it must be caught before the
  // casts below.
  if (a == 0x80000000u && b == 0xFFFFFFFFu) return remainder ? 0 : a;
  std::int32_t x = static_cast<std::int32_t>(a), y = static_cast<std::int32_t>(b);
  return static_cast<std::uint32_t>(remainder ? x % y : x / y);
}

// Rules 16 to 21 are <, <=, >, >=, == and !=. The ordered ones are all built from lt by swapping
// or negating, so signedness is decided in one place.
std::uint32_t compare(std::uint32_t a, std::uint32_t b, bool isUnsignedOp, int rule) {
  auto lt = [&](std::uint32_t l, std::uint32_t r) {
    return isUnsignedOp ? l < r : static_cast<std::int32_t>(l) < static_cast<std::int32_t>(r);
  };
  switch (rule) {
    case 16: return lt(a, b);
    case 17: return !lt(b, a);
    case 18: return lt(b, a);
    case 19: return !lt(a, b);
    case 20: return a == b;
    default: return a != b;
  }
}

Operand binary(Pass1& p, int rule, const Operand& l, const Operand& r) {
  const std::uint32_t a = widened(l), b = widened(r);
  // One unsigned operand makes division and comparison unsigned: -1 < 1u compares 0xFFFFFFFF with
  // 1 and is false.
  const bool u = isUnsigned(l.type) || isUnsigned(r.type);
  std::uint32_t v = 0;
  switch (rule) {
    case 9: v = a * b; break;
    case 10: v = divide(p, a, b, u, false); break;
    case 11: v = divide(p, a, b, u, true); break;
    case 12: v = a + b; break;
    case 13: v = a - b; break;
    // The mask keeps the count within 0 to 31, as a larger one is undefined in C++; 1L << 33 thus
    // shifts by 1 and gives 2. With an int on the left, 1 << 16 is cut to 0 by keepWidth.
    case 14: v = a << (b & 31); break;
    case 15:
      // Only the left operand decides whether the sign is carried in: -8 >> 1 gives -4, whatever
      // the count's type.
      v = isUnsigned(l.type) ? a >> (b & 31)
                             : static_cast<std::uint32_t>(static_cast<std::int32_t>(a) >> (b & 31));
      break;
    case 22: v = a & b; break;
    case 23: v = a ^ b; break;
    case 24: v = a | b; break;
    case 25: v = a != 0 && b != 0; break;
    case 26: v = a != 0 || b != 0; break;
    default: v = compare(a, b, u, rule); break;
  }
  std::uint16_t type = rank(l.type) >= rank(r.type) ? l.type : r.type;
  return {keepWidth(v, type), type};
}

Operand unary(int rule, const Operand& o) {
  std::uint32_t v = o.value;
  switch (rule) {
    // Rules 5, 6 and 7 are !, ~ and negation; rule 8 leaves the value as it is.
    case 5: v = (isLong(o.type) ? v : (v & 0xFFFF)) == 0; break;
    case 6: v = ~v; break;
    case 7: v = 0u - v; break;
    default: break;
  }
  return {keepWidth(v, o.type), o.type};
}

class IfParser {
 public:
  explicit IfParser(Pass1& p) : p_(p), t_(if_expression_tables()) {}
  // The expression's value compared with 0.
  bool run();

 private:
  void shift(int state, const IfToken& token);
  void reduce(int rule);
  void pushOperand(const Operand& o);
  Operand popOperand();

  Pass1& p_;
  const compiler::LalrTables& t_;
  // Holds the start state plus one state for each grammar symbol on the stack.
  std::vector<int> states_{0};
  std::vector<Operand> operands_;
  std::vector<IfToken> shifted_;  // numbers and identifiers waiting for their reduction
};

void IfParser::pushOperand(const Operand& o) {
  if (operands_.size() >= kOperandLimit) report_fatal(p_, F4005);
  operands_.push_back(o);
}

Operand IfParser::popOperand() {
  // The grammar reduces only over operands it has pushed.
  if (operands_.empty()) internal_error(p_);
  Operand o = operands_.back();
  operands_.pop_back();
  return o;
}

void IfParser::shift(int state, const IfToken& token) {
  if (states_.size() >= kStateLimit) report_fatal(p_, F4001);
  states_.push_back(state);
  if (token.code == IT_Number || token.code == IT_Identifier) shifted_.push_back(token);
}

// Operands are handled before the states. Rules outside the ranges tested here change only the
// state stack, leaving the operand on top to stand for the new phrase.
void IfParser::reduce(int rule) {
  if (rule == 2 || rule == 3) {
    IfToken token = shifted_.back();
    shifted_.pop_back();
    pushOperand({rule == 2 ? 0u : token.value, rule == 2 ? static_cast<std::uint16_t>(CT_Int) : token.type});
  } else if (rule >= 5 && rule <= 8) {
    pushOperand(unary(rule, popOperand()));
  } else if (rule >= 9 && rule <= 26) {
    // The right operand was pushed last and so comes off first: for 7 - 2, r is 2 and l is 7.
    // Swapping the two pops would reverse subtraction, division, shifts and comparisons.
    Operand r = popOperand(), l = popOperand();
    pushOperand(binary(p_, rule, l, r));
  } else if (rule == 27) {
    // All three operands are already evaluated, so this only picks one, which keeps its own type.
    Operand no = popOperand(), yes = popOperand(), test = popOperand();
    pushOperand(widened(test) != 0 ? yes : no);
  }
  // The states of the right side come off first, because the goto is looked up from the state they
  // uncover. A phrase of three symbols over state 0 shrinks the stack from four states to one,
  // then grows it to two.
  states_.resize(states_.size() - static_cast<std::size_t>(t_.rule_length(rule)));
  if (states_.size() >= kStateLimit) report_fatal(p_, F4001);
  states_.push_back(t_.goto_state(states_.back(), rule));
}

bool IfParser::run() {
  // The state that holds one whole expression: the goto of state 0 over the start rule's
  // own symbol, the left side of rule 2.
  const int whole = t_.goto_state(0, 2);
  IfToken token;
  bool haveToken = false;
  for (;;) {
    const int state = states_.back();
    if (state == t_.final_state) break;
    int act;
    // Such a state reduces without reading a token, so the cursor does not move and no macro is
    // expanded before the parse needs it.
    if (!t_.needs_lookahead(state)) {
      act = -t_.default_reduction(state);
    } else {
      if (!haveToken) {
        token = scan_if_token(p_);
        haveToken = true;
      }
      act = t_.action(state, t_.symbol_of(if_expression_token(token.code)));
    }
    // A positive action is the state to shift to, a negative one the rule to reduce by, and 0
    // means neither. The token is used up only by a shift; after a reduction the same token is
    // tried in the new state.
    if (act > 0) {
      shift(act, token);
      haveToken = false;
    } else if (act < 0) {
      reduce(-act);
    } else if (state == whole) {
      report_warning(p_, W2004, {"#if/#elif"});
      break;
    } else {
      report_fatal(p_, F2006);
    }
  }
  bool holds = !operands_.empty() && widened(operands_.back()) != 0;
  // The parse can stop while a replacement is still being read, for example after W2004, so the
  // expansion stack is dealt with before returning.
  leave_expansions(p_);
  return holds;
}

}  // namespace

// Each call builds its own parser with fresh stacks, so nothing carries over between expressions;
// the cursor must already stand at the expression.
bool evaluate_if_expression(Pass1& p) {
  IfParser parser(p);
  return parser.run();
}

}  // namespace yelta
