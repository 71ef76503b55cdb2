/* The C grammar of the first pass: C of 1989 with the target's extensions (the memory
   qualifiers, __asm, __EI and __DI, the segment built-ins). Only the tables are taken
   from here: the pass's own driver (Parser.cpp) walks them. It shifts whenever the token
   can be shifted and otherwise reduces by the state's one rule without looking at the
   token, so an error production (a phrase cut short: an operator without its operand, a
   statement keyword without the rest) is reduced exactly when the phrase cannot go on.

   Each rule names its action as ACT(name); CGrammarActions.py turns these into the
   table of actions by rule number and fails the build when a state could reduce by two
   rules. Shift/reduce conflicts are allowed only where a rule says how many it takes
   (%expect n): the error productions and the dangling "else", all resolved by shifting.
   Error productions have the lowest precedence, so an operator that can start their
   missing operand is shifted.

   Rule groups, by the module that owns their actions:
     translation unit, external declarations         decl_ (Declarations)
     function definitions, parameter lists, blocks,
       __asm, __EI and __DI                           fn_   (Functions, ParameterLists)
     declarations, declarators, type names            decl_ (Declarations, Declarators)
     structures, unions, enumerations                 su_, enum_ (Structures)
     initializers                                     init_ (InitializerActions)
     statements                                       stmt_ (StatementActions)
     expressions, the segment built-ins               expr_ (ExpressionActions)
     error productions                                the error_production actions */
%define api.prefix {cg}
%define api.token.prefix {TOK_}
%token-table

%code {
#include <iterator>
#include <vector>

#include "compiler/LalrTables.h"

/* The actions are run by the pass's driver; in the generated parser they are empty. */
#define ACT(name)
/* The generated parser function is never called; these satisfy it. */
static int cglex(void) { return 0; }
static void cgerror(const char*) {}
}

/* The lexer's token codes. */
%token SEMI 1 STORAGE 2 TYPESPEC 3 TYPEQUAL 4 LBRACE 5 RBRACE 6 STRUCT 7 UNION 8 ENUM 9
%token ELLIPSIS 10 CASE 11 DEFAULT 12 IF 13 ELSE 14 SWITCH 15 WHILE 16 DO 17 FOR 18
%token GOTO 19 CONTINUE 20 BREAK 21 RETURN 22 IDENT 23 CONSTANT 24 STRING 26 STAR 27
%token LPAREN 28 LBRACKET 29 RBRACKET 30 DOT 31 ARROW 32 SIZEOF 33 INC 34 DEC 35 NOT 36
%token TILDE 37 RPAREN 38 SLASH 39 PERCENT 40 PLUS 41 MINUS 42 SHL 43 SHR 44 LT 45 GT 46
%token LE 47 GE 48 EQ 49 NE 50 AMP 51 CARET 52 BAR 53 ANDAND 54 OROR 55 COLON 56
%token QUESTION 57 ASSIGN 58 COMPOUND 59 COMMA 60 MEMATTR 65 ASM 66 INTERRUPT 67
%token SEGSIZE 68 SEGBASE_N 69 SEGBASE_F 70

%precedence ERRLOW
%precedence THEN
%precedence ELSE
%left OROR
%left ANDAND
%left BAR
%left CARET
%left AMP
%left EQ NE
%left LT GT LE GE
%left SHL SHR
%left PLUS MINUS
%left STAR SLASH PERCENT

%%

/* ---- Translation unit and external declarations ---- */

translation_unit
  : external_declaration
  | translation_unit external_declaration
  ;

external_declaration
  : function_definition                                   { ACT(decl_external_end) }
  | declaration                                           { ACT(decl_external_end) }
  | nospec_declaration                                    { ACT(decl_external_end) }
  | SEMI                                                  { ACT(decl_external_end) }
  | file_asm                                              { ACT(decl_external_end) }
  ;

/* `__asm ( "text" ... )` outside functions; a ';' after it is a declaration of its own. */
file_asm
  : ASM LPAREN asm_strings RPAREN                         { ACT(fn_file_asm) }
  ;

asm_strings
  : STRING                                                { ACT(fn_asm_string) }
  | asm_strings STRING                                    { ACT(fn_asm_string) }
  ;

/* ---- Function definitions ----
   The definition starts in the driver, before the token after the declarator is shifted
   (the state whose accessing symbol is `declarator` and which can shift "{"). */

function_definition
  : decl_head declarator function_body
  | decl_head declarator old_style_declarations function_body
  | declarator function_body
  | declarator old_style_declarations function_body
  ;

old_style_declarations
  : declaration
  | old_style_declarations declaration
  ;

function_body
  : compound_statement
  ;

/* ---- Declarations ---- */

declaration
  : declaration_specifiers SEMI                           { ACT(decl_specifiers_alone) }
  | decl_head init_declarator_list SEMI                   { ACT(decl_end) }
  ;

/* The specifiers are complete: their pair goes on the specifier stack. */
decl_head
  : declaration_specifiers                                { ACT(decl_specifiers_end) }
  ;

declaration_specifiers
  : declaration_specifier
  | declaration_specifiers declaration_specifier
  ;

declaration_specifier
  : STORAGE                                               { ACT(decl_storage_class) }
  | type_specifier
  | TYPEQUAL                                              { ACT(decl_type_qualifier) }
  | MEMATTR                                               { ACT(decl_memory_qualifier) }
  ;

type_specifier
  : TYPESPEC                                              { ACT(decl_type_specifier) }
  | struct_or_union_specifier
  | enum_specifier
  ;

/* A declarator at file level with no specifiers before it: the declaration is an int. */
nospec_declaration
  : nospec_declarator_list SEMI                           { ACT(decl_end) }
  ;

nospec_declarator_list
  : nospec_declarator
  | nospec_declarator_list COMMA further_init_declarator
  ;

nospec_declarator
  : declarator                                            { ACT(decl_nospec_declarator) }
  | nospec_assign initializer                             { ACT(decl_initializer_end) }
  ;

nospec_assign
  : declarator ASSIGN                                     { ACT(decl_nospec_initialized) }
  ;

init_declarator_list
  : init_declarator
  | init_declarator_list COMMA further_init_declarator
  ;

/* A declarator after a comma may begin with memory qualifiers of its own. */
further_init_declarator
  : init_declarator
  | memory_list init_declarator
  ;

memory_list
  : MEMATTR                                               { ACT(decl_memory_qualifier) }
  | memory_list MEMATTR                                   { ACT(decl_memory_qualifier) }
  ;

init_declarator
  : declarator                                            { ACT(decl_declarator) }
  | init_assign initializer                               { ACT(decl_initializer_end) }
  ;

init_assign
  : declarator ASSIGN                                     { ACT(decl_initialized) }
  ;

/* ---- Declarators ----
   The descriptor is built from the identifier outwards: the derivations of the direct
   declarator first, then the run of pointers before it. */

declarator
  : direct_declarator
  | pointer direct_declarator                             { ACT(decl_pointer_run) }
  ;

direct_declarator
  : IDENT                                                 { ACT(decl_identifier) }
  | LPAREN declarator RPAREN
  | direct_declarator LBRACKET RBRACKET                   { ACT(decl_array_unsized) }
  | direct_declarator LBRACKET constant_expression RBRACKET  { ACT(decl_array) }
  | direct_declarator function_open RPAREN                { ACT(fn_empty_parameter_list) }
  | direct_declarator function_open parameter_type_list RPAREN  { ACT(fn_prototype_list) }
  | direct_declarator function_open identifier_list RPAREN      { ACT(fn_identifier_list) }
  ;

/* The "(" of a function declarator: the declarator being built is put aside. */
function_open
  : LPAREN                                                { ACT(fn_open_parameter_list) }
  ;

pointer
  : pointer_item                                          { ACT(decl_pointer_run_start) }
  | pointer pointer_item
  ;

pointer_item
  : pointer_star                                          { ACT(decl_pointer) }
  | pointer_star pointer_qualifiers                       { ACT(decl_pointer) }
  ;

pointer_star
  : STAR                                                  { ACT(decl_pointer_start) }
  ;

pointer_qualifiers
  : pointer_qualifier
  | pointer_qualifiers pointer_qualifier
  ;

pointer_qualifier
  : TYPEQUAL                                              { ACT(decl_pointer_type_qualifier) }
  | MEMATTR                                               { ACT(decl_pointer_memory_qualifier) }
  ;

abstract_declarator
  : pointer                                               { ACT(decl_pointer_run) }
  | direct_abstract_declarator
  | pointer direct_abstract_declarator                    { ACT(decl_pointer_run) }
  ;

direct_abstract_declarator
  : LPAREN abstract_declarator RPAREN
  | LBRACKET RBRACKET                                     { ACT(decl_abstract_array_unsized) }
  | LBRACKET constant_expression RBRACKET                 { ACT(decl_abstract_array) }
  | direct_abstract_declarator LBRACKET RBRACKET          { ACT(decl_abstract_array_unsized) }
  | direct_abstract_declarator LBRACKET constant_expression RBRACKET  { ACT(decl_abstract_array) }
  | function_open RPAREN                                  { ACT(fn_empty_parameter_list) }
  | function_open parameter_type_list RPAREN              { ACT(fn_prototype_list) }
  | direct_abstract_declarator function_open RPAREN       { ACT(fn_empty_parameter_list) }
  | direct_abstract_declarator function_open parameter_type_list RPAREN  { ACT(fn_prototype_list) }
  ;

/* ---- Parameter lists ---- */

parameter_type_list
  : parameter_list
  | parameter_list COMMA ELLIPSIS                         { ACT(fn_variadic) }
  ;

parameter_list
  : parameter_declaration                                 { ACT(fn_first_parameter) }
  | parameter_list COMMA parameter_declaration            { ACT(fn_next_parameter) }
  ;

parameter_declaration
  : parameter_head                                        { ACT(fn_parameter) }
  | parameter_head declarator                             { ACT(fn_parameter) }
  | parameter_head abstract_declarator                    { ACT(fn_parameter) }
  ;

parameter_head
  : declaration_specifiers                                { ACT(decl_specifiers_end) }
  ;

identifier_list
  : IDENT                                                 { ACT(fn_first_identifier) }
  | identifier_list COMMA IDENT                           { ACT(fn_next_identifier) }
  ;

/* ---- Type names (casts, sizeof) ---- */

type_name
  : type_name_head                                        { ACT(decl_type_name) }
  | type_name_head abstract_declarator                    { ACT(decl_type_name) }
  ;

/* The declarator being built (a type name can stand in its array bound) is put aside. */
type_name_head
  : specifier_qualifier_list                              { ACT(decl_type_name_head) }
  ;

specifier_qualifier_list
  : specifier_qualifier
  | specifier_qualifier_list specifier_qualifier
  ;

specifier_qualifier
  : type_specifier
  | TYPEQUAL                                              { ACT(decl_type_qualifier) }
  | MEMATTR                                               { ACT(decl_memory_qualifier) }
  ;

/* ---- Structures, unions and enumerations ---- */

struct_or_union_specifier
  : struct_tag member_body                                { ACT(su_complete_named) }
  | struct_keyword member_body                            { ACT(su_complete_anonymous) }
  | struct_tag                                            { ACT(su_reference) }
  ;

struct_keyword
  : STRUCT                                                { ACT(su_open) }
  | UNION                                                 { ACT(su_open) }
  ;

struct_tag
  : struct_keyword IDENT                                  { ACT(su_tag) }
  ;

member_body
  : LBRACE member_declarations RBRACE
  ;

member_declarations
  : member_declaration
  | member_declarations member_declaration
  ;

member_declaration
  : member_head member_declarator_list SEMI               { ACT(su_member_declaration_end) }
  ;

member_head
  : specifier_qualifier_list                              { ACT(decl_specifiers_end) }
  ;

member_declarator_list
  : member_declarator
  | member_declarator_list COMMA further_member_declarator
  ;

further_member_declarator
  : member_declarator
  | memory_list member_declarator
  ;

member_declarator
  : declarator                                            { ACT(su_member) }
  | declarator COLON constant_expression                  { ACT(su_bit_field) }
  | COLON constant_expression                             { ACT(su_unnamed_bit_field) }
  ;

enum_specifier
  : enum_tag enum_body                                    { ACT(enum_complete_named) }
  | enum_keyword enum_body                                { ACT(enum_complete_anonymous) }
  | enum_tag                                              { ACT(enum_reference) }
  ;

enum_keyword
  : ENUM                                                  { ACT(enum_open) }
  ;

enum_tag
  : enum_keyword IDENT
  ;

enum_body
  : LBRACE enumerator_list RBRACE
  ;

enumerator_list
  : enumerator
  | enumerator_list COMMA enumerator
  ;

enumerator
  : IDENT                                                 { ACT(enum_constant) }
  | IDENT ASSIGN constant_expression                      { ACT(enum_constant_valued) }
  ;

/* ---- Initializers ---- */

initializer
  : assignment_expression                                 { ACT(init_expression) }
  | initializer_open initializer_list RBRACE              { ACT(init_list_close) }
  | initializer_open initializer_list COMMA RBRACE        { ACT(init_list_close) }
  ;

initializer_open
  : LBRACE                                                { ACT(init_list_open) }
  ;

initializer_list
  : initializer                                           { ACT(init_first_element) }
  | initializer_list COMMA initializer                    { ACT(init_next_element) }
  ;

/* ---- Statements ---- */

compound_statement
  : block_open RBRACE                                     { ACT(fn_block_close) }
  | block_open block_items RBRACE                         { ACT(fn_block_close) }
  ;

block_open
  : LBRACE                                                { ACT(fn_block_open) }
  ;

block_items
  : declaration_list
  | statement_list
  | declaration_list statement_list
  ;

declaration_list
  : declaration
  | declaration_list declaration
  ;

statement_list
  : statement
  | statement_list statement
  ;

statement
  : labeled_statement
  | compound_statement                                    { ACT(stmt_compound) }
  | expression_statement
  | selection_statement
  | iteration_statement
  | jump_statement
  | asm_statement
  ;

labeled_statement
  : label_head statement                                  { ACT(stmt_labeled) }
  | case_head statement                                   { ACT(stmt_case) }
  | default_head statement                                { ACT(stmt_default) }
  ;

label_head
  : IDENT COLON                                           { ACT(stmt_label) }
  ;

case_head
  : CASE constant_expression COLON                        { ACT(stmt_case_label) }
  | CASE constant_expression %prec ERRLOW                 { ACT(statement_error_production_action) }
  ;

default_head
  : DEFAULT COLON                                         { ACT(stmt_default_label) }
  ;

expression_statement
  : SEMI                                                  { ACT(stmt_empty) }
  | expression SEMI                                       { ACT(stmt_expression) }
  | expression %prec ERRLOW                     { ACT(statement_error_production_action) }
  ;

selection_statement
  : if_head statement %prec THEN                      { ACT(stmt_if) }
  | else_head statement                                   { ACT(stmt_if_else) }
  | switch_head statement                                 { ACT(stmt_switch) }
  ;

if_head
  : IF LPAREN expression RPAREN                           { ACT(stmt_if_condition) }
  | IF LPAREN expression %prec ERRLOW                     { ACT(statement_head_error_action) }
  | IF %prec ERRLOW                             { ACT(statement_head_error_action) }
  ;

else_head
  : if_head statement ELSE                                { ACT(stmt_else) }
  ;

switch_head
  : SWITCH LPAREN expression RPAREN                       { ACT(stmt_switch_expression) }
  | SWITCH LPAREN expression %prec ERRLOW                 { ACT(statement_head_error_action) }
  ;

iteration_statement
  : while_head statement                                  { ACT(stmt_while) }
  | do_while_head LPAREN expression RPAREN SEMI           { ACT(stmt_do_while) }
  | do_while_head LPAREN expression %prec ERRLOW          { ACT(statement_head_error_action) }
  | for_head statement                                    { ACT(stmt_for) }
  ;

while_head
  : while_keyword LPAREN expression RPAREN                { ACT(stmt_while_condition) }
  | while_keyword LPAREN expression %prec ERRLOW          { ACT(statement_head_error_action) }
  | while_keyword %prec ERRLOW                  { ACT(statement_head_error_action) }
  ;

while_keyword
  : WHILE                                                 { ACT(stmt_while_keyword) }
  ;

do_while_head
  : do_head statement WHILE                               { ACT(stmt_do_while_keyword) }
  ;

do_head
  : DO                                                    { ACT(stmt_do) }
  ;

for_head
  : FOR LPAREN for_initial for_test for_step              { ACT(stmt_for_head) }
  ;

for_initial
  : SEMI                                                  { ACT(stmt_for_no_initial) }
  | expression SEMI                                       { ACT(stmt_for_initial) }
  ;

for_test
  : SEMI                                                  { ACT(stmt_for_no_test) }
  | expression SEMI                                       { ACT(stmt_for_test) }
  ;

for_step
  : RPAREN                                                { ACT(stmt_for_no_step) }
  | expression RPAREN                                     { ACT(stmt_for_step) }
  | expression %prec ERRLOW                               { ACT(statement_head_error_action) }
  ;

jump_statement
  : GOTO IDENT SEMI                                       { ACT(stmt_goto) }
  | CONTINUE SEMI                                         { ACT(stmt_continue) }
  | BREAK SEMI                                            { ACT(stmt_break) }
  | RETURN SEMI                                           { ACT(stmt_return) }
  | RETURN expression SEMI                                { ACT(stmt_return_value) }
  | RETURN expression %prec ERRLOW              { ACT(statement_error_production_action) }
  ;

asm_statement
  : ASM LPAREN asm_strings RPAREN SEMI                    { ACT(fn_asm_statement) }
  ;

/* ---- Expressions ---- */

expression
  : assignment_expression
  | comma_head assignment_expression                      { ACT(expr_comma) }
  | comma_head %prec ERRLOW                               { ACT(error_production_action) }
  ;

/* The left operand of "," is finished before the right is read: its increments happen. */
comma_head
  : expression COMMA                                      { ACT(expr_comma_left) }
  ;

assignment_expression
  : conditional_expression
  | unary_expression ASSIGN assignment_expression         { ACT(expr_assign) }
  | unary_expression COMPOUND assignment_expression       { ACT(expr_compound_assign) }
  | unary_expression ASSIGN %prec ERRLOW                  { ACT(error_production_action) }
  | unary_expression COMPOUND %prec ERRLOW                { ACT(error_production_action) }
  ;

constant_expression
  : conditional_expression
  ;

conditional_expression
  : binary_expression
  | conditional_colon conditional_expression             { ACT(expr_conditional) }
  | conditional_question %prec ERRLOW                     { ACT(conditional_error_action) }
  | conditional_question expression %prec ERRLOW          { ACT(conditional_error_action) }
  | conditional_colon %prec ERRLOW                        { ACT(conditional_error_action) }
  ;

/* The branches of "?:" become blocks: the condition's jump is made after "?", the jump
   to the join after ":". */
conditional_question
  : binary_expression QUESTION                            { ACT(expr_conditional_condition) }
  ;

conditional_colon
  : conditional_question expression COLON                 { ACT(expr_conditional_true) }
  ;

/* The binary operators share one left side; their precedence decides the tables. */
binary_expression
  : cast_expression
  | binary_expression STAR binary_expression              { ACT(expr_multiply) }
  | binary_expression SLASH binary_expression             { ACT(expr_divide) }
  | binary_expression PERCENT binary_expression           { ACT(expr_remainder) }
  | binary_expression PLUS binary_expression              { ACT(expr_add) }
  | binary_expression MINUS binary_expression             { ACT(expr_subtract) }
  | binary_expression SHL binary_expression               { ACT(expr_shift_left) }
  | binary_expression SHR binary_expression               { ACT(expr_shift_right) }
  | binary_expression LT binary_expression                { ACT(expr_less) }
  | binary_expression GT binary_expression                { ACT(expr_greater) }
  | binary_expression LE binary_expression                { ACT(expr_less_equal) }
  | binary_expression GE binary_expression                { ACT(expr_greater_equal) }
  | binary_expression EQ binary_expression                { ACT(expr_equal) }
  | binary_expression NE binary_expression                { ACT(expr_not_equal) }
  | binary_expression AMP binary_expression               { ACT(expr_bit_and) }
  | binary_expression CARET binary_expression             { ACT(expr_bit_xor) }
  | binary_expression BAR binary_expression               { ACT(expr_bit_or) }
  | logical_and_head binary_expression %prec ANDAND       { ACT(expr_logical_and) }
  | logical_or_head binary_expression %prec OROR          { ACT(expr_logical_or) }
  | binary_expression STAR %prec ERRLOW                   { ACT(error_production_action) }
  | binary_expression SLASH %prec ERRLOW                  { ACT(error_production_action) }
  | binary_expression PERCENT %prec ERRLOW                { ACT(error_production_action) }
  | binary_expression PLUS %prec ERRLOW                   { ACT(error_production_action) }
  | binary_expression MINUS %prec ERRLOW                  { ACT(error_production_action) }
  | binary_expression SHL %prec ERRLOW                    { ACT(error_production_action) }
  | binary_expression SHR %prec ERRLOW                    { ACT(error_production_action) }
  | binary_expression LT %prec ERRLOW                     { ACT(error_production_action) }
  | binary_expression GT %prec ERRLOW                     { ACT(error_production_action) }
  | binary_expression LE %prec ERRLOW                     { ACT(error_production_action) }
  | binary_expression GE %prec ERRLOW                     { ACT(error_production_action) }
  | binary_expression EQ %prec ERRLOW                     { ACT(error_production_action) }
  | binary_expression NE %prec ERRLOW                     { ACT(error_production_action) }
  | binary_expression AMP %prec ERRLOW                    { ACT(error_production_action) }
  | binary_expression CARET %prec ERRLOW                  { ACT(error_production_action) }
  | binary_expression BAR %prec ERRLOW                    { ACT(error_production_action) }
  | logical_and_head %prec ERRLOW                         { ACT(error_production_action) }
  | logical_or_head %prec ERRLOW                          { ACT(error_production_action) }
  ;

/* The right operand of "&&" and "||" is evaluated only when the left does not decide: what
   it stores is kept apart from the code before it. */
logical_and_head
  : binary_expression ANDAND                              { ACT(start_logical_right_operand) }
  ;

logical_or_head
  : binary_expression OROR                                { ACT(start_logical_right_operand) }
  ;

cast_expression
  : unary_expression
  | LPAREN type_name RPAREN cast_expression               { ACT(expr_cast) }
  | LPAREN type_name RPAREN %prec ERRLOW                  { ACT(error_production_action) }
  | LPAREN type_name %prec ERRLOW                         { ACT(error_production_action) }
  ;

unary_expression
  : postfix_expression
  | INC unary_expression                                  { ACT(expr_pre_increment) }
  | DEC unary_expression                                  { ACT(expr_pre_decrement) }
  | AMP cast_expression                                   { ACT(expr_address) }
  | STAR cast_expression                                  { ACT(expr_indirection) }
  | PLUS cast_expression                                  { ACT(expr_unary_plus) }
  | MINUS cast_expression                                 { ACT(expr_negate) }
  | TILDE cast_expression                                 { ACT(expr_complement) }
  | NOT cast_expression                                   { ACT(expr_logical_not) }
  | sizeof_keyword unary_expression                       { ACT(expr_sizeof_expression) }
  | sizeof_keyword LPAREN type_name RPAREN                { ACT(expr_sizeof_type) }
  | sizeof_keyword LPAREN type_name %prec ERRLOW          { ACT(error_production_action) }
  | INC %prec ERRLOW                                      { ACT(prefix_error_production_action) }
  | DEC %prec ERRLOW                                      { ACT(prefix_error_production_action) }
  | AMP %prec ERRLOW                                      { ACT(prefix_error_production_action) }
  | STAR %prec ERRLOW                                     { ACT(prefix_error_production_action) }
  | PLUS %prec ERRLOW                                     { ACT(prefix_error_production_action) }
  | MINUS %prec ERRLOW                                    { ACT(prefix_error_production_action) }
  | TILDE %prec ERRLOW                                    { ACT(prefix_error_production_action) }
  | NOT %prec ERRLOW                                      { ACT(prefix_error_production_action) }
  | sizeof_keyword %prec ERRLOW                           { ACT(prefix_error_production_action) }
  ;

/* The operand of sizeof is not evaluated: no code, no stores. */
sizeof_keyword
  : SIZEOF                                                { ACT(expr_sizeof_open) }
  ;

postfix_expression
  : primary_expression
  | postfix_expression LBRACKET expression RBRACKET       { ACT(expr_subscript) }
  | call_head RPAREN                                      { ACT(expr_call) }
  | call_head argument_list RPAREN                        { ACT(expr_call) }
  | postfix_expression DOT IDENT                          { ACT(expr_member) }
  | postfix_expression ARROW IDENT                        { ACT(expr_pointer_member) }
  | postfix_expression INC                                { ACT(expr_post_increment) }
  | postfix_expression DEC                                { ACT(expr_post_decrement) }
  | postfix_expression LBRACKET expression %prec ERRLOW   { ACT(error_production_action) }
  | postfix_expression LBRACKET %prec ERRLOW              { ACT(error_production_action) }
  | postfix_expression DOT %prec ERRLOW                   { ACT(error_production_action) }
  | postfix_expression ARROW %prec ERRLOW                 { ACT(error_production_action) }
  | call_head %prec ERRLOW                                { ACT(error_production_action) }
  | call_head argument_list %prec ERRLOW                  { ACT(unclosed_call_error_action) }
  ;

call_head
  : postfix_expression LPAREN                             { ACT(expr_call_open) }
  ;

argument_list
  : assignment_expression                                 { ACT(expr_first_argument) }
  | argument_list COMMA assignment_expression             { ACT(expr_next_argument) }
  | argument_list COMMA %prec ERRLOW                      { ACT(argument_list_error_action) }
  ;

primary_expression
  : IDENT                                                 { ACT(expr_identifier) }
  | CONSTANT                                              { ACT(expr_constant) }
  | string_literals                                       { ACT(expr_string) }
  | LPAREN expression RPAREN                              { ACT(expr_parenthesized) }
  | LPAREN expression %prec ERRLOW                        { ACT(error_production_action) }
  | SEGSIZE LPAREN STRING RPAREN                          { ACT(expr_segsize) }
  | SEGBASE_N LPAREN STRING RPAREN                        { ACT(expr_segbase_near) }
  | SEGBASE_F LPAREN STRING RPAREN                        { ACT(expr_segbase_far) }
  | interrupt_control LPAREN RPAREN                       { ACT(fn_interrupt_call) }
  ;

interrupt_control
  : INTERRUPT                                             { ACT(fn_interrupt_name) }
  ;

string_literals
  : STRING                                                { ACT(expr_first_string) }
  | string_literals STRING                                { ACT(expr_next_string) }
  ;

%%

J5_EXPORT_LALR_TABLES(c_grammar_tables)
