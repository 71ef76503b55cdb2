#include "PreToken.h"

#include <array>

namespace yelta {

namespace {

std::array<PreTokenCode, 256> buildClasses() {
  std::array<PreTokenCode, 256> t;
  t.fill(PT_Invalid);
  for (unsigned c = 0x20; c < 0x7F; ++c) t[c] = PT_Text;
  for (unsigned c = 'a'; c <= 'z'; ++c) t[c] = t[c - 0x20] = PT_Identifier;
  t['_'] = PT_Identifier;
  for (char c : {' ', '\t', '\v', '\f', '\r'}) t[static_cast<unsigned char>(c)] = PT_Blank;
  t[','] = PT_Comma;
  t[')'] = PT_RightParen;
  t['('] = PT_LeftParen;
  t['#'] = PT_Hash;
  t['\n'] = PT_LineEnd;
  t['"'] = t['\''] = PT_Literal;
  t[0] = PT_End;
  t[4] = PT_Blank;  // the marker after a name that is never expanded again
  return t;
}

const std::array<PreTokenCode, 256> kClasses = buildClasses();

bool isWord(unsigned char c) { return kClasses[c] == PT_Identifier || (c >= '0' && c <= '9'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

const char* literalEnd(const char* at, bool& cut) {
  const char quote = *at++;
  while (*at && *at != '\n' && *at != quote) {
    if (*at == '\\' && at[1] && at[1] != '\n') ++at;
    ++at;
  }
  cut = *at != quote;
  return *at == quote ? at + 1 : at;
}

// A number with its letters, points and exponent signs is one piece of text, so that no
// letter of it is taken for a macro name.
const char* numberEnd(const char* at) {
  while (isWord(static_cast<unsigned char>(*at)) || *at == '.') {
    if ((*at == 'e' || *at == 'E') && (at[1] == '+' || at[1] == '-')) ++at;
    ++at;
  }
  return at;
}

const char* textEnd(const char* at) {
  while (kClasses[static_cast<unsigned char>(*at)] == PT_Text) {
    if (at[0] == '/' && (at[1] == '*' || at[1] == '/')) break;
    if (isDigit(*at) || (*at == '.' && isDigit(at[1]))) break;
    ++at;
  }
  return at;
}

}  // namespace

PreTokenCode pre_token_class(unsigned char c) { return kClasses[c]; }

PreToken scan_pre_token(const char* at) {
  const unsigned char c = static_cast<unsigned char>(*at);
  PreToken t{kClasses[c], at, at + 1};
  switch (t.code) {
    case PT_End:
      t.end = at;
      return t;
    case PT_Identifier:
      while (isWord(static_cast<unsigned char>(*t.end))) ++t.end;
      return t;
    case PT_Blank:
      while (kClasses[static_cast<unsigned char>(*t.end)] == PT_Blank) ++t.end;
      return t;
    case PT_Hash:
      if (at[1] == '#') {
        t.code = PT_Paste;
        t.end = at + 2;
      }
      return t;
    case PT_Literal:
      t.end = literalEnd(at, t.cut);
      return t;
    case PT_Text:
      break;
    default:
      return t;
  }
  if (at[0] == '/' && at[1] == '*') {
    t.code = PT_Blank;
    const char* e = at + 2;
    while (*e && *e != '\n' && !(e[0] == '*' && e[1] == '/')) ++e;
    t.comment_open = *e != '*';
    t.end = *e == '*' ? e + 2 : e;
    return t;
  }
  if (at[0] == '/' && at[1] == '/') {
    t.code = PT_Blank;
    t.end = at + 2;
    while (*t.end && *t.end != '\n') ++t.end;
    return t;
  }
  if (isDigit(*at) || (*at == '.' && isDigit(at[1]))) {
    t.end = numberEnd(at);
    return t;
  }
  t.end = textEnd(at);
  if (t.end == at) t.end = at + 1;
  return t;
}

}  // namespace yelta
