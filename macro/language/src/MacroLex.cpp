// One call reads one token from the lexer position. The modes come first (a file name, a
// "$" item of ECHO, a symbol name, the rest of the line), then options, words, strings
// and single characters. A word is looked up in the command table while no command (or
// only IF) has been seen on the line, then in the table of the first context flag set.
#include "MacroLex.h"

#include <cstring>
#include <string_view>

#include "MacroGrammar.h"
#include "MacroKeywords.h"
#include "MacroParse.h"

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool endsName(char c) { return isBlank(c) || c == ',' || c == ';'; }
bool endsWord(char c) { return endsName(c) || c == '(' || c == ')' || c == '[' || c == ']'; }
// "=" ends an option's name too, so that "/TO=100" is written as scripts write it; no option
// name holds one, so no line that parsed before changes its meaning.
bool endsOption(char c) { return endsName(c) || c == '='; }

// A word begins with "/" here too: every command takes its file name first, so an absolute
// name can be written.
bool startsFileName(char c) { return !std::strchr(":,;\"<>| \t", c) && c != '\0'; }
bool startsWord(char c) { return isLetter(c) || isDigit(c) || c == '_' || c == '$' || c == '?'; }
bool startsSymbol(char c) { return isLetter(c) || c == '_' || c == '$' || c == '*' || c == '?'; }

class LineReader {
 public:
  LineReader(MacroParseState& state, MacroToken& token) : m_state(state), m_token(token), m_line(state.line.str()) {}

  int next() {
    int& i = m_state.position;
    while (i < size() && isBlank(at(i))) ++i;
    if (i >= size() || at(i) == ';') return end();
    char c = at(i);
    if ((m_state.context & kModeFileName) && startsFileName(c)) return run(MK_WORD, endsName);
    if (c == '/') return option();
    if ((m_state.context & kModeDateTime) && c == '$') return dateOrTime();
    if ((m_state.context & kModeSymbolName) && startsSymbol(c)) return run(MK_NAME, endsName);
    if ((m_state.context & kModeRestOfLine) && (isLetter(c) || c == '_')) return rest();
    if (startsWord(c)) return word();
    if (c == '"') return string();
    ++i;
    m_token = MacroToken{i - 1, 1, 0};
    return static_cast<unsigned char>(c);
  }

 private:
  int size() const { return static_cast<int>(m_line.size()); }
  char at(int i) const { return m_line[static_cast<std::size_t>(i)]; }
  std::string_view text() const {
    return std::string_view(m_line).substr(static_cast<std::size_t>(m_token.position),
                                           static_cast<std::size_t>(m_token.length));
  }

  int end() {
    m_state.position = size();
    return 0;
  }

  // Reads from the position up to a character that `stops`, as the token's text.
  template <class Stop>
  int run(int kind, Stop stops) {
    int start = m_state.position;
    int& i = m_state.position;
    while (i < size() && !stops(at(i))) ++i;
    m_token = MacroToken{start, i - start, 0};
    return kind;
  }

  int fail(MacroErrorEnum error) {
    m_state.error = error;
    MacroParseError(m_state, nullptr);
    return MK_LEXERROR;
  }

  int option() {
    ++m_state.position;
    run(MK_OPTION, endsOption);
    m_token.value = findOption(text());
    return m_token.value ? MK_OPTION : fail(MacroErrorOption);
  }

  // "$" and any leading part of DATE or TIME, nothing after the "$" included.
  int dateOrTime() {
    ++m_state.position;
    run(MK_WORD, endsName);
    std::string_view name = text();
    if (name.size() <= 4 && std::string_view("DATE").substr(0, name.size()) == name) return MK_DATE_ITEM;
    if (name.size() <= 4 && std::string_view("TIME").substr(0, name.size()) == name) return MK_TIME_ITEM;
    return fail(MacroErrorSyntax);
  }

  int rest() {
    m_token = MacroToken{m_state.position, size() - m_state.position, 0};
    m_state.position = size();
    return MK_REST;
  }

  int word() {
    run(MK_WORD, endsWord);
    const MacroKeyword* keyword = nullptr;
    if (m_state.command.code == 0 || m_state.command.code == MacroCodeIf) keyword = findKeyword(CommandKeywords, text());
    if (!keyword) keyword = findKeyword(contextTable(), text());
    if (!keyword) return MK_WORD;
    m_token.value = keyword->kind;
    return keyword->token;
  }

  const MacroKeyword* contextTable() const {
    static const MacroKeyword kNone[] = {{nullptr, 0, 0}};
    for (int flag = 0; flag < kMacroContextFlagCount; ++flag)
      if (m_state.context & contextBit(static_cast<MacroContextFlag>(flag))) return ContextKeywords[flag];
    return kNone;
  }

  int string() {
    int open = m_state.position;
    std::size_t close = m_line.find('"', static_cast<std::size_t>(open) + 1);
    if (close == std::string::npos) {
      m_state.position = size();
      return fail(MacroErrorSyntax);
    }
    m_token = MacroToken{open + 1, static_cast<int>(close) - open - 1, 0};
    m_state.position = static_cast<int>(close) + 1;
    return MK_STRING;
  }

  MacroParseState& m_state;
  MacroToken& m_token;
  const std::string& m_line;
};

}  // namespace

int MacroLex(MacroParseState& state, MacroToken& token) { return LineReader(state, token).next(); }
