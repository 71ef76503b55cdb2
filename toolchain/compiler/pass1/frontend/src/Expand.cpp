#include "Expand.h"

#include <cstring>
#include <vector>

#include "Diag.h"
#include "Lex.h"
#include "Macros.h"
#include "Pass1.h"
#include "PreToken.h"
#include "LexStrings.h"
#include "Preprocess.h"
#include "platform/Text.h"

namespace yelta {

namespace {

constexpr std::size_t kMaxDepth = 255;         // nested expansions, nested argument expansions
constexpr std::size_t kArgumentLimit = 1793;   // the collected arguments of one call
constexpr std::size_t kSubstitutedLimit = 1793;
constexpr std::size_t kLiteralLimit = 1019;
// One expansion may not grow without bound (a macro whose replacement doubles at every
// level); past this it is a macro buffer overflow.
constexpr std::size_t kExpansionLimit = 4u << 20;

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool isBlankByte(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == MM_NoExpand; }

class Expander {
 public:
  // Over the lexer's current line.
  explicit Expander(Pass1& p) : p_(p), live_(true) {}
  // Over an argument's text, with the macros whose texts enclose it kept from expanding.
  Expander(Pass1& p, std::string text, std::vector<const MacroEntry*> guard)
      : p_(p), live_(false), fixed_(std::move(text)), guard_(std::move(guard)) {}

  // A call of `m` whose name was just read: false for a function-like macro without "(".
  bool expand_call(const MacroEntry& m, std::string& out);
  // The whole bottom text, expanded.
  void expand_all(std::string& out);

 private:
  struct Segment {
    std::string text;
    std::size_t pos;
    const MacroEntry* macro;
  };

  const char* here() const;
  void move_to(const char* at);
  bool at_bottom_end() const;
  bool guarded(const MacroEntry* m) const;
  bool pull_line();
  bool find_left_paren(bool& skipped);
  std::vector<std::string> collect_arguments(const MacroEntry& m);
  std::string replacement(const MacroEntry& m, const std::vector<std::string>& args);
  std::string substitute(const MacroEntry& m, const std::vector<std::string>& args);
  std::string expanded_argument(const std::string& arg);
  void push(std::string text, const MacroEntry* m);
  void rescan(std::string& out);

  Pass1& p_;
  bool live_;
  std::string fixed_;
  std::size_t fixed_pos_ = 0;
  std::vector<const MacroEntry*> guard_;
  std::vector<Segment> segments_;
};

const char* Expander::here() const {
  if (!segments_.empty()) return segments_.back().text.c_str() + segments_.back().pos;
  return live_ ? p_.lex.cursor : fixed_.c_str() + fixed_pos_;
}

void Expander::move_to(const char* at) {
  if (!segments_.empty()) segments_.back().pos = static_cast<std::size_t>(at - segments_.back().text.c_str());
  else if (live_) p_.lex.cursor = at;
  else fixed_pos_ = static_cast<std::size_t>(at - fixed_.c_str());
}

bool Expander::at_bottom_end() const { return segments_.empty() && *here() == '\0'; }

bool Expander::guarded(const MacroEntry* m) const {
  for (const Segment& s : segments_)
    if (s.macro == m) return true;
  for (const MacroEntry* g : guard_)
    if (g == m) return true;
  return false;
}

// The next line of the source, for a call that goes on there; never in a directive line.
bool Expander::pull_line() {
  if (!live_ || !segments_.empty() || p_.lex.in_directive || *p_.lex.cursor != '\n') return false;
  if (!input_left(p_)) return false;
  if (p_.options.mode == RM_Preprocess) ++p_.lex.pending_line_ends;
  p_.lex.cursor = next_source_line(p_);
  return true;
}

void Expander::push(std::string text, const MacroEntry* m) {
  if (segments_.size() >= kMaxDepth) report_fatal(p_, F2013);
  segments_.push_back({std::move(text), 0, m});
}

// Skips blanks, comments, ends of texts and (outside directive lines) line ends; true at a
// "(", which is then passed. A new line that begins with "#" ends the search there, and the
// lexer runs it as a directive.
bool Expander::find_left_paren(bool& skipped) {
  skipped = false;
  for (;;) {
    const char* at = here();
    if (isBlankByte(*at)) {
      move_to(at + 1);
      skipped = true;
    } else if (*at == '\0' && !segments_.empty()) {
      segments_.pop_back();
    } else if (live_ && segments_.empty() && at[0] == '/' && (at[1] == '*' || at[1] == '/')) {
      p_.lex.cursor = at + 2;
      if (at[1] == '*') skip_block_comment(p_, true);
      else while (*p_.lex.cursor && *p_.lex.cursor != '\n') ++p_.lex.cursor;
      skipped = true;
    } else if (*at == '\n') {
      if (!pull_line()) return false;
      skipped = true;
      const char* line = p_.lex.cursor;
      while (isBlankByte(*line)) ++line;
      if (*line == '#') {
        p_.lex.at_line_start = true;
        return false;
      }
    } else if (*at == '(') {
      move_to(at + 1);
      return true;
    } else {
      return false;
    }
  }
}

// Up to the matching ")": commas at depth 1 separate the arguments, literals are taken
// whole, each run of blanks becomes one space and no argument begins or ends with one.
std::vector<std::string> Expander::collect_arguments(const MacroEntry& m) {
  std::vector<std::string> args(1);
  std::size_t total = 0;
  int depth = 1;
  bool blank = false;
  auto put = [&](std::string_view text) {
    if (blank && !args.back().empty()) args.back().push_back(' ');
    blank = false;
    args.back().append(text);
    total += text.size();
    if (total > kArgumentLimit) report_fatal(p_, F2010);
  };
  for (;;) {
    const char* at = here();
    if (*at == '\0' && !segments_.empty()) {
      segments_.pop_back();
      continue;
    }
    if (*at == '\0') {
      if (live_ && !input_left(p_) && !p_.lex.in_directive) report_fatal(p_, F2002);
      report_error(p_, E2008);
      break;
    }
    if (*at == '\n') {
      // The source ends inside the call.
      if (live_ && segments_.empty() && !p_.lex.in_directive && !input_left(p_)) report_fatal(p_, F2002);
      if (!pull_line()) {
        report_error(p_, E2008);
        break;
      }
      blank = true;
      continue;
    }
    PreToken t = scan_pre_token(at);
    if (t.comment_open && live_ && segments_.empty()) {
      p_.lex.cursor = at + 2;
      skip_block_comment(p_, true);
      blank = true;
      continue;
    }
    move_to(t.end);
    if (t.code == PT_Blank) {
      blank = true;
    } else if (t.code == PT_LeftParen) {
      ++depth;
      put("(");
    } else if (t.code == PT_RightParen) {
      if (--depth == 0) break;
      put(")");
    } else if (t.code == PT_Comma && depth == 1) {
      args.emplace_back();
      blank = false;
    } else {
      if (t.code == PT_Literal && t.text().size() > kLiteralLimit) report_fatal(p_, F3000);
      if (t.code == PT_Literal && t.cut) report_error(p_, E3009);
      put(t.text());
    }
  }
  const std::size_t parameters = static_cast<std::size_t>(m.kind - 1);
  if (parameters == 0) {
    if (args.size() > 1 || !args[0].empty()) report_warning(p_, W2008, {m.name});
    return {};
  }
  for (std::size_t i = 0; i < args.size() && i < parameters; ++i)
    if (args[i].empty()) report_warning(p_, W2007, {i + 1 < args.size() ? ',' : ')'});
  if (args.size() < parameters) {
    report_warning(p_, W2001, {m.name});
    args.resize(parameters);
  } else if (args.size() > parameters) {
    report_warning(p_, W2008, {m.name});
    args.resize(parameters);
  }
  return args;
}

std::string Expander::expanded_argument(const std::string& arg) {
  if (++p_.pp.argument_depth > kMaxDepth) report_fatal(p_, F2013);
  std::vector<const MacroEntry*> guard = guard_;
  for (const Segment& s : segments_) guard.push_back(s.macro);
  Expander inner(p_, arg, std::move(guard));
  std::string out;
  inner.expand_all(out);
  --p_.pp.argument_depth;
  return out;
}

// "#" applied to an argument: quoted, with a backslash before every quote and backslash
// inside its literals.
std::string stringized(const std::string& arg) {
  std::string out = "\"";
  char quote = 0;
  for (std::size_t i = 0; i < arg.size(); ++i) {
    char c = arg[i];
    if (c == MM_NoExpand) continue;
    if (quote) {
      if (c == '"' || c == '\\') out.push_back('\\');
      out.push_back(c);
      if (c == '\\' && i + 1 < arg.size()) {
        if (arg[i + 1] == '"' || arg[i + 1] == '\\') out.push_back('\\');
        out.push_back(arg[++i]);
      } else if (c == quote) {
        quote = 0;
      }
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      if (c == '"') out.push_back('\\');
    }
    out.push_back(c);
  }
  return out + "\"";
}

// An argument pasted by "##": its marker bytes at its start and the first one inside go.
std::string pasted(std::string arg) {
  while (!arg.empty() && arg.front() == MM_NoExpand) arg.erase(0, 1);
  std::size_t marker = arg.find(static_cast<char>(MM_NoExpand));
  if (marker != std::string::npos) arg.erase(marker, 1);
  return arg;
}

std::string Expander::substitute(const MacroEntry& m, const std::vector<std::string>& args) {
  const std::string& body = m.body;
  std::vector<std::string> expanded(args.size());
  std::vector<bool> done(args.size(), false);
  std::string out;
  for (std::size_t i = 0; i < body.size(); ++i) {
    char c = body[i];
    if ((c == MM_Parameter || c == MM_Stringize) && i + 2 < body.size()) {
      std::size_t index = static_cast<unsigned char>(body[i + 1]) | static_cast<unsigned char>(body[i + 2]) << 8;
      i += 2;
      if (index == 0 || index > args.size()) continue;
      const std::string& arg = args[index - 1];
      if (c == MM_Stringize) {
        out += stringized(arg);
      } else if (i + 1 < body.size() && body[i + 1] == MM_Paste) {
        out += arg;
      } else {
        if (!done[index - 1]) {
          expanded[index - 1] = expanded_argument(arg);
          done[index - 1] = true;
        }
        out += expanded[index - 1];
      }
    } else if (c == MM_Paste) {
      while (!out.empty() && out.back() == MM_NoExpand) out.pop_back();
      if (i + 3 < body.size() && body[i + 1] == MM_Parameter) {
        std::size_t index = static_cast<unsigned char>(body[i + 2]) | static_cast<unsigned char>(body[i + 3]) << 8;
        i += 3;
        if (index >= 1 && index <= args.size()) out += pasted(args[index - 1]);
      }
    } else {
      out.push_back(c);
    }
    if (out.size() > kSubstitutedLimit) report_fatal(p_, F2011);
  }
  return out;
}

std::string quotedFileName(const std::string& name) {
  std::string out = "\"";
  for (std::size_t i = 0; i < name.size(); ++i) {
    out.push_back(name[i]);
    if (name[i] == '\\' && (i + 1 >= name.size() || name[i + 1] != '"')) out.push_back('\\');
  }
  return out + "\"";
}

std::string Expander::replacement(const MacroEntry& m, const std::vector<std::string>& args) {
  const std::tm& t = p_.stamp;
  switch (m.kind) {
    case MK_Line: return platform::format("%hu", current_line(p_));
    case MK_File: return quotedFileName(current_file_name(p_));
    case MK_Date:
      return platform::format("\"%s %2hd %hd\"", kMonths[t.tm_mon % 12], static_cast<short>(t.tm_mday),
                              static_cast<short>(t.tm_year + 1900));
    case MK_Time:
      return platform::format("\"%02hd:%02hd:%02hd\"", static_cast<short>(t.tm_hour), static_cast<short>(t.tm_min),
                              static_cast<short>(t.tm_sec));
    case MK_Stdc: return option_given(p_, O_Za) ? "1" : "0";
    case MK_Fixed:
    case MK_Object: return m.body;
    default: return substitute(m, args);
  }
}

// Reads the texts on the stack (and, for an argument, its own text) to their end, copying
// and expanding. A call near the end of a text may take its arguments from below it.
void Expander::rescan(std::string& out) {
  for (;;) {
    if (segments_.empty() && (live_ || at_bottom_end())) return;
    if (!segments_.empty() && *here() == '\0') {
      segments_.pop_back();
      continue;
    }
    if (out.size() > kExpansionLimit) report_fatal(p_, F2011);
    PreToken t = scan_pre_token(here());
    if (t.code == PT_End || t.code == PT_LineEnd) {
      // An argument's text holds no line end; a stray one is copied like other text.
      move_to(t.end == t.start ? t.start + 1 : t.end);
      if (t.code == PT_LineEnd) out.push_back(' ');
      continue;
    }
    move_to(t.end);
    if (t.code != PT_Identifier) {
      out.append(t.text());
      continue;
    }
    std::string name = p_.options.identifier_length < static_cast<int>(t.text().size())
                           ? std::string(t.text().substr(0, static_cast<std::size_t>(p_.options.identifier_length)))
                           : std::string(t.text());
    const MacroEntry* m = *here() == MM_NoExpand ? nullptr : lookup_macro(p_, name);
    if (!m || m->kind == MK_Defined || guarded(m)) {
      out.append(t.text());
      if (m && guarded(m)) out.push_back(MM_NoExpand);
      continue;
    }
    std::vector<std::string> args;
    if (m->kind > 0) {
      bool skipped;
      if (!find_left_paren(skipped)) {
        out.append(t.text());
        if (skipped) out.push_back(' ');
        continue;
      }
      args = collect_arguments(*m);
    }
    push(replacement(*m, args), m);
  }
}

bool Expander::expand_call(const MacroEntry& m, std::string& out) {
  std::vector<std::string> args;
  if (m.kind > 0) {
    bool skipped;
    if (!find_left_paren(skipped)) return false;
    args = collect_arguments(m);
  }
  push(replacement(m, args), &m);
  rescan(out);
  return true;
}

void Expander::expand_all(std::string& out) { rescan(out); }

}  // namespace

bool expand_macro_at_identifier(Pass1& p, const std::string& name) {
  if (expansion_active(p) || *p.lex.cursor == MM_NoExpand) return false;
  const MacroEntry* m = lookup_macro(p, name);
  if (!m || m->kind == MK_Defined) return false;
  Expander e(p);
  std::string out;
  if (!e.expand_call(*m, out)) return false;
  push_expansion(p, std::move(out));
  note_expansion_start(p);
  return true;
}

}  // namespace yelta
