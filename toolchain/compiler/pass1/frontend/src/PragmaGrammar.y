/* The argument forms of a #pragma line. Only the tables are taken from here: the pass's
   driver (PragmaParser.cpp) walks them, keeps the argument tokens it shifts and, once the
   line is accepted, hands them to the pragma's handler. SEP stands between two arguments:
   the driver shifts it for the blank between them, or for the comma under /PF, so that one
   grammar serves both delimiter styles and a missing or extra comma is found where SEP is
   (or is not) expected. A keyword class token carries the pragma's index. */
%define api.prefix {prg}
%define api.token.prefix {TOK_}
%expect 0

%code {
#include <iterator>
#include <vector>

#include "compiler/LalrTables.h"

/* The generated parser function is never called; these satisfy it. */
static int prglex(void) { return 0; }
static void prgerror(const char*) {}
}

%token IDENT NUMBER STRING COLON COMMA MEMATTR OTHER SEP
%token KW_VECTOR KW_ABSOLUTE KW_NUMBER KW_NONE KW_NAMES KW_RANGE KW_SEGMENT KW_DATASEG KW_OPTIM KW_SEGDEF

%%

pragma
  : KW_VECTOR SEP name SEP NUMBER
  | KW_VECTOR SEP name SEP NUMBER SEP NUMBER
  | KW_ABSOLUTE SEP name SEP address
  | KW_NUMBER SEP NUMBER
  | KW_NONE
  | KW_NAMES SEP names
  | KW_RANGE SEP NUMBER SEP NUMBER
  | KW_SEGMENT segment
  | KW_DATASEG segment
  | KW_DATASEG SEP MEMATTR segment
  | KW_OPTIM
  | KW_OPTIM SEP names
  | KW_SEGDEF SEP STRING SEP STRING
  ;

segment
  : %empty
  | SEP STRING
  | SEP address
  ;

address
  : NUMBER
  | NUMBER COLON NUMBER
  ;

names
  : name
  | names SEP name
  ;

name
  : IDENT
  | KW_VECTOR | KW_ABSOLUTE | KW_NUMBER | KW_NONE | KW_NAMES | KW_RANGE
  | KW_SEGMENT | KW_DATASEG | KW_OPTIM | KW_SEGDEF
  ;

%%

J5_EXPORT_LALR_TABLES(pragma_grammar_tables)

/* The external token number of each scanner code, in the order of PragmaTokenCode. */
int pragma_grammar_token(int code) {
  static const int tokens[] = {0,           TOK_IDENT,      TOK_NUMBER,    TOK_STRING,     TOK_COLON,
                               TOK_COMMA,   TOK_MEMATTR,    TOK_OTHER,     TOK_SEP,        TOK_KW_VECTOR,
                               TOK_KW_ABSOLUTE, TOK_KW_NUMBER, TOK_KW_NONE, TOK_KW_NAMES, TOK_KW_RANGE,
                               TOK_KW_SEGMENT, TOK_KW_DATASEG, TOK_KW_OPTIM, TOK_KW_SEGDEF};
  if (code >= 0 && code < static_cast<int>(std::size(tokens))) return tokens[code];
  return TOK_OTHER;
}
