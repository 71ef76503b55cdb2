/* The expression grammar: one grammar for the eight modes, chosen by the start token
   that the lexer hands over first. The assembler part takes at most one two-operand
   operator; the C part has the C operators, casts, subscripts and members. */
%define api.pure full
%define api.prefix {exp}
%define api.token.prefix {TOK_}
%define api.value.type {lumevo::ExpSemantic}
%define parse.error simple

%code requires {
#include "ExpState.h"
}

%code {
#include "ExpAsm.h"
#include "ExpC.h"

/* More than 500 entries on the parse stack is an overflow; the stack never grows. */
#define YYINITDEPTH 500
#define YYMAXDEPTH 500

int explex(lumevo::ExpSemantic* value);
static void experror(const char*) {}

using namespace lumevo;
#define NEED(ok) do { if (!(ok)) YYABORT; } while (0)
}

%token MODE_ASM_ADDRESS MODE_C_ADDRESS MODE_ASM_NUMBER MODE_C_NUMBER
%token MODE_ASM_LIST MODE_C_LIST MODE_ASM_WATCH MODE_C_WATCH
%token NUMBER FLOAT IDENT TYPENAME BADTOKEN
%token REG_BYTE REG_WORD REG_FP REG_BP REG_EA REG_OTHER
%token KW_CHAR KW_INT KW_LONG KW_FLOAT KW_DOUBLE KW_STRUCT KW_UNION KW_VOID KW_SHORT KW_ENUM
%token OROR ANDAND EQ NE LE GE SHL SHR ARROW SCOPE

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
%precedence '[' '.' ARROW

%%

input
  : MODE_ASM_ADDRESS asm_address  { NEED(asmResult($2)); }
  | MODE_ASM_NUMBER asm_address   { NEED(asmResult($2)); }
  | MODE_ASM_LIST asm_list
  | MODE_ASM_WATCH asm_watch      { NEED(fillAsmWatch($2)); }
  | MODE_C_ADDRESS addr_expr      { NEED(finishCAddress($2.index)); }
  | MODE_C_NUMBER expr            { NEED(finishCNumber($2.index)); }
  | MODE_C_LIST c_list
  | MODE_C_WATCH expr             { NEED(finishCWatch($2.index)); }
  ;

/* Assembler syntax. */
asm_address : asm_term | asm_sum ;

asm_term
  : NUMBER              { $$ = asmNumberValue($1.value); }
  | asm_symbol
  | asm_unit_symbol
  | asm_segment_symbol
  ;

asm_left
  : NUMBER              { $$ = asmNumberValue($1.value); }
  | asm_symbol
  | asm_unit_symbol
  ;

asm_sum
  : asm_left '+' NUMBER { $$ = asmSum($1, '+', $3.value); }
  | asm_left '-' NUMBER { $$ = asmSum($1, '-', $3.value); }
  | asm_left '&' NUMBER { $$ = asmSum($1, '&', $3.value); }
  | asm_left '.' NUMBER { $$ = asmSum($1, '.', $3.value); }
  | asm_pair_part ':' asm_pair_part { $$ = asmPair($1, $3); }
  ;

asm_pair_part
  : NUMBER              { $$ = asmNumberValue($1.value); }
  | asm_symbol
  ;

asm_symbol : IDENT                          { NEED(asmSymbol($1, $$)); } ;
asm_unit_symbol : IDENT SCOPE IDENT         { NEED(asmUnitSymbol($1, $3, $$)); } ;
asm_segment_symbol : '@' IDENT              { NEED(asmSegmentSymbol($2, $$)); } ;

asm_list
  : asm_term            { NEED(asmListAppend($1)); }
  | asm_list asm_term   { NEED(asmListAppend($2)); }
  ;

asm_watch : asm_term | asm_sum | asm_location ;

asm_location
  : register                          { NEED(asmLocation(ASM_REGISTER, $1.reg, 0, $$)); }
  | '[' REG_WORD ']'                  { NEED(asmLocation(ASM_ERN_INDIRECT, $2.reg, 0, $$)); }
  | NUMBER '[' REG_WORD ']'           { NEED(asmDisplaced(ASM_ERN_INDIRECT, $3.reg, $1.value, false, $$)); }
  | '-' NUMBER '[' REG_WORD ']'       { NEED(asmDisplaced(ASM_ERN_INDIRECT, $4.reg, $2.value, true, $$)); }
  | REG_BYTE '.' NUMBER               { NEED(asmRegisterBit($1.reg, $3.value, $$)); }
  | NUMBER '[' REG_FP ']'             { NEED(asmDisplaced(ASM_FP_INDIRECT, $3.reg, $1.value, false, $$)); }
  | '-' NUMBER '[' REG_FP ']'         { NEED(asmDisplaced(ASM_FP_INDIRECT, $4.reg, $2.value, true, $$)); }
  | NUMBER '[' REG_BP ']'             { NEED(asmDisplaced(ASM_BP_INDIRECT, $3.reg, $1.value, false, $$)); }
  | '-' NUMBER '[' REG_BP ']'         { NEED(asmDisplaced(ASM_BP_INDIRECT, $4.reg, $2.value, true, $$)); }
  | '[' REG_EA ']'                    { NEED(asmLocation(ASM_EA_INDIRECT, $2.reg, 0, $$)); }
  | BADTOKEN                          { expState().error = EXP_ERR_SYNTAX; YYABORT; }
  ;

register : REG_BYTE | REG_WORD | REG_FP | REG_BP | REG_EA | REG_OTHER ;

/* C syntax: the address mode's expressions work on plain numbers and have no casts. */
addr_expr
  : primary
  | '(' addr_expr ')'                 { $$ = $2; }
  | addr_expr '+' addr_expr           { $$.index = addrBinary(C_ADD, $1.index, $3.index); }
  | addr_expr '-' addr_expr           { $$.index = addrBinary(C_SUB, $1.index, $3.index); }
  | addr_expr '*' addr_expr           { $$.index = addrBinary(C_MUL, $1.index, $3.index); }
  | addr_expr '/' addr_expr           { $$.index = addrBinary(C_DIV, $1.index, $3.index); }
  | addr_expr SHL addr_expr           { $$.index = addrBinary(C_SHL, $1.index, $3.index); }
  | addr_expr SHR addr_expr           { $$.index = addrBinary(C_SHR, $1.index, $3.index); }
  | addr_expr '&' addr_expr           { $$.index = addrBinary(C_AND, $1.index, $3.index); }
  | addr_expr '^' addr_expr           { $$.index = addrBinary(C_XOR, $1.index, $3.index); }
  | addr_expr '|' addr_expr           { $$.index = addrBinary(C_OR, $1.index, $3.index); }
  | addr_expr '[' addr_expr ']'       { $$.index = cSubscript($1.index, $3.index); }
  | addr_expr '.' IDENT               { $$.index = cMember($1.index, $3, false); }
  | addr_expr ARROW IDENT             { $$.index = cMember($1.index, $3, true); }
  | '*' addr_expr %prec UNARY         { $$.index = cDereference($2.index); }
  | '+' addr_expr %prec UNARY         { $$.index = addrUnary(C_PLUS, $2.index); }
  | '-' addr_expr %prec UNARY         { $$.index = addrUnary(C_NEG, $2.index); }
  ;

expr
  : primary
  | cast expr %prec UNARY             { $$.index = cCast($1.index, $2.index); }
  | '(' expr ')'                      { $$ = $2; }
  | expr '+' expr                     { $$.index = cBinary(C_ADD, $1.index, $3.index); }
  | expr '-' expr                     { $$.index = cBinary(C_SUB, $1.index, $3.index); }
  | expr '*' expr                     { $$.index = cBinary(C_MUL, $1.index, $3.index); }
  | expr '/' expr                     { $$.index = cBinary(C_DIV, $1.index, $3.index); }
  | expr '%' expr                     { $$.index = cBinary(C_MOD, $1.index, $3.index); }
  | expr SHL expr                     { $$.index = cBinary(C_SHL, $1.index, $3.index); }
  | expr SHR expr                     { $$.index = cBinary(C_SHR, $1.index, $3.index); }
  | expr '<' expr                     { $$.index = cBinary(C_LT, $1.index, $3.index); }
  | expr LE expr                      { $$.index = cBinary(C_LE, $1.index, $3.index); }
  | expr '>' expr                     { $$.index = cBinary(C_GT, $1.index, $3.index); }
  | expr GE expr                      { $$.index = cBinary(C_GE, $1.index, $3.index); }
  | expr EQ expr                      { $$.index = cBinary(C_EQ, $1.index, $3.index); }
  | expr NE expr                      { $$.index = cBinary(C_NE, $1.index, $3.index); }
  | expr '&' expr                     { $$.index = cBinary(C_AND, $1.index, $3.index); }
  | expr '^' expr                     { $$.index = cBinary(C_XOR, $1.index, $3.index); }
  | expr '|' expr                     { $$.index = cBinary(C_OR, $1.index, $3.index); }
  | expr ANDAND expr                  { $$.index = cBinary(C_ANDAND, $1.index, $3.index); }
  | expr OROR expr                    { $$.index = cBinary(C_OROR, $1.index, $3.index); }
  | expr '[' expr ']'                 { $$.index = cSubscript($1.index, $3.index); }
  | expr '.' IDENT                    { $$.index = cMember($1.index, $3, false); }
  | expr ARROW IDENT                  { $$.index = cMember($1.index, $3, true); }
  | '*' expr %prec UNARY              { $$.index = cDereference($2.index); }
  | '~' expr %prec UNARY              { $$.index = cUnary(C_NOT, $2.index); }
  | '+' expr %prec UNARY              { $$.index = cUnary(C_PLUS, $2.index); }
  | '-' expr %prec UNARY              { $$.index = cUnary(C_NEG, $2.index); }
  | '!' expr %prec UNARY              { $$.index = cUnary(C_LNOT, $2.index); }
  | '&' expr %prec UNARY              { $$.index = cAddressOf($2.index); }
  ;

cast
  : '(' type_name stars ')'           { $$.index = castStars($2.index, static_cast<int>($3.value)); }
  | '(' cast ')'                      { $$ = $2; }
  ;

type_name
  : KW_CHAR                           { $$.index = castBasic(C_CHAR); }
  | KW_INT                            { $$.index = castBasic(C_INT); }
  | KW_LONG                           { $$.index = castBasic(C_LONG); }
  | KW_FLOAT                          { $$.index = castBasic(C_FLOAT); }
  | KW_DOUBLE                         { $$.index = castBasic(C_DOUBLE); }
  | KW_LONG KW_DOUBLE                 { $$.index = castBasic(C_LONG_DOUBLE); }
  | KW_SHORT                          { $$.index = castBasic(C_SHORT); }
  | KW_VOID                           { $$.index = castBasic(C_VOID); }
  | KW_STRUCT IDENT                   { $$.index = castTag(C_STRUCT, $2); }
  | KW_UNION IDENT                    { $$.index = castTag(C_UNION, $2); }
  | KW_ENUM IDENT                     { $$.index = castTag(C_ENUM, $2); }
  | TYPENAME                          { $$.index = castTypedef($1.index); }
  ;

stars
  : %empty                            { $$.value = 0; }
  | stars '*'                         { $$.value = $1.value + 1; }
  ;

primary
  : IDENT                             { $$.index = cIdentifier($1); }
  | NUMBER                            { $$.index = cConstant($1.value, false); }
  | FLOAT                             { $$.index = cConstant($1.value, true); }
  | BADTOKEN                          { $$.index = -1; }
  ;

c_list
  : list_expr                         { NEED(appendCList($1.index)); }
  | c_list list_expr                  { NEED(appendCList($2.index)); }
  ;

list_expr
  : primary
  | list_expr '[' list_expr ']'       { $$.index = cSubscript($1.index, $3.index); }
  | list_expr '.' IDENT               { $$.index = cMember($1.index, $3, false); }
  | list_expr ARROW IDENT             { $$.index = cMember($1.index, $3, true); }
  | '*' list_expr %prec UNARY         { $$.index = cDereference($2.index); }
  | '&' list_expr %prec UNARY         { $$.index = cAddressOf($2.index); }
  ;
