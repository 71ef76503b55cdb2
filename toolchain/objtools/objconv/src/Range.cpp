// The range grammar, read with one token of push-back over the command text.
#include "Range.h"

#include <cctype>
#include <cstdint>
#include <optional>

namespace wyst {
namespace {

enum class Tok { None, Open, Close, Comma, Colon, Constant, Other };

struct RangeLexer {
  std::string_view text;
  std::size_t& pos;
  std::string_view word;  // the constant's text
  std::optional<Tok> pushed;

  bool stops(char c) const { return c == ' ' || c == '\t' || c == ';' || c == ':' || c == '(' || c == ')' || c == ','; }

  Tok next() {
    if (pushed) {
      Tok t = *pushed;
      pushed.reset();
      return t;
    }
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    if (pos >= text.size() || text[pos] == ';') return Tok::None;
    char c = text[pos];
    if (c == '(' || c == ')' || c == ',' || c == ':') {
      ++pos;
      return c == '(' ? Tok::Open : c == ')' ? Tok::Close : c == ',' ? Tok::Comma : Tok::Colon;
    }
    if (!std::isxdigit(static_cast<unsigned char>(c))) return Tok::Other;
    std::size_t start = pos;
    while (pos < text.size() && !stops(text[pos])) ++pos;
    word = text.substr(start, pos - start);
    return Tok::Constant;
  }
};

// The constant's value, saturated far above every limit so that long ones stay out of range.
Msg constantValue(std::string_view word, std::uint32_t& value) {
  bool hex = word.size() > 1 && (word.back() == 'H' || word.back() == 'h');
  if (hex) word.remove_suffix(1);
  std::uint64_t v = 0;
  for (char c : word) {
    unsigned char u = static_cast<unsigned char>(c);
    if (hex ? !std::isxdigit(u) : !std::isdigit(u)) return Msg::ConstantChar;
    int digit = std::isdigit(u) ? c - '0' : std::toupper(u) - 'A' + 10;
    v = v * (hex ? 16 : 10) + static_cast<unsigned>(digit);
    if (v > 0xFFFFFFFF) v = 0x100000000;
  }
  value = v > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<std::uint32_t>(v);
  return Msg::None;
}

Msg constant(RangeLexer& lex, std::uint32_t limit, std::uint32_t& value) {
  if (lex.next() != Tok::Constant) return Msg::BadSyntax;
  if (Msg m = constantValue(lex.word, value); m != Msg::None) return m;
  return value > limit ? Msg::ConstantRange : Msg::None;
}

// address: offset | segment ":" offset
Msg address(RangeLexer& lex, std::uint32_t& linear) {
  std::uint32_t first = 0, offset = 0;
  if (Msg m = constant(lex, 0xFFFFFFFF, first); m != Msg::None) return m;
  Tok t = lex.next();
  if (t != Tok::Colon) {
    lex.pushed = t;
    if (first > 0xFFFF) return Msg::ConstantRange;
    linear = first;
    return Msg::None;
  }
  if (first > 0xFF) return Msg::ConstantRange;
  if (Msg m = constant(lex, 0xFFFF, offset); m != Msg::None) return m;
  linear = first * 0x10000 + offset;
  return Msg::None;
}

}  // namespace

// range: "(" address "," address ")"
Msg readRange(std::string_view text, std::size_t& pos, Range& range) {
  RangeLexer lex{text, pos, {}, {}};
  std::uint32_t start = 0, end = 0;
  if (lex.next() != Tok::Open) return Msg::BadSyntax;
  if (Msg m = address(lex, start); m != Msg::None) return m;
  if (lex.next() != Tok::Comma) return Msg::BadSyntax;
  if (Msg m = address(lex, end); m != Msg::None) return m;
  if (lex.next() != Tok::Close) return Msg::BadSyntax;
  start &= ~0xFFFu;
  end |= 0xFFFu;
  if (start > end) return Msg::ConversionRange;
  range.start = start;
  range.end = end;
  return Msg::None;
}

}  // namespace wyst
