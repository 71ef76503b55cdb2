/*
 * Builds the byte automaton that recognises token shapes, and the list of actions its accepting
 * states refer to. Keywords and identifiers, punctuators, numbers and literals are added to one
 * start state in turn; an accept value is the index under which lex_action finds token code,
 * subvalue and routine. next_token runs the routine when the subvalue is 0, so a table entry with
 * another subvalue is complete as it stands. There are two automata, which differ in how a string
 * takes a quote behind a backslash.
 */
#include "LexAutomaton.h"

#include <string_view>
#include <vector>

#include "Lex.h"

namespace yelta {

namespace {

using compiler::ByteAutomaton;
using State = ByteAutomaton::State;

struct Spelling {
  const char* text;
  std::uint16_t code;
  std::uint16_t subvalue;
};

constexpr Spelling kKeywords[] = {
    {"auto", T_StorageClass, 1},    {"extern", T_StorageClass, 2},  {"static", T_StorageClass, 3},
    {"register", T_StorageClass, 4}, {"typedef", T_StorageClass, 5}, {"long", T_TypeSpecifier, 0},
    {"short", T_TypeSpecifier, 1},  {"float", T_TypeSpecifier, 2},  {"void", T_TypeSpecifier, 3},
    {"int", T_TypeSpecifier, 4},    {"signed", T_TypeSpecifier, 5}, {"unsigned", T_TypeSpecifier, 6},
    {"double", T_TypeSpecifier, 7}, {"char", T_TypeSpecifier, 8},   {"volatile", T_TypeQualifier, 256},
    {"const", T_TypeQualifier, 512}, {"struct", T_Struct, 9},       {"union", T_Union, 10},
    {"enum", T_Enum, 11},           {"case", T_Case, 1},            {"default", T_Default, 1},
    {"if", T_If, 1},                {"else", T_Else, 1},            {"switch", T_Switch, 1},
    {"while", T_While, 1},          {"do", T_Do, 1},                {"for", T_For, 1},
    {"goto", T_Goto, 1},            {"continue", T_Continue, 1},    {"break", T_Break, 1},
    {"return", T_Return, 1},        {"sizeof", T_Sizeof, 1},        {"__near", T_MemoryAttribute, 4},
    {"__far", T_MemoryAttribute, 8}, {"__huge", T_MemoryAttribute, 16}, {"__noreg", T_MemoryAttribute, 32},
    {"__asm", T_Asm, 0},            {"__EI", T_InterruptControl, 0}, {"__DI", T_InterruptControl, 1},
    {"__segsize", T_Segsize, 1},    {"__segbase_n", T_SegbaseNear, 1}, {"__segbase_f", T_SegbaseFar, 1},
};

// The braces have subvalue 0 so that next_token runs LR_Brace, which counts the nesting and then
// sets the subvalue to 1.
constexpr Spelling kPunctuators[] = {
    {";", T_Semicolon, 1},   {"{", T_LeftBrace, 0},     {"}", T_RightBrace, 0},  {"...", T_Ellipsis, 1},
    {"*", T_Star, 1},        {"(", T_LeftParen, 1},     {"[", T_LeftBracket, 1}, {"]", T_RightBracket, 1},
    {".", T_Dot, 1},         {"->", T_Arrow, 1},        {"++", T_Increment, 1},  {"--", T_Decrement, 1},
    {"!", T_Not, 1},         {"~", T_Complement, 1},    {")", T_RightParen, 1},  {"/", T_Slash, 1},
    {"%", T_Percent, 1},     {"+", T_Plus, 1},          {"-", T_Minus, 1},       {"<<", T_ShiftLeft, 1},
    {">>", T_ShiftRight, 1}, {"<", T_Less, 1},          {">", T_Greater, 1},     {"<=", T_LessEqual, 1},
    {">=", T_GreaterEqual, 1}, {"==", T_Equal, 1},      {"!=", T_NotEqual, 1},   {"&", T_Ampersand, 1},
    {"^", T_Caret, 1},       {"|", T_Bar, 1},           {"&&", T_AndAnd, 1},     {"||", T_OrOr, 1},
    {":", T_Colon, 1},       {"?", T_Question, 1},      {"=", T_Assign, 1},      {"+=", T_CompoundAssign, 1},
    {"-=", T_CompoundAssign, 2}, {"*=", T_CompoundAssign, 3}, {"/=", T_CompoundAssign, 4},
    {"%=", T_CompoundAssign, 5}, {"&=", T_CompoundAssign, 6}, {"^=", T_CompoundAssign, 7},
    {"|=", T_CompoundAssign, 8}, {"<<=", T_CompoundAssign, 9}, {">>=", T_CompoundAssign, 10},
    {",", T_Comma, 1},
};

// Accept values: 1 + index into the action list.
std::vector<LexAction>& actions() {
  // Entry 0 is a filler, because accept value 0 means that no token ends in the state; the first
  // action added gets 1.
  static std::vector<LexAction> list{{0, 0, LR_None}};
  return list;
}

std::uint16_t addAction(std::uint16_t code, std::uint16_t subvalue, LexRoutine routine) {
  actions().push_back({code, subvalue, routine});
  return static_cast<std::uint16_t>(actions().size() - 1);
}

struct Actions {
  std::uint16_t identifier, decimal, octal, badOctal, hex, hexNoDigit, floating, exponentMissing;
  std::uint16_t character, characterCut, string, stringCut;
};

// Unsigned wrapping makes each range test one comparison: 'Q' (0x51) becomes 0x71, less 'a' 16, a
// letter; '@' becomes 0x60 and wraps to a huge number.
bool isIdentifierByte(unsigned c) { return c == '_' || (c | 0x20) - 'a' < 26 || c - '0' < 10; }

void identifiers(ByteAutomaton& a, State start, const Actions& act) {
  const State ident = a.add_state(act.identifier);
  std::vector<State> trie;
  // The keywords go in before any edge to `ident` exists, because the walk takes every edge it
  // finds as part of a keyword. Shared beginnings share states: "do" ends on a state that "double"
  // passes through, while "doub" still accepts as a plain identifier.
  for (const Spelling& k : kKeywords) {
    std::uint16_t keyword = addAction(k.code, k.subvalue, LR_Keyword);
    State s = start;
    for (const char* c = k.text; *c; ++c) {
      State next = a.transition(s, static_cast<unsigned char>(*c));
      if (!next) {
        next = a.add_state(act.identifier);
        a.on(s, static_cast<unsigned char>(*c), next);
        trie.push_back(next);
      }
      s = next;
    }
    a.set_accept(s, keyword);
  }
  // Any other identifier byte leaves the keywords for the plain identifier.
  for (State s : trie)
    for (unsigned c = 0; c < 256; ++c)
      if (isIdentifierByte(c) && !a.transition(s, static_cast<unsigned char>(c))) a.on(s, static_cast<unsigned char>(c), ident);
  for (unsigned c = 0; c < 256; ++c) {
    if (isIdentifierByte(c) && !a.transition(ident, static_cast<unsigned char>(c))) a.on(ident, static_cast<unsigned char>(c), ident);
    // Digits get no edge from `start` here, since they begin a number; the first letters of
    // keywords keep their trie edge.
    if (isIdentifierByte(c) && (c - '0' >= 10) && !a.transition(start, static_cast<unsigned char>(c)))
      a.on(start, static_cast<unsigned char>(c), ident);
  }
}

void punctuators(ByteAutomaton& a, State start) {
  for (const Spelling& s : kPunctuators) {
    LexRoutine r = (s.code == T_LeftBrace || s.code == T_RightBrace) ? LR_Brace : LR_None;
    a.spell(start, s.text, addAction(s.code, s.subvalue, r));
  }
  // ".." accepts nothing: without backing up it is no token.
  a.set_accept(a.transition(a.transition(start, '.'), '.'), 0);
  // skip_blanks_and_comments takes an opener that stands whole in one text; this shape is met when
  // an expansion ends in "/" and "*" follows behind it.
  a.spell(start, "/*", addAction(T_CommentOpen, 0, LR_CommentOpen));
  a.spell(start, "//", addAction(T_LineComment, 0, LR_LineComment));
  a.spell(start, "*/", addAction(T_CommentClose, 0, LR_CommentClose));
  a.spell(start, "\\", addAction(T_Backslash, 0, LR_Backslash));
}

void numbers(ByteAutomaton& a, State start, const Actions& act) {
  // None of these states takes an integer suffix: "10L" stops behind "10", and the routine gets
  // the cursor at the "L".
  const State zero = a.add_state(act.decimal), octal = a.add_state(act.octal), badOctal = a.add_state(act.badOctal);
  const State decimal = a.add_state(act.decimal), hex0 = a.add_state(act.hexNoDigit), hex = a.add_state(act.hex);
  const State fraction = a.add_state(act.floating), suffix = a.add_state(act.floating);
  const State exp0 = a.add_state(act.exponentMissing), expSign = a.add_state(act.exponentMissing);
  const State exponent = a.add_state(act.floating);
  // This edge exists once punctuators has spelled ".", so that must run first. A digit behind it
  // makes ".5" a float, while "." alone stays T_Dot.
  const State dot = a.transition(start, '.');
  a.on(start, '0', zero);
  a.on_range(start, '1', '9', decimal);
  a.on_range(zero, '0', '7', octal);
  a.on_range(zero, '8', '9', badOctal);
  a.on_any(zero, "xX", hex0);
  a.on_range(octal, '0', '7', octal);
  a.on_range(octal, '8', '9', badOctal);
  a.on_range(badOctal, '0', '9', badOctal);
  a.on_range(decimal, '0', '9', decimal);
  // A leading zero does not settle the type: "08" is a bad octal, yet "08.5" goes on to `fraction`
  // and is a float. Hex has no such edges, so "0x1e+2" is 0x1e, then "+" and 2.
  for (State s : {zero, octal, badOctal, decimal}) {
    a.on(s, '.', fraction);
    a.on_any(s, "eE", exp0);
  }
  for (State s : {hex0, hex}) {
    a.on_range(s, '0', '9', hex);
    a.on_range(s, 'a', 'f', hex);
    a.on_range(s, 'A', 'F', hex);
  }
  a.on_range(dot, '0', '9', fraction);
  a.on_range(fraction, '0', '9', fraction);
  a.on_any(fraction, "eE", exp0);
  a.on_any(exp0, "+-", expSign);
  a.on_range(exp0, '0', '9', exponent);
  a.on_range(expSign, '0', '9', exponent);
  a.on_range(exponent, '0', '9', exponent);
  for (State s : {fraction, exponent}) a.on_any(s, "fFlL", suffix);
}

// A literal runs to its closing quote on the line; a backslash and the byte after it are a
// pair (for a character constant, unless that byte is the quote). A line end before the
// closing quote is the cut shape; so is the end of the text.
void literal(ByteAutomaton& a, State start, char quote, std::uint16_t done, std::uint16_t cut, bool quoteAfterBackslashCloses) {
  const State body = a.add_state(cut), escape = a.add_state(cut), end = a.add_state(done), broken = a.add_state(cut);
  a.on(start, static_cast<unsigned char>(quote), body);
  a.on(body, static_cast<unsigned char>(quote), end);
  a.on(body, '\\', escape);
  a.on(body, '\n', broken);
  a.on(escape, '\n', broken);
  // The constant '\'' thus ends at its second quote here, with the last one left at the cursor for
  // the routine. In Shift-JIS a backslash byte (0x5C) can be the second half of a character, so
  // there a quote behind it ends the string shape too.
  a.on(escape, static_cast<unsigned char>(quote), quoteAfterBackslashCloses ? end : body);
  a.otherwise(body, body);
  a.otherwise(escape, body);
  // Set after the default edges, so that the scan stops at the end of the text instead of running
  // past it.
  a.on(body, '\0', ByteAutomaton::kStop);
  a.on(escape, '\0', ByteAutomaton::kStop);
}

ByteAutomaton build(bool shiftJis) {
  // Made once and used by both builds, whereas keyword and punctuator actions are added anew by
  // each.
  static const Actions act = [] {
    Actions x{};
    x.identifier = addAction(T_Identifier, 0, LR_Identifier);
    x.decimal = addAction(T_Constant, 0, LR_Decimal);
    x.octal = addAction(T_Constant, 0, LR_Octal);
    x.badOctal = addAction(T_Constant, 0, LR_BadOctal);
    x.hex = addAction(T_Constant, 0, LR_Hex);
    x.hexNoDigit = addAction(T_HexNoDigit, 0, LR_HexNoDigit);
    x.floating = addAction(T_Constant, 0, LR_Float);
    x.exponentMissing = addAction(T_Constant, 0, LR_ExponentMissing);
    x.character = addAction(T_Constant, 0, LR_Char);
    x.characterCut = addAction(T_Constant, 0, LR_CharCut);
    x.string = addAction(T_String, 0, LR_String);
    x.stringCut = addAction(T_StringCut, 0, LR_StringCut);
    return x;
  }();
  ByteAutomaton a;
  const State start = a.add_state();
  identifiers(a, start, act);
  punctuators(a, start);
  numbers(a, start, act);
  literal(a, start, '\'', act.character, act.characterCut, true);
  literal(a, start, '"', act.string, act.stringCut, shiftJis);
  a.compress();
  return a;
}

}  // namespace

// The reference holds while the list does not grow, and it is complete once the first call of
// lex_automaton has built both automata. The index is not range-checked.
const LexAction& lex_action(std::uint16_t accept) { return actions()[accept]; }

const compiler::ByteAutomaton& lex_automaton(bool shift_jis) {
  // Built in this order, the two automata share one action list.
  static const ByteAutomaton plain = build(false);
  static const ByteAutomaton kanji = build(true);
  return shift_jis ? kanji : plain;
}

// The ranges depend on the order of TokenCode; they leave out the braces and T_Ellipsis, which lie
// between keywords.
bool may_be_macro_name(std::uint16_t code) {
  return (code >= T_StorageClass && code <= T_TypeQualifier) || (code >= T_Struct && code <= T_Enum) ||
         (code >= T_Case && code <= T_Identifier) || code == T_Sizeof || (code >= T_MemoryAttribute && code <= T_SegbaseFar);
}

// With ">" at the end of an expansion and ">=" behind it, the token becomes ">>=". T_Sizeof lies
// between the last two ranges and is left out, being a word.
bool may_continue_across_expansion(std::uint16_t code) {
  return code == T_Semicolon || code == T_LeftBrace || code == T_RightBrace || (code >= T_Star && code <= T_Arrow) ||
         (code >= T_Increment && code <= T_CommentClose);
}

}  // namespace yelta
