/* The debugger's part of a device definition file. Each statement is a "#" head line,
   and a block statement is followed by its lines, which end at the first token that
   cannot start another line of the block. There is no error recovery: the first syntax
   error ends the parse. */
%define api.pure full
%define api.prefix {dcl}
%define api.token.prefix {DCL_}
%define api.value.type {DclValue}
%define parse.error simple
%parse-param {CDclReader& r}
%lex-param {CDclReader& r}

%code requires {
#include "DclReader.h"
}

%code {
#include <cstring>

/* The parser keeps at most 500 states; the stack never grows. */
#define YYINITDEPTH 500
#define YYMAXDEPTH 500

static int dcllex(DclValue* value, CDclReader& r) { return r.Lex(value); }
static void dclerror(CDclReader& r, const char* text) {
  if (std::strcmp(text, "memory exhausted") != 0) r.SyntaxError();
}

#define NEED(ok) do { if (!(ok)) YYABORT; } while (0)
}

%token EOL STRING NAME NUMBER ATTRIBUTE BADCHAR
%token CORE REVISION TARGET VERSION ROM CODE SWI_VECTOR RAM DATA SFR INTERNALRAM NVRAM
%token ROMWINDOW EXTEND DEFCODE DEFDATA DEFBIT ACCESS INSTRUCTION COPROCESSOR INTERRUPT

%%

file
  : item
  | file item
  ;

item
  : EOL
  | '#' CORE STRING EOL             { NEED(r.Core($3.text)); }
  | '#' REVISION STRING EOL         { NEED(r.Revision($3.text)); }
  | '#' TARGET STRING EOL           { NEED(r.Target($3.text)); }
  | '#' VERSION STRING EOL          { NEED(r.Version($3.text)); }
  | rom_head rom_lines
  | ram_head ram_lines
  | extend_head extend_lines
  | '#' DEFCODE EOL defcode_lines
  | '#' DEFDATA EOL defdata_lines
  | '#' DEFBIT EOL defbit_lines
  | '#' ACCESS EOL access_lines
  | '#' INSTRUCTION EOL name_lines
  | coprocessor_head coprocessor_lines
  | '#' INTERRUPT EOL interrupt_lines
  ;

rom_head : '#' ROM expr ',' expr EOL { NEED(r.Rom($3.text, $5.text)); } ;
rom_lines
  : %empty
  | rom_lines CODE expr ',' expr EOL        { NEED(r.Evaluate($3.text, $5.text)); }
  | rom_lines SWI_VECTOR expr ',' expr EOL  { NEED(r.SwiVector($3.text, $5.text)); }
  | rom_lines NVRAM expr ',' expr EOL       { NEED(r.Evaluate($3.text, $5.text)); }
  ;

ram_head : '#' RAM expr ',' expr EOL { NEED(r.Ram($3.text, $5.text)); } ;
ram_lines
  : ram_line
  | ram_lines ram_line
  ;
ram_line
  : ROMWINDOW expr ',' expr ',' expr EOL { NEED(r.RomWindow($2.text, $4.text, $6.text)); }
  | DATA expr ',' expr EOL               { NEED(r.Evaluate($2.text, $4.text)); }
  | SFR expr ',' expr EOL                { NEED(r.SfrArea($2.text, $4.text)); }
  | NVRAM expr ',' expr EOL              { NEED(r.Nvram($2.text, $4.text)); }
  | INTERNALRAM expr ',' expr EOL        { NEED(r.InternalRam($2.text, $4.text)); }
  ;

extend_head : '#' EXTEND expr ',' expr EOL { NEED(r.Extend($3.text, $5.text)); } ;
extend_lines
  : %empty
  | extend_lines ROM expr ',' expr EOL     { NEED(r.Evaluate($3.text, $5.text)); }
  | extend_lines RAM expr ',' expr EOL     { NEED(r.Evaluate($3.text, $5.text)); }
  | extend_lines NVRAM expr ',' expr EOL   { NEED(r.Nvram($3.text, $5.text)); }
  ;

defcode_lines
  : %empty
  | defcode_lines NAME expr EOL  { NEED(r.DefCode($2.text, $3.text)); }
  ;
defdata_lines
  : %empty
  | defdata_lines NAME expr EOL  { NEED(r.DefData($2.text, $3.text)); }
  ;
defbit_lines
  : %empty
  | defbit_lines NAME expr EOL   { NEED(r.DefBit($2.text, $3.text)); }
  ;

access_lines
  : %empty
  | access_lines expr ':' ATTRIBUTE access_value access_value access_name EOL
                                 { NEED(r.Access($2.text, $4.text, $5.text, $6.text)); }
  ;
access_value
  : NUMBER
  | '-'                          { $$.text = -1; }
  ;
access_name
  : %empty
  | NAME
  ;

name_lines
  : %empty
  | name_lines names EOL         { NEED(r.NameCount($2.first)); }
  ;
names
  : NAME                         { $$.first = 1; }
  | names NAME                   { $$.first = $1.first + 1; }
  ;

coprocessor_head : '#' COPROCESSOR EOL { r.Coprocessor(); } ;
coprocessor_lines
  : %empty
  | coprocessor_lines coprocessor_names EOL  { NEED(r.NameCount($2.first)); }
  ;
coprocessor_names
  : NAME                         { r.CoprocessorName($1.text); $$.first = 1; }
  | coprocessor_names NAME       { r.CoprocessorName($2.text); $$.first = $1.first + 1; }
  ;

interrupt_lines
  : %empty
  | interrupt_lines expr ',' enable_flag ',' expr EOL  { NEED(r.Interrupt($2.text, $4.text, $6.text)); }
  ;
enable_flag
  : NAME
  | '-'                          { $$.text = -1; }
  ;

expr
  : term
  | expr term                    { NEED(r.AppendText($1.text, $2.text)); $$ = $1; }
  ;
term
  : NAME | NUMBER
  | '.' { $$.text = r.NewText("."); } | '~' { $$.text = r.NewText("~"); } | '-' { $$.text = r.NewText("-"); }
  | '+' { $$.text = r.NewText("+"); } | '*' { $$.text = r.NewText("*"); } | '/' { $$.text = r.NewText("/"); }
  | '%' { $$.text = r.NewText("%"); } | '<' { $$.text = r.NewText("<"); } | '>' { $$.text = r.NewText(">"); }
  | '&' { $$.text = r.NewText("&"); } | '^' { $$.text = r.NewText("^"); } | '|' { $$.text = r.NewText("|"); }
  ;

%%
