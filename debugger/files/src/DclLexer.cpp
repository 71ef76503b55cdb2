// The device definition's tokens: line ends, strings, numbers (a segment-qualified
// number such as 01:2345H is one token), access attributes right after the colon of an
// access line, keywords and names, and single characters.
#include <strings.h>

#include "DclGrammar.h"
#include "DclReader.h"
#include "resources/VexoStrings.h"

namespace {

constexpr std::size_t kMostTokenCharacters = 99;  // a token's text is held in 100 characters

struct Keyword {
  const char* word;
  int token;
};
constexpr Keyword kKeywords[] = {
    {"CORE", DCL_CORE},           {"REVISION", DCL_REVISION},   {"TARGET", DCL_TARGET},
    {"VERSION", DCL_VERSION},     {"ROM", DCL_ROM},             {"CODE", DCL_CODE},
    {"SWI_VECTOR", DCL_SWI_VECTOR}, {"RAM", DCL_RAM},           {"DATA", DCL_DATA},
    {"SFR", DCL_SFR},             {"INTERNALRAM", DCL_INTERNALRAM}, {"NVRAM", DCL_NVRAM},
    {"ROMWINDOW", DCL_ROMWINDOW}, {"EXTEND", DCL_EXTEND},       {"DEFCODE", DCL_DEFCODE},
    {"DEFDATA", DCL_DEFDATA},     {"DEFBIT", DCL_DEFBIT},       {"ACCESS", DCL_ACCESS},
    {"INSTRUCTION", DCL_INSTRUCTION}, {"COPROCESSOR", DCL_COPROCESSOR}, {"INTERRUPT", DCL_INTERRUPT},
};

bool isLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isWordCharacter(int c) { return isLetter(c) || isDigit(c) || c == '_' || c == '?'; }
int upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
bool isAttributeCharacter(int c) { return upper(c) == 'R' || upper(c) == 'W' || upper(c) == 'S' || c == '-'; }
bool isBlank(int c) { return c == ' ' || c == '\t'; }
bool isLineEnd(int c) { return c == '\n' || c == '\r'; }

}  // namespace

int CDclReader::Lex(DclValue* value) {
  *value = {-1, 0, 0};
  if (m_stopped) return 0;
  int c = m_source.GetChar();
  while (isBlank(c)) c = m_source.GetChar();
  m_tokenLine = m_source.Line() - (c == '\n');
  if (c == 0) return m_source.IsEof() ? 0 : DCL_BADCHAR;
  if (isLineEnd(c)) {
    do c = m_source.GetChar();
    while (isBlank(c) || isLineEnd(c));
    m_source.UngetChar(c);
    return DCL_EOL;
  }
  std::string text(1, static_cast<char>(c));
  int token = 0;
  auto collect = [&](auto accepts, bool upperCase) {
    for (c = m_source.GetChar(); c != 0 && accepts(c); c = m_source.GetChar())
      text += static_cast<char>(upperCase ? upper(c) : c);
    m_source.UngetChar(c);
  };
  if (c == '"') {
    for (c = m_source.GetChar(); c != '"'; c = m_source.GetChar()) {
      // A string that does not end on its line ends the input.
      if (c == 0 || isLineEnd(c)) return stop();
      text += static_cast<char>(c);
    }
    text += '"';
    token = DCL_STRING;
  } else if (isDigit(c)) {
    collect([](int ch) { return isWordCharacter(ch) || ch == ':'; }, false);
    token = DCL_NUMBER;
  } else if (m_accessMode && isAttributeCharacter(c)) {
    collect(isAttributeCharacter, true);
    m_accessMode = false;
    token = DCL_ATTRIBUTE;
  } else if (isLetter(c) || c == '_' || c == '?') {
    collect(isWordCharacter, false);
    for (const Keyword& k : kKeywords)
      if (strcasecmp(text.c_str(), k.word) == 0) return k.token;
    token = DCL_NAME;
  } else {
    // The colon of an access line: its attribute comes next.
    if (c == ':') m_accessMode = true;
    return c < 0x80 ? c : DCL_BADCHAR;
  }
  if (text.size() > kMostTokenCharacters) {
    parseError(IDS_DCL_PARSE_ERROR);
    return stop();
  }
  value->text = NewText(text);
  return token;
}

// Ends the input: the parser sees its end, and no further message follows.
int CDclReader::stop() {
  m_stopped = true;
  return 0;
}
