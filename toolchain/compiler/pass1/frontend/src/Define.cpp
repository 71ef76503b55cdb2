// #define and #undef. A stored body has every run of blanks and comments as one space and
// no space at either end; in a function-like macro each parameter is a marker with its
// index, "#" before a parameter another, and "##" a third; in an object-like one "##" only
// joins its neighbours.
#include <algorithm>
#include <string>
#include <vector>

#include "Diag.h"
#include "Directives.h"
#include "Lex.h"
#include "LexStrings.h"
#include "Macros.h"
#include "Pass1.h"
#include "PreToken.h"

namespace yelta {

namespace {

constexpr std::size_t kMaxParameters = 299;
constexpr std::size_t kParameterBytes = 1794;
constexpr std::size_t kBodyLimit = 1195;
constexpr std::size_t kLiteralLimit = 1019;

// The next pre-token of the directive line, a comment that goes on to later lines read as
// a blank.
PreToken nextToken(Pass1& p) {
  PreToken t = scan_pre_token(p.lex.cursor);
  if (t.comment_open) {
    p.lex.cursor += 2;
    skip_block_comment(p);
    t.code = PT_Blank;
    t.start = t.end = p.lex.cursor;
    return t;
  }
  p.lex.cursor = t.end;
  return t;
}

// The parameter list after "(": false when the definition cannot go on (E2008).
bool readParameters(Pass1& p, std::vector<std::string>& names) {
  bool afterName = false;
  std::size_t bytes = 0;
  for (;;) {
    PreToken t = nextToken(p);
    switch (t.code) {
      case PT_Blank: break;
      case PT_Identifier: {
        std::string name = truncated_name(p, std::string(t.text()));
        if (afterName) report_warning(p, W2006);
        afterName = true;
        if (std::find(names.begin(), names.end(), name) != names.end()) {
          report_error(p, E2004, {name});
          break;
        }
        bytes += name.size() + 1;
        if (names.size() >= kMaxParameters || bytes > kParameterBytes) report_fatal(p, F2010);
        names.push_back(std::move(name));
        break;
      }
      case PT_Comma:
        if (!afterName) report_warning(p, W2007, {','});
        afterName = false;
        break;
      case PT_RightParen:
        if (!afterName && !names.empty()) report_warning(p, W2007, {')'});
        return true;
      case PT_End:
      case PT_LineEnd:
        p.lex.cursor = t.start;
        report_error(p, E2008);
        return false;
      case PT_Literal: report_error(p, E2006, {std::string(1, *t.start)}); break;
      default: report_error(p, E2006, {std::string(t.text())}); break;
    }
  }
}

void putMarker(std::string& body, char marker, std::size_t index) {
  body.push_back(marker);
  body.push_back(static_cast<char>(index & 0xFF));
  body.push_back(static_cast<char>(index >> 8));
}

int parameterIndex(const std::vector<std::string>& names, std::string_view word) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == word) return static_cast<int>(i + 1);
  return 0;
}

void dropTrailingSpace(std::string& body) {
  if (!body.empty() && body.back() == ' ') body.pop_back();
}

struct BodyBuilder {
  Pass1& p;
  const std::vector<std::string>& names;
  bool function_like;
  std::string body;
  bool space = false;      // a blank is pending
  bool pasting = false;    // blanks after "##" are dropped

  void separate() {
    if (space && !body.empty() && !pasting) body.push_back(' ');
    space = pasting = false;
  }
  void put(std::string_view text) {
    separate();
    body.append(text);
    if (body.size() > kBodyLimit) report_fatal(p, F2011);
  }
  void marker(char kind, int index) {
    separate();
    putMarker(body, kind, static_cast<std::size_t>(index));
    if (body.size() > kBodyLimit) report_fatal(p, F2011);
  }
  void paste() {
    if (body.empty()) report_error(p, E2001);
    dropTrailingSpace(body);
    space = false;
    if (function_like) body.push_back(MM_Paste);
    pasting = true;
  }
  void stringize() {
    skipBlanks();
    PreToken t = scan_pre_token(p.lex.cursor);
    int index = t.code == PT_Identifier ? parameterIndex(names, t.text()) : 0;
    if (index == 0) {
      report_error(p, E2003);
      return;
    }
    p.lex.cursor = t.end;
    marker(MM_Stringize, index);
  }
  void skipBlanks() {
    while (scan_pre_token(p.lex.cursor).code == PT_Blank) nextToken(p);
  }
};

std::string readBody(Pass1& p, const std::vector<std::string>& names, bool functionLike) {
  BodyBuilder b{p, names, functionLike, {}};
  b.skipBlanks();
  bool endsInPaste = false;
  for (;;) {
    PreToken t = nextToken(p);
    if (t.code == PT_End || t.code == PT_LineEnd) {
      p.lex.cursor = t.start;
      break;
    }
    endsInPaste = t.code == PT_Paste || (endsInPaste && t.code == PT_Blank);
    switch (t.code) {
      case PT_Blank: b.space = true; break;
      case PT_Paste: b.paste(); break;
      case PT_Hash:
        if (functionLike) b.stringize();
        else b.put("#");
        break;
      case PT_Invalid: report_error(p, E3007, {*t.start}); break;
      case PT_Identifier:
        if (int index = functionLike ? parameterIndex(names, t.text()) : 0) b.marker(MM_Parameter, index);
        else b.put(t.text());
        break;
      case PT_Literal:
        if (t.text().size() > kLiteralLimit) report_fatal(p, F3000);
        if (t.cut) report_error(p, E3009);
        b.put(t.text());
        break;
      default: b.put(t.text()); break;
    }
  }
  if (endsInPaste) report_error(p, E2009);
  dropTrailingSpace(b.body);
  return b.body;
}

void storeMacro(Pass1& p, std::string name, std::string body, std::int16_t kind, std::vector<std::string> names) {
  if (MacroEntry* old = lookup_macro(p, name)) {
    if (old->kind < 0) {
      report_warning(p, W2002, {name});
      return;
    }
    if (old->kind == kind && old->body == body && old->parameters == names) return;
    report_warning(p, W2005, {name});
    remove_macro(p, name);
  }
  insert_macro(p, std::move(name), std::move(body), kind, std::move(names));
}

}  // namespace

void define_directive(Pass1& p) {
  std::string name = read_identifier(p);
  if (name.empty()) {
    report_error(p, E2010);
    return;
  }
  name = truncated_name(p, name);
  std::vector<std::string> names;
  const bool functionLike = *p.lex.cursor == '(';
  if (functionLike) {
    ++p.lex.cursor;
    if (!readParameters(p, names)) return;
  }
  std::string body = readBody(p, names, functionLike);
  std::int16_t kind = functionLike ? static_cast<std::int16_t>(names.size() + 1) : std::int16_t{MK_Object};
  storeMacro(p, std::move(name), std::move(body), kind, std::move(names));
}

void undef_directive(Pass1& p) {
  std::string name = read_identifier(p);
  if (name.empty()) {
    report_error(p, E2017);
    return;
  }
  name = truncated_name(p, name);
  if (MacroEntry* m = lookup_macro(p, name)) {
    if (m->kind < 0) report_warning(p, W2000, {name});
    else remove_macro(p, name);
  }
  expect_line_end(p, "#undef");
}

}  // namespace yelta
