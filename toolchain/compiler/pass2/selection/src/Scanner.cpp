#include "Scanner.h"

#include "AssemblyFile.h"
#include "Diag.h"
#include "LineInput.h"
#include "Pass2.h"
#include "ReaderGrammar.h"
#include "TokenValues.h"
#include "compiler/ByteAutomaton.h"

namespace yorva {

namespace {

using compiler::ByteAutomaton;
using State = ByteAutomaton::State;

// What an accepting state of the automaton stands for.
enum ScanRule : std::uint16_t {
  SR_None,
  SR_Word,
  SR_Prefix,
  SR_OperandName,
  SR_FrameArgument,
  SR_FrameLocal,
  SR_String,
  SR_Decimal,
  SR_Hexadecimal,
  SR_Octal,
  SR_Binary,
  SR_Float,
  SR_QuotedName,
  SR_QuotedPosition,
  SR_QuotedEmpty,
  SR_QuotedNumber,
  SR_Comment,
  SR_Punctuation,  // + the token code
};

constexpr const char* kNameStart = "$?_ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr const char* kDigits = "0123456789";
constexpr const char* kHexLetters = "abcdefABCDEF";

struct Builder {
  ByteAutomaton a;
  State start = a.add_state();
  State word = a.add_state(SR_Word);

  State add(std::uint16_t rule = SR_None) { return a.add_state(rule); }
  void nameCharacters(State s, State to) {
    a.on_any(s, kNameStart, to);
    a.on_any(s, kDigits, to);
  }

  void words() {
    a.on_any(start, kNameStart, word);
    nameCharacters(word, word);
    // The operand prefixes are words until their dot.
    const State dot = add(SR_Prefix);
    for (const char* prefix : {"c", "v", "r", "zp", "n", "f", "h", "np", "fp", "hp", "diff"}) {
      State s = start;
      for (const char* c = prefix; *c; ++c) {
        State next = a.transition(s, static_cast<unsigned char>(*c));
        if (next == word || next == ByteAutomaton::kStop) {
          next = add(SR_Word);
          nameCharacters(next, word);
          a.on(s, static_cast<unsigned char>(*c), next);
        }
        s = next;
      }
      a.on(s, '.', dot);
    }
  }

  void operandNames() {
    const State at = add(), atAt = add(), letter = add(), digits = add(SR_OperandName);
    a.on(start, '@', at);
    a.on(at, '@', atAt);
    a.on_any(at, "TR", letter);
    a.on(atAt, 'T', letter);
    a.on_any(letter, kDigits, digits);
    a.on_any(digits, kDigits, digits);
  }

  // "[FP]" (either case) after the digits of a frame name.
  void frameSuffix(State from, std::uint16_t rule) {
    const State open = add(), f = add(), fp = add(), done = add(rule);
    a.on(from, '[', open);
    a.on_any(open, "Ff", f);
    a.on_any(f, "Pp", fp);
    a.on(fp, ']', done);
  }

  // Decimal, octal, binary and hexadecimal constants, floats and frame names share their
  // leading digits: the states remember whether the digits so far are binary or octal,
  // and after an "e" whether the text may still become a hexadecimal constant ("1e5h").
  void numbers() {
    const State bin = add(SR_Decimal), oct = add(SR_Decimal), dec = add(SR_Decimal);
    const State binary = add(SR_Binary), octal = add(SR_Octal), hexDigits = add(), hex = add(SR_Hexadecimal);
    const State expOrHex = add(), expHexDigits = add(), expOrHexF = add(SR_Float);
    const State point = add(), expStart = add(), expSign = add(), expDigits = add(), floatDone = add(SR_Float);
    const State minus = add(), minusDigits = add();
    a.on_any(start, "01", bin);
    a.on_any(start, "234567", oct);
    a.on_any(start, "89", dec);
    for (State s : {bin, oct, dec}) {
      a.on_any(s, "89", dec);
      a.on_any(s, kHexLetters, hexDigits);
      a.on_any(s, "hH", hex);
      a.on(s, '.', point);
      a.on_any(s, "eE", expOrHex);
      frameSuffix(s, SR_FrameArgument);
    }
    a.on_any(bin, "01", bin);
    a.on_any(bin, "234567", oct);
    a.on_any(oct, "01234567", oct);
    a.on_any(dec, "01234567", dec);
    a.on_any(bin, "bB", binary);
    a.on_any(bin, "oOqQ", octal);
    a.on_any(oct, "oOqQ", octal);
    for (State s : {binary, hexDigits, expOrHexF}) {
      a.on_any(s, kDigits, hexDigits);
      a.on_any(s, kHexLetters, hexDigits);
      a.on_any(s, "hH", hex);
    }
    a.on_any(expOrHex, kDigits, expHexDigits);
    a.on_any(expOrHex, kHexLetters, hexDigits);
    a.on_any(expOrHex, "hH", hex);
    a.on_any(expOrHex, "+-", expSign);
    a.on_any(expHexDigits, kDigits, expHexDigits);
    a.on_any(expHexDigits, kHexLetters, hexDigits);
    a.on_any(expHexDigits, "fF", expOrHexF);
    a.on_any(expHexDigits, "lL", floatDone);
    a.on_any(expHexDigits, "hH", hex);
    a.on_any(point, kDigits, point);
    a.on_any(point, "eE", expStart);
    a.on_any(point, "fFlL", floatDone);
    a.on_any(expStart, "+-", expSign);
    a.on_any(expStart, kDigits, expDigits);
    a.on_any(expSign, kDigits, expDigits);
    a.on_any(expDigits, kDigits, expDigits);
    a.on_any(expDigits, "fFlL", floatDone);
    a.on(start, '-', minus);
    a.on_any(minus, kDigits, minusDigits);
    a.on_any(minusDigits, kDigits, minusDigits);
    a.on(minusDigits, '.', point);
    a.on_any(minusDigits, "eE", expStart);
    frameSuffix(minusDigits, SR_FrameLocal);
  }

  void strings() {
    const State open = add(), escape = add(), closed = add(SR_String);
    a.on(start, '"', open);
    a.otherwise(open, open);
    a.on(open, '"', closed);
    a.on(open, '\\', escape);
    a.on(open, '\n', ByteAutomaton::kStop);
    a.on(open, '\0', ByteAutomaton::kStop);
    a.otherwise(escape, open);
    a.on(escape, '\n', ByteAutomaton::kStop);
    a.on(escape, '\0', ByteAutomaton::kStop);
  }

  void quoted() {
    const State open = add(), empty = add(SR_QuotedEmpty), name = add(), nameDone = add(SR_QuotedName);
    const State zero = add(), number = add(), numberDone = add(SR_QuotedNumber);
    a.on(start, '\'', open);
    a.on(open, '\'', empty);
    a.on_any(open, kNameStart, name);
    nameCharacters(name, name);
    a.on(name, '\'', nameDone);
    a.on(open, '0', zero);
    a.on_any(open, "123456789", number);
    a.on_any(zero, kDigits, number);
    a.on_any(number, kDigits, number);
    a.on(zero, '\'', numberDone);
    a.on(number, '\'', numberDone);
    // '0x' two hexadecimal digits ':' '0x' four hexadecimal digits '
    const char* shape = "x##:0x####'";
    State s = zero;
    for (const char* c = shape; *c; ++c) {
      State next = c[1] ? add() : add(SR_QuotedPosition);
      if (*c == '#') {
        a.on_any(s, kDigits, next);
        a.on_any(s, kHexLetters, next);
      } else {
        a.on(s, static_cast<unsigned char>(*c), next);
      }
      s = next;
    }
  }

  void punctuation() {
    for (const char* text : {"#", ":", ",", ".", "(", ")", "[", "]", "+"}) {
      for (std::uint16_t code = 0; code < kGrammarTokens; ++code)
        if (kTokenTexts[code] && std::string_view(kTokenTexts[code]) == text)
          a.on(start, static_cast<unsigned char>(text[0]), add(static_cast<std::uint16_t>(SR_Punctuation + code)));
    }
    const State semicolon = add();
    a.on(start, ';', semicolon);
    a.on(semicolon, ';', add(SR_Comment));
  }
};

ByteAutomaton buildAutomaton() {
  Builder b;
  b.words();
  b.operandNames();
  b.numbers();
  b.strings();
  b.quoted();
  b.punctuation();
  b.a.compress();
  return std::move(b.a);
}

const ByteAutomaton& automaton() {
  static const ByteAutomaton a = buildAutomaton();
  return a;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

void produce(Pass2& p, Token& t, std::uint16_t rule, std::string_view raw) {
  switch (rule) {
    case SR_Word: return word_token(p, t, raw);
    case SR_Prefix: return prefix_token(p, t, raw);
    case SR_OperandName: return operand_name_token(p, t, raw);
    case SR_FrameArgument: return frame_name_token(p, t, raw, false);
    case SR_FrameLocal: return frame_name_token(p, t, raw, true);
    case SR_String: return string_token(p, t, raw);
    case SR_Decimal: return integer_token(p, t, raw, TC_Decimal);
    case SR_Octal: return integer_token(p, t, raw, TC_Octal);
    case SR_Binary: return integer_token(p, t, raw, TC_Binary);
    case SR_Hexadecimal: return hexadecimal_token(p, t, raw);
    case SR_Float: return float_token(p, t, raw);
    case SR_QuotedName: return quoted_token(p, t, raw, TC_QuotedSegmentName);
    case SR_QuotedPosition: return quoted_token(p, t, raw, TC_QuotedPosition);
    case SR_QuotedEmpty: return quoted_token(p, t, raw, 76);
    case SR_QuotedNumber: return quoted_token(p, t, raw, TC_QuotedNumber);
    case SR_Comment: t.code = TC_Comment; return;
    default:
      t.code = static_cast<std::uint16_t>(rule - SR_Punctuation);
      t.text = kTokenTexts[t.code];
      t.length = 1;
      return;
  }
}

}  // namespace

void scan_token(Pass2& p) {
  ScannerState& sc = p.scanner;
  const ByteAutomaton& a = automaton();
  for (;;) {
    char* s = sc.position;
    while (s[0] == '#' && s[1] == '#') s = read_next_line(p);
    while (isBlank(*s)) ++s;
    if (*s == '\n') {
      sc.position = read_next_line(p);
      continue;
    }
    if (*s == '\0') {
      // Only the end of the file leaves an empty line; a last line without a line feed
      // ends like any other line.
      if (current_line(p)[0] == '\0') {
        sc.position = s;
        sc.token = Token{};
        sc.raw = {};
        return;
      }
      sc.position = read_next_line(p);
      continue;
    }
    State state = ByteAutomaton::kStart;
    char* q = s;
    for (State next; (next = a.step(state, static_cast<unsigned char>(*q))) != ByteAutomaton::kStop; ++q) state = next;
    if (const std::uint16_t rule = a.accept(state)) {
      sc.start = s;
      sc.raw = std::string_view(s, static_cast<std::size_t>(q - s));
      sc.position = q;
      sc.token = Token{};
      produce(p, sc.token, rule, sc.raw);
      return;
    }
    // An incomplete token at the end of a line is dropped without a word.
    if (*q == '\n' || *q == '\0') {
      sc.position = q;
      continue;
    }
    report_error(p, E3007, {*s});
    sc.position = q + 1;
  }
}

void next_reader_token(Pass2& p) {
  for (;;) {
    scan_token(p);
    if (p.scanner.token.code != TC_Comment) return;
    note_comment_line(p, p.input.line_offset);
    p.scanner.position = read_next_line(p);
  }
}

}  // namespace yorva
