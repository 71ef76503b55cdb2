// The directives that act on a single line: #line, #error, #pragma, and the assembler
// blocks opened by #asm or the Asm pragma. A block opened by #asm ends at #endasm (a
// #pragma inside it is assembler text); one opened by the pragma ends only at a
// "#pragma Endasm" line (#endasm inside it is assembler text).
#include <cctype>
#include <cstring>
#include <string>

#include "Diag.h"
#include "IntermediateWriter.h"
#include "Directives.h"
#include "IfExpr.h"
#include "Intermediate.h"
#include "Lex.h"
#include "Pass1.h"
#include "Pragma.h"
#include "PreToken.h"
#include "Preprocess.h"

namespace yelta {

namespace {

bool preprocessing(const Pass1& p) { return p.options.mode == RM_Preprocess; }

std::string_view withoutLineEnd(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

bool lineEnded(const Pass1& p) {
  std::size_t n = std::strlen(p.reader.line);
  return n > 0 && p.reader.line[n - 1] == '\n';
}

// The directive line itself goes to the preprocessed output.
void copyLine(Pass1& p) {
  if (preprocessing(p)) write_preprocessed(p, withoutLineEnd(p.reader.line));
}

// The pragma's keyword at the cursor, compared without regard to case as a whole word.
bool keywordIs(const char* at, const char* word) {
  std::size_t n = std::strlen(word);
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(at[i])) != word[i]) return false;
  return !(std::isalnum(static_cast<unsigned char>(at[n])) || at[n] == '_');
}

}  // namespace

void line_directive(Pass1& p) {
  LexState& x = p.lex;
  IfToken number = scan_if_token(p);
  if (number.code != IT_Number) {
    report_error(p, E2014);
    return;
  }
  if (number.value < 1 || number.value > 32767) {
    report_error(p, E2005);
    return;
  }
  while (*x.cursor == '\0' && expansion_active(p)) pop_expansion(p);
  skip_line_blanks(p);
  PreToken t = scan_pre_token(x.cursor);
  if (t.code == PT_Literal && *t.start == '"' && !t.cut && t.text().size() > 2) {
    current_source(p).name.assign(t.start + 1, t.end - 1);
    x.cursor = t.end;
  } else if (t.code != PT_LineEnd && t.code != PT_End && t.code != PT_Blank) {
    report_error(p, E2015);
  }
  // The next line gets the number.
  current_source(p).line = static_cast<std::uint16_t>(number.value - 1);
  if (preprocessing(p))
    write_preprocessed(p, format_message("#line %hu \"%s\"", {number.value, current_file_name(p)}));
}

void error_directive(Pass1& p) {
  if (!lineEnded(p)) report_fatal(p, F2002);
  std::string_view rest = withoutLineEnd(p.lex.cursor);
  report_error(p, E2000, {std::string(rest)});
}

bool pragma_ends_asm_block(Pass1& p) {
  if (!keywordIs(p.lex.cursor, "endasm")) return false;
  p.lex.cursor += 6;
  return true;
}

void pragma_directive(Pass1& p) {
  const char* at = p.lex.cursor;
  if (keywordIs(at, "asm")) {
    p.lex.cursor += 3;
    copyLine(p);
    start_asm_block(p, AO_Pragma);
    return;
  }
  if (keywordIs(at, "endasm")) {
    report_warning(p, W8029);
    return;
  }
  if (preprocessing(p)) return copyLine(p);
  if (!lineEnded(p)) report_fatal(p, F2002);
  process_pragma(p);
}

void start_asm_block(Pass1& p, AsmOrigin origin) {
  PreprocessorState& s = p.pp;
  if (origin == AO_Directive) {
    copyLine(p);
    expect_line_end(p, "#asm");
  }
  s.asm_saved_state = s.state;
  s.asm_origin = origin;
  s.state = 6;
}

void end_asm_block(Pass1& p, const char* directive_name) {
  copyLine(p);
  expect_line_end(p, directive_name);
  p.pp.state = p.pp.asm_saved_state;
}

void asm_text_line(Pass1& p, std::string_view line) {
  if (preprocessing(p)) {
    write_preprocessed(p, withoutLineEnd(line));
    return;
  }
  if (!code_stream(p)) return;
  writer_asm_statement(p, {std::string(withoutLineEnd(line))});
}

}  // namespace yelta
