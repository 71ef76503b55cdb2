// Integer constants: leading zeros skipped, at most 10 significant decimal, 11 octal or 8
// hex digits, and no value beyond 32 bits (else E3002 and 0). The type follows the suffix
// and the value. Floating constants are range-tested on an estimated decimal exponent
// before the text is converted, under the "C" rules whatever the user's locale.
#include "LexConstants.h"

#include <cctype>
#include <charconv>
#include <string>

#include "Diag.h"
#include "Lex.h"
#include "Pass1.h"

namespace yelta {

namespace {

bool isWordStart(char c) { return c == '_' || std::isalpha(static_cast<unsigned char>(c)); }
int digitValue(char c) { return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10); }

// The digits from `from` to `to` in the base; nullopt-like false when they pass 32 bits or
// more significant digits than the base allows.
bool convert(const char* from, const char* to, unsigned base, std::size_t maxDigits, std::uint32_t& value) {
  while (from < to && *from == '0') ++from;
  if (static_cast<std::size_t>(to - from) > maxDigits) return false;
  std::uint64_t v = 0;
  for (; from < to; ++from) v = v * base + static_cast<unsigned>(digitValue(*from));
  if (v > 0xFFFFFFFFu) return false;
  value = static_cast<std::uint32_t>(v);
  return true;
}

// Reads u, l, ul or lu at the cursor and settles the type; after no suffix or one letter,
// a letter or "_" right behind is E3012 and the type int.
std::uint16_t integerType(Pass1& p, const char*& cursor, std::uint32_t v, bool decimal) {
  auto is = [&](int i, char c) { return std::tolower(static_cast<unsigned char>(cursor[i])) == c; };
  std::uint16_t type;
  int letters = 0;
  if ((is(0, 'u') && is(1, 'l')) || (is(0, 'l') && is(1, 'u'))) {
    cursor += 2;
    return CT_UnsignedLong;
  }
  if (is(0, 'u')) {
    letters = 1;
    type = v <= 0xFFFF ? CT_UnsignedInt : CT_UnsignedLong;
  } else if (is(0, 'l')) {
    letters = 1;
    type = v < 0x80000000u ? CT_Long : CT_UnsignedLong;
  } else if (v <= 0x7FFF) {
    type = CT_Int;
  } else if (!decimal && v <= 0xFFFF) {
    type = CT_UnsignedInt;
  } else {
    type = v <= 0x7FFFFFFF ? CT_Long : CT_UnsignedLong;
  }
  cursor += letters;
  if (isWordStart(*cursor)) {
    report_error(p, E3012);
    type = CT_Int;
  }
  return type;
}

}  // namespace

ConstantValue lex_decimal_or_octal(Pass1& p, const char* start, const char*& cursor, bool octal) {
  ConstantValue c;
  if (!convert(start, cursor, octal ? 8 : 10, octal ? 11 : 10, c.value)) {
    report_error(p, E3002);
    c.value = 0;
  }
  c.type = integerType(p, cursor, c.value, !octal);
  return c;
}

ConstantValue lex_bad_octal(Pass1& p, const char* start, const char*& cursor) {
  report_error(p, E3006, {std::string(start, cursor)});
  ConstantValue c;
  c.type = integerType(p, cursor, 0, false);
  return c;
}

ConstantValue lex_hex(Pass1& p, const char* start, const char*& cursor) {
  ConstantValue c;
  if (!convert(start + 2, cursor, 16, 8, c.value)) {
    report_error(p, E3002);
    c.value = 0;
    return c;
  }
  c.type = integerType(p, cursor, c.value, false);
  return c;
}

ConstantValue lex_hex_without_digit(Pass1& p, const char*&) {
  report_error(p, E3003);
  return {};
}

namespace {

struct FloatShape {
  int integerDigits = 0;
  int zerosAfterPoint = 0;
  std::string digits;  // significant digits, trailing zeros dropped
  long exponent = 0;
  bool exponentTooBig = false;
  bool isFloat = false;
};

FloatShape floatShape(const char* p, const char* end) {
  FloatShape s;
  while (p < end && *p == '0') ++p;
  while (p < end && std::isdigit(static_cast<unsigned char>(*p))) {
    s.digits.push_back(*p++);
    ++s.integerDigits;
  }
  if (p < end && *p == '.') {
    ++p;
    if (s.integerDigits == 0)
      while (p < end && *p == '0') {
        ++s.zerosAfterPoint;
        ++p;
      }
    while (p < end && std::isdigit(static_cast<unsigned char>(*p))) s.digits.push_back(*p++);
  }
  while (!s.digits.empty() && s.digits.back() == '0') s.digits.pop_back();
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    long e = 0;
    while (p < end && std::isdigit(static_cast<unsigned char>(*p))) {
      e = e * 10 + (*p++ - '0');
      if (e > 65535) s.exponentTooBig = true;
      if (e > 1000000) e = 1000000;
    }
    s.exponent = negative ? -e : e;
  }
  s.isFloat = end > p && (end[-1] == 'f' || end[-1] == 'F');
  return s;
}

bool inRange(const FloatShape& s) {
  // A zero is in range whatever its exponent says.
  if (s.digits.empty()) return true;
  long e = s.exponent + (s.integerDigits > 0 ? s.integerDigits : -s.zerosAfterPoint);
  double m = 0;
  for (auto it = s.digits.rbegin(); it != s.digits.rend(); ++it) m = (*it - '0' + m) / 10;
  if (s.isFloat) return !(e > 39 || e < -37 || (e == 39 && m > 0.340282347) || (e == -37 && m < 0.117549435));
  return !(e > 309 || e < -307 || (e == 309 && m > 0.17976931348623157) || (e == -307 && m < 0.22250738585072014));
}

}  // namespace

ConstantValue lex_float(Pass1& p, const char* start, const char*& cursor) {
  ConstantValue c;
  c.type = CT_Float;
  if (isWordStart(*cursor)) {
    report_error(p, E3012);
    return c;
  }
  FloatShape s = floatShape(start, cursor);
  if (s.exponentTooBig || !inRange(s)) {
    report_error(p, E3002);
    return c;
  }
  double value = 0;
  std::from_chars_result r = std::from_chars(start, cursor, value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    report_error(p, E3002);
    return c;
  }
  c.type = s.isFloat ? CT_Float : CT_Double;
  c.floating = s.isFloat ? static_cast<double>(static_cast<float>(value)) : value;
  return c;
}

namespace {

std::uint32_t charValue(const Pass1& p, unsigned byte) {
  return option_given(p, O_J) ? byte : static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(byte)));
}

// The escape letters and their codes.
int escapeLetter(char c) {
  switch (c) {
    case 'a': return 7;
    case 'b': return 8;
    case 't': return 9;
    case 'n': return 10;
    case 'v': return 11;
    case 'f': return 12;
    case 'r': return 13;
    default: return -1;
  }
}

bool allOf(const char* from, const char* to, int (*test)(int)) {
  for (; from < to; ++from)
    if (!test(static_cast<unsigned char>(*from))) return false;
  return true;
}

int isOctalDigit(int c) { return c >= '0' && c <= '7'; }

// The byte of an escape body between the backslash and the closing quote.
std::uint32_t escapeValue(Pass1& p, const char* body, const char* close) {
  if (*body == 'x') {
    if (!allOf(body + 1, close, isxdigit)) {
      report_error(p, E3001);
      return 0;
    }
    if (close == body + 1) {
      report_error(p, E3003);
      return 0;
    }
    std::uint32_t v = 0;
    if (!convert(body + 1, close, 16, 8, v) || v > 255) {
      report_error(p, E3002);
      return 0;
    }
    return v;
  }
  if (isOctalDigit(*body)) {
    if (!allOf(body, close, isOctalDigit) || close - body > 3) {
      report_error(p, E3001);
      return 0;
    }
    std::uint32_t v = 0;
    convert(body, close, 8, 3, v);
    if (v > 255) {
      report_error(p, E3002);
      return 0;
    }
    return v;
  }
  if (close - body > 1) {
    report_error(p, E3001);
    return 0;
  }
  int letter = escapeLetter(*body);
  return letter >= 0 ? static_cast<std::uint32_t>(letter) : static_cast<unsigned char>(*body);
}

}  // namespace

ConstantValue lex_char_constant(Pass1& p, const char* start, const char*& cursor) {
  ConstantValue c;
  const char* body = start + 1;
  const char* close = cursor - 1;  // the closing quote of the shape
  if (close == body) {
    report_error(p, E3000);
    return c;
  }
  if (*body == '\\' && close == body + 1) {
    // The shape ended at the quote after the backslash: a quote right behind closes it.
    if (*cursor == '\'') {
      ++cursor;
      c.value = '\'';
    } else {
      report_error(p, E3001);
    }
    return c;
  }
  if (*body == '\\') {
    std::uint32_t v = escapeValue(p, body + 1, close);
    c.value = charValue(p, v & 0xFF);
    return c;
  }
  if (close - body > 1) {
    report_error(p, E3001);
    return c;
  }
  c.value = charValue(p, static_cast<unsigned char>(*body));
  return c;
}

bool is_double_byte_pair(Pass1& p, const unsigned char* at) {
  unsigned lead = at[0], trail = at[1];
  if (!((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC))) return false;
  if ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC)) return true;
  report_error(p, E3011);
  return false;
}

}  // namespace yelta
