// The output loop: each piece of text is taken by the pre-token scanner and written as it
// stands; an identifier is offered to the macro expander first, and the expansion is then
// read in its place; comments go (with /PC the comment scanner writes them).
#include "Preprocess.h"

#include <cctype>
#include <cstring>

#include "CrashGuard.h"
#include "Diag.h"
#include "Directives.h"
#include "Expand.h"
#include "Include.h"
#include "Lex.h"
#include "LexStrings.h"
#include "Macros.h"
#include "Outputs.h"
#include "Pass1.h"
#include "PreToken.h"

namespace yelta {

namespace {

constexpr std::size_t kLiteralLimit = 1019;

bool active(const Pass1& p) { return p.options.mode == RM_Preprocess && p.outputs.preprocessed.isOpen(); }
std::FILE* out(Pass1& p) { return p.outputs.preprocessed.stream(); }
bool isWord(char c) { return c == '_' || std::isalnum(static_cast<unsigned char>(c)); }

// One pre-token of program text.
void emit(Pass1& p, const PreToken& t) {
  LexState& x = p.lex;
  switch (t.code) {
    case PT_Identifier: {
      x.cursor = t.end;
      // The expander may read on to the next line, over the text of this one.
      const std::string text(t.text());
      std::string name = text;
      std::size_t limit = static_cast<std::size_t>(p.options.identifier_length);
      if (name.size() > limit) {
        name.resize(limit);
        report_warning(p, W3000, {name});
      }
      const char* behind = x.cursor;
      if (!expansion_active(p) && expand_macro_at_identifier(p, name)) return;
      write_preprocessed(p, text);
      // A function-like name without "(": what was read past it stays apart from it.
      if (x.cursor != behind) write_preprocessed(p, " ");
      if (!expansion_active(p)) flush_pending_line_ends(p);
      return;
    }
    case PT_Blank:
      if (t.comment_open || (t.start[0] == '/' && t.start[1] == '*')) {
        x.cursor = t.start + 2;
        skip_block_comment(p);
        return;
      }
      if (t.start[0] == '/' && t.start[1] == '/') {
        x.cursor = t.start + 2;
        skip_line_comment(p);
        return;
      }
      x.cursor = t.end;
      for (const char* c = t.start; c < t.end; ++c)
        if (*c != MM_NoExpand) write_preprocessed(p, std::string_view(c, 1));
      return;
    case PT_Literal:
      if (t.text().size() > kLiteralLimit) report_fatal(p, F3000);
      if (t.cut) report_error(p, E3009);
      x.cursor = t.end;
      write_preprocessed(p, t.text());
      return;
    case PT_Text:
      x.cursor = t.end;
      // A backslash outside a literal is not written.
      for (const char* c = t.start; c < t.end;) {
        const char* stop = c;
        while (stop < t.end && *stop != '\\') ++stop;
        write_preprocessed(p, std::string_view(c, static_cast<std::size_t>(stop - c)));
        c = stop < t.end ? stop + 1 : stop;
      }
      return;
    default:
      x.cursor = t.end;
      write_preprocessed(p, t.text());
      return;
  }
}

}  // namespace

void write_preprocessed(Pass1& p, std::string_view text) {
  if (!active(p) || text.empty()) return;
  PreprocessedState& s = p.preprocessed;
  if (s.boundary && isWord(s.last) && isWord(text.front())) std::fputc(' ', out(p));
  s.boundary = false;
  std::fwrite(text.data(), 1, text.size(), out(p));
  s.last = text.back();
}

void write_line_end(Pass1& p) {
  if (!active(p)) return;
  std::fputs("\r\n", out(p));
  p.preprocessed.last = '\n';
  p.preprocessed.boundary = false;
}

void flush_pending_line_ends(Pass1& p) {
  p.preprocessed.boundary = true;
  for (; p.lex.pending_line_ends > 0; --p.lex.pending_line_ends) write_line_end(p);
}

void note_expansion_start(Pass1& p) { p.preprocessed.boundary = true; }

void preprocess_file(Pass1& p) {
  if (!open_output(p, p.outputs.preprocessed, p.source.base + ".i", CS_PreprocessedTemp, CS_PreprocessedTarget))
    option_fatal(p, F0051);
  p.preprocessed = PreprocessedState{};
  constexpr std::size_t kBuffer = 1 << 16;
  p.preprocessed.buffer = std::make_unique<char[]>(kBuffer);
  std::setvbuf(out(p), p.preprocessed.buffer.get(), _IOFBF, kBuffer);
  p.lex = LexState{};
  p.lex.cursor = next_source_line(p);
  run_directive_lines(p);
  LexState& x = p.lex;
  for (;;) {
    if (x.at_line_start) {
      x.at_line_start = false;
      run_directive_lines(p);
    }
    if (*x.cursor == '\0') {
      if (expansion_active(p)) {
        pop_expansion(p);
        continue;
      }
      if (p.reader.files.size() > 1) {
        end_of_include(p);
        run_directive_lines(p);
        continue;
      }
      break;
    }
    PreToken t = scan_pre_token(x.cursor);
    if (t.code == PT_LineEnd) {
      write_line_end(p);
      next_line_with_directives(p);
      continue;
    }
    emit(p, t);
  }
  finish_input(p);
}

void finish_preprocessing(Pass1& p) {
  if (!commit_output(p, p.outputs.preprocessed, CS_PreprocessedTemp, CS_PreprocessedTarget)) option_fatal(p, F1000);
}

}  // namespace yelta
