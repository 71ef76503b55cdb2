/* The constant expression of #if and #elif. Only the tables are taken from here: the
   pass's driver (IfExpr.cpp) walks them with its own state and operand stacks and runs the
   action of each rule by its number, so the rules stand in the order of those numbers:
   2 identifier, 3 number, 4 parentheses, 5-8 the unary operators, 9-26 the binary ones,
   27 the conditional operator. Precedence and associativity are those of C. */
%define api.prefix {ifx}
%define api.token.prefix {TOK_}
%expect 0

%code {
#include <iterator>
#include <vector>

#include "compiler/LalrTables.h"

/* The generated parser function is never called; these satisfy it. */
static int ifxlex(void) { return 0; }
static void ifxerror(const char*) {}
}

%token IDENT NUMBER SHL SHR LE GE EQ NE ANDAND OROR
%token OTHER INVALID

%right '?' ':'
%left OROR
%left ANDAND
%left '|'
%left '^'
%left '&'
%left EQ NE
%left '<' LE '>' GE
%left SHL SHR
%left '+' '-'
%left '*' '/' '%'
%precedence UNARY

%%

expr
  : IDENT
  | NUMBER
  | '(' expr ')'
  | '!' expr %prec UNARY
  | '~' expr %prec UNARY
  | '-' expr %prec UNARY
  | '+' expr %prec UNARY
  | expr '*' expr
  | expr '/' expr
  | expr '%' expr
  | expr '+' expr
  | expr '-' expr
  | expr SHL expr
  | expr SHR expr
  | expr '<' expr
  | expr LE expr
  | expr '>' expr
  | expr GE expr
  | expr EQ expr
  | expr NE expr
  | expr '&' expr
  | expr '^' expr
  | expr '|' expr
  | expr ANDAND expr
  | expr OROR expr
  | expr '?' expr ':' expr
  ;

%%

J5_EXPORT_LALR_TABLES(if_expression_tables)

/* The external token number of each scanner code (0 the end of the line, 1 identifier,
   2 number, 3 "(" ... 26 ":"); any other code is a token no rule accepts. */
int if_expression_token(int code) {
  static const int tokens[] = {0,   TOK_IDENT, TOK_NUMBER, '(', ')', '!', '~', '*', '/', '%', '+', '-', TOK_SHL, TOK_SHR,
                               '<', TOK_LE,    '>',        TOK_GE, TOK_EQ, TOK_NE, '&', '^', '|', TOK_ANDAND, TOK_OROR, '?', ':'};
  if (code >= 0 && code < static_cast<int>(std::size(tokens))) return tokens[code];
  return code == 45 ? TOK_INVALID : TOK_OTHER;
}
