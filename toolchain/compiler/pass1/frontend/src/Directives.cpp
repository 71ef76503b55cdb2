/*
 * Runs the "#" lines and tracks which source lines are compiled, skipped or passed on as assembler
 * text. dispatch_directive reads the name, matrixRow turns it and the current state into an
 * action, and run carries that out, often by changing p.pp.state. The next read_line_for_state
 * follows the new state, either taking one line or skipping to the next "#" line. Directive
 * routines share the lexer's cursor and may leave it anywhere on the line, since the dispatcher
 * moves it to the end afterwards.
 */
#include "Directives.h"

#include <cctype>
#include <cstring>

#include "Diag.h"
#include "IfExpr.h"
#include "Include.h"
#include "Lex.h"
#include "LexStrings.h"
#include "Macros.h"
#include "Pass1.h"
#include "PreToken.h"
#include "Preprocess.h"

namespace yelta {

namespace {

// A_Ignore has to stay first: the empty row that ends matrixRow is zero-filled and so means ignore
// in every state.
enum Action : std::uint8_t {
  A_Ignore, A_Bad, A_Unexpected, A_Execute, A_OpenGroup, A_OpenSkipped, A_ElifToSkip, A_ElifEvaluate,
  A_Else, A_CloseGroup, A_StartAsm, A_NoteSkippedAsm, A_EndSkippedAsm, A_EndAsm, A_Pragma, A_PragmaInAsm,
  A_AsmText,
};

// The action of each directive in each conditional state 0 to 6.
struct MatrixRow {
  Action in[7];
};

// The columns are the states 0 to 6. For #elif, state 1 has had its group and goes on to skip,
// state 2 evaluates the condition, state 3 ignores it, and states 4 and 5 already follow an #else,
// so it is unexpected there.
MatrixRow matrixRow(DirectiveCode d) {
  switch (d) {
    case D_Unknown: return {{A_Bad, A_Bad, A_Ignore, A_Ignore, A_Ignore, A_Bad, A_AsmText}};
    case D_Define:
    case D_Undef:
    case D_Include:
    case D_Line:
    case D_Error: return {{A_Execute, A_Execute, A_Ignore, A_Ignore, A_Ignore, A_Execute, A_AsmText}};
    case D_If:
    case D_Ifdef:
    case D_Ifndef: return {{A_OpenGroup, A_OpenGroup, A_OpenSkipped, A_OpenSkipped, A_OpenSkipped, A_OpenGroup, A_AsmText}};
    case D_Elif: return {{A_Unexpected, A_ElifToSkip, A_ElifEvaluate, A_Ignore, A_Unexpected, A_Unexpected, A_AsmText}};
    case D_Else: return {{A_Unexpected, A_Else, A_Else, A_Else, A_Unexpected, A_Unexpected, A_AsmText}};
    case D_Endif: return {{A_Unexpected, A_CloseGroup, A_CloseGroup, A_CloseGroup, A_CloseGroup, A_CloseGroup, A_AsmText}};
    case D_Asm: return {{A_StartAsm, A_StartAsm, A_NoteSkippedAsm, A_NoteSkippedAsm, A_NoteSkippedAsm, A_StartAsm, A_AsmText}};
    case D_Endasm: return {{A_Unexpected, A_Unexpected, A_EndSkippedAsm, A_EndSkippedAsm, A_EndSkippedAsm, A_Unexpected, A_EndAsm}};
    case D_Pragma: return {{A_Pragma, A_Pragma, A_Ignore, A_Ignore, A_Ignore, A_Pragma, A_PragmaInAsm}};
    case D_NoName: return {{A_Ignore, A_Ignore, A_Ignore, A_Ignore, A_Ignore, A_Ignore, A_AsmText}};
  }
  return {};
}

struct DirectiveName {
  const char* name;
  DirectiveCode code;
  const char* message_name;
};

constexpr DirectiveName kDirectives[] = {
    {"define", D_Define, "#define"}, {"undef", D_Undef, "#undef"},    {"include", D_Include, "#include"},
    {"if", D_If, "#if"},             {"ifdef", D_Ifdef, "#ifdef"},    {"ifndef", D_Ifndef, "#ifndef"},
    {"elif", D_Elif, "#elif"},       {"else", D_Else, "#else"},       {"endif", D_Endif, "#endif"},
    {"asm", D_Asm, "#asm"},          {"line", D_Line, "#line"},       {"error", D_Error, "#error"},
    {"pragma", D_Pragma, "#pragma"}, {"endasm", D_Endasm, "#endasm"},
};

// The empty string is for D_Unknown and D_NoName, whose rows contain no A_Unexpected.
const char* messageName(DirectiveCode d) {
  for (const DirectiveName& n : kDirectives)
    if (n.code == d) return n.message_name;
  return "";
}

// State 6 is left out here because an assembler block is text, not a false group; readerSkips adds
// it since both use the skipping reader.
bool skipping(std::uint8_t state) { return state >= 2 && state <= 4; }
bool readerSkips(std::uint8_t state) { return (state >= 2 && state <= 4) || state == 6; }
bool isWordByte(char c) { return c == '_' || std::isalnum(static_cast<unsigned char>(c)); }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == MM_NoExpand; }

void ifdefGroup(Pass1& p, bool wanted) {
  std::string name = read_identifier(p);
  if (name.empty()) report_fatal(p, F2008);
  const MacroEntry* m = lookup_macro(p, truncated_name(p, name));
  bool defined = m && macro_counts_as_defined(*m);
  expect_line_end(p, wanted ? "#ifdef" : "#ifndef");
  // Equality serves both directives: #ifndef of an undefined name compares false with false and
  // gives state 1.
  push_conditional(p, defined == wanted ? 1 : 2);
}

void openGroup(Pass1& p, DirectiveCode d) {
  if (d == D_If) {
    bool holds = evaluate_if_expression(p);
    push_conditional(p, holds ? 1 : 2);
  } else {
    ifdefGroup(p, d == D_Ifdef);
  }
}

// report_fatal does not return, so the cases that end in it cannot run into the next one. The
// whole line is passed along because assembler text needs it from its start, and the cursor is
// already past the name.
void run(Pass1& p, Action a, DirectiveCode d, const std::string& name, const char* line) {
  PreprocessorState& s = p.pp;
  switch (a) {
    case A_Ignore: return;
    case A_Bad: report_fatal(p, F2000, {name});
    case A_Unexpected: report_fatal(p, F4004, {messageName(d)});
    case A_Execute:
      switch (d) {
        case D_Define: return define_directive(p);
        case D_Undef: return undef_directive(p);
        case D_Include: return include_directive(p);
        case D_Line: return line_directive(p);
        default: return error_directive(p);
      }
    case A_OpenGroup: return openGroup(p, d);
    case A_OpenSkipped: return push_conditional(p, 3);
    // State 3 records that a group was taken: later #elif lines are ignored and an #else goes to
    // 4.
    case A_ElifToSkip: s.state = 3; return;
    case A_ElifEvaluate: s.state = evaluate_if_expression(p) ? 1 : 2; return;
    case A_Else:
      expect_line_end(p, "#else");
      // Only state 2 means that no group has been taken yet, so 2 becomes 5 and is read, while 1
      // and 3 become 4 and are skipped.
      s.state = s.state == 2 ? 5 : 4;
      return;
    case A_CloseGroup:
      expect_line_end(p, "#endif");
      return pop_conditional(p);
    case A_StartAsm: return start_asm_block(p, AO_Directive);
    // The flag lets the matching #endasm in skipped text pass; without it that line would be the
    // fatal F4004.
    case A_NoteSkippedAsm: s.skipped_asm = true; return;
    case A_EndSkippedAsm:
      if (!s.skipped_asm) report_fatal(p, F4004, {"#endasm"});
      s.skipped_asm = false;
      return;
    case A_EndAsm:
      if (s.asm_origin == AO_Directive) return end_asm_block(p, "#endasm");
      return asm_text_line(p, line);
    case A_Pragma: return pragma_directive(p);
    case A_PragmaInAsm:
      if (s.asm_origin == AO_Pragma && pragma_ends_asm_block(p)) return end_asm_block(p, "#endasm");
      return asm_text_line(p, line);
    case A_AsmText: return asm_text_line(p, line);
  }
}

}  // namespace

void skip_line_blanks(Pass1& p) {
  while (isBlank(*p.lex.cursor)) ++p.lex.cursor;
}

// A leading digit gives an empty name and leaves the cursor where it was.
std::string read_identifier(Pass1& p) {
  const char* at = p.lex.cursor;
  if (!(*at == '_' || std::isalpha(static_cast<unsigned char>(*at)))) return {};
  while (isWordByte(*at)) ++at;
  std::string name(p.lex.cursor, at);
  p.lex.cursor = at;
  return name;
}

// With a limit of 4, "count" becomes "coun", and the warning shows the shortened name.
std::string truncated_name(Pass1& p, std::string name) {
  if (name.size() > static_cast<std::size_t>(p.options.identifier_length)) {
    name.resize(static_cast<std::size_t>(p.options.identifier_length));
    report_warning(p, W3000, {name});
  }
  return name;
}

void skip_to_line_end(Pass1& p) {
  LexState& x = p.lex;
  // Expansions are left first so that the scan runs over the source line itself.
  leave_expansions(p);
  for (;;) {
    PreToken t = scan_pre_token(x.cursor);
    if (t.code == PT_End || t.code == PT_LineEnd) return;
    if (t.comment_open) {
      x.cursor += 2;
      skip_block_comment(p);
      continue;
    }
    x.cursor = t.end;
  }
}

// The end of a macro's text is not the end of the line, so finished expansions are popped before
// each look. After the warning the rest is skipped, which keeps it to one warning a line.
void expect_line_end(Pass1& p, const char* directive_name) {
  LexState& x = p.lex;
  for (;;) {
    while (*x.cursor == '\0' && expansion_active(p)) pop_expansion(p);
    PreToken t = scan_pre_token(x.cursor);
    if (t.code == PT_End || t.code == PT_LineEnd) return;
    if (t.code != PT_Blank) break;
    if (t.comment_open) {
      x.cursor += 2;
      skip_block_comment(p);
    } else {
      x.cursor = t.end;
    }
  }
  report_warning(p, W2004, {directive_name});
  skip_to_line_end(p);
}

void dispatch_directive(Pass1& p) {
  LexState& x = p.lex;
  PreprocessorState& s = p.pp;
  const char* line = p.reader.line;
  skip_line_blanks(p);
  DirectiveCode code = D_NoName;
  std::string name;
  if (std::isalpha(static_cast<unsigned char>(*x.cursor)) || *x.cursor == '_') {
    name = read_identifier(p);
    code = D_Unknown;
    for (const DirectiveName& n : kDirectives)
      if (name == n.name) code = n.code;
  } else if (*x.cursor != '\n' && *x.cursor != '\0' && !(x.cursor[0] == '/' && (x.cursor[1] == '*' || x.cursor[1] == '/')) &&
             !readerSkips(s.state)) {
    // The code stays D_NoName, so the line is reported and then ignored. In skipped groups and
    // assembler blocks a stray byte after "#" is no error.
    report_error(p, E2016, {*x.cursor});
  }
  // After these names the action itself reads what follows, blanks included.
  if (code != D_Error && code != D_Endif && code != D_Asm && code != D_Unknown) skip_line_blanks(p);
  // While this is set, a macro call in the directive cannot pull in the next source line to find
  // its arguments.
  x.in_directive = true;
  run(p, matrixRow(code).in[s.state], code, name, line);
  x.in_directive = false;
  skip_to_line_end(p);
}

void push_conditional(Pass1& p, std::uint8_t state) {
  PreprocessorState& s = p.pp;
  // 32 groups may be open; the 33rd is F2004.
  if (s.saved.size() >= 32) report_fatal(p, F2004);
  s.saved.push_back(s.state);
  // Inside skipped text the requested state is overridden by 3, so no branch of the nested group
  // can be read.
  s.state = skipping(s.state) ? 3 : state;
}

// Needs an open group. The matrix ensures this by sending #endif here only from states 1 to 5.
void pop_conditional(Pass1& p) {
  PreprocessorState& s = p.pp;
  s.state = s.saved.back();
  s.saved.pop_back();
}

void read_line_for_state(Pass1& p) {
  if (readerSkips(p.pp.state)) {
    skip_source_lines(p);
  } else {
    p.lex.cursor = next_source_line(p);
  }
}

namespace {

// The end of a file while lines are skipped: an include file gives way to its includer
// (a group may close there); the end of the source is F2009, or F2001 in a block.
void endOfSkippedFile(Pass1& p) {
  if (p.reader.files.size() > 1) {
    pop_include(p);
    return;
  }
  report_fatal(p, p.pp.state == 6 ? F2001 : F2009);
}

}  // namespace

void skip_source_lines(Pass1& p) {
  for (;;) {
    if (!input_left(p)) {
      endOfSkippedFile(p);
      continue;
    }
    const char* line = next_source_line(p);
    p.lex.cursor = line;
    const char* at = line;
    while (isBlank(*at)) ++at;
    // The cursor is still at the start of the line, which is left for the lexer to dispatch.
    // Returning before the check below lets a last "#endif" without a line end still close its
    // group.
    if (*at == '#') return;
    std::size_t length = std::strlen(line);
    const bool ended = length > 0 && line[length - 1] == '\n';
    if (p.pp.state == 6) asm_text_line(p, line);
    write_line_end(p);
    // An unended last line is fatal only in the outermost file; in an include file the loop goes
    // on to the includer.
    if (!ended && p.reader.files.size() == 1) report_fatal(p, p.pp.state == 6 ? F2001 : F2009);
  }
}

void finish_input(Pass1& p) {
  // The block is tested first, so an assembler block left open inside an #if is reported as F2001,
  // not F2009.
  if (p.pp.state == 6) report_fatal(p, F2001);
  if (!p.pp.saved.empty()) report_fatal(p, F2009);
}

// Besides the open groups, this drops the list of included file names.
void reset_preprocessor(Pass1& p) { p.pp = PreprocessorState{}; }

}  // namespace yelta
