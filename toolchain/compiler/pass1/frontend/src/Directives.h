// The preprocessor's directives. It is no pass of its own: every line whose first non-blank
// byte is "#" comes here from the lexer, and the conditional state chooses the line reader:
//
//   state  meaning                                         reader
//   0      no conditional group open                       reading
//   1      in a group whose condition held                 reading
//   2      in a false group, no group of this #if taken    skipping
//   3      nested in a skipped group, or after a taken one skipping
//   4      in an #else after a taken group                 skipping
//   5      in an #else that is taken                       reading
//   6      in an assembler block                           skipping (lines are assembler text)
//
// The action of a directive comes from one matrix over the state and the directive; a
// group pushes the state it was opened in (at most 32 deep) and its #endif pops it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yelta {

struct Pass1;

enum DirectiveCode : std::uint8_t {
  D_Unknown = 0, D_Define = 1, D_Undef = 2, D_Include = 3, D_If = 4, D_Ifdef = 5, D_Ifndef = 6,
  D_Elif = 7, D_Else = 8, D_Endif = 9, D_Asm = 10, D_Line = 11, D_Error = 12, D_Pragma = 13,
  D_NoName = 14, D_Endasm = 15,
};

enum AsmOrigin : std::uint8_t { AO_Directive, AO_Pragma };

struct PreprocessorState {
  std::uint8_t state = 0;
  std::vector<std::uint8_t> saved;  // the states the open groups were opened in
  std::uint8_t asm_saved_state = 0;
  AsmOrigin asm_origin = AO_Directive;
  bool skipped_asm = false;         // an #asm met in a skipped group
  bool condition = false;           // the last #if or #elif
  std::size_t argument_depth = 0;   // nested expansions of macro arguments
  std::vector<std::string> include_names;  // every file #include opened, numbered in order
};

// The cursor just after "#": runs one directive line and leaves the cursor at its end.
void dispatch_directive(Pass1& p);
// Reads the next line with the reader the conditional state selects.
void read_line_for_state(Pass1& p);
// Reads lines until one begins with "#" (a skipped group or an assembler block).
void skip_source_lines(Pass1& p);
// At the end of the input: an open group is F2009, an open assembler block F2001.
void finish_input(Pass1& p);
void reset_preprocessor(Pass1& p);

void push_conditional(Pass1& p, std::uint8_t state);
void pop_conditional(Pass1& p);

// Shared by the directive routines.
void skip_line_blanks(Pass1& p);
// The rest of the directive line; W2004 naming the directive when it holds more than
// blanks and comments.
void expect_line_end(Pass1& p, const char* directive_name);
// Skips to the line end (the rest of the directive line).
void skip_to_line_end(Pass1& p);
// Reads an identifier at the cursor; empty when none stands there.
std::string read_identifier(Pass1& p);
std::string truncated_name(Pass1& p, std::string name);

// The directives of their own modules.
void define_directive(Pass1& p);
void undef_directive(Pass1& p);
void line_directive(Pass1& p);
void error_directive(Pass1& p);
void pragma_directive(Pass1& p);
void start_asm_block(Pass1& p, AsmOrigin origin);
void end_asm_block(Pass1& p, const char* directive_name);
// A line of an assembler block: to the intermediate file, or (without its line end, which
// the caller writes) to the preprocessed output.
void asm_text_line(Pass1& p, std::string_view line);
// Inside a block the Asm pragma opened: a "#pragma Endasm" line ends it.
bool pragma_ends_asm_block(Pass1& p);

}  // namespace yelta
