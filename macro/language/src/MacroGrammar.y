/* The command language, one script line at a time. A command keyword's action sits right
   after the keyword, so it runs (a default reduction) before the next token is read: the
   lexer context it sets is in force for the word that follows the keyword. Other actions
   that change the context (a file name read, XP, XP2, TIMER ON) sit right after their
   token for the same reason. There is no error recovery: the first token that no rule
   accepts fails the line. Repeated lists are left-recursive, so a long list never deepens
   the stack of 500 states. Bison reports any conflict as an error: the grammar has none. */
%define api.pure full
%define api.prefix {macro}
%define api.token.prefix {MK_}
%define api.value.type {MacroToken}
%define parse.error simple
%parse-param {MacroParseState& s}
%lex-param {MacroParseState& s}

%code requires {
#include "MacroLex.h"
}

%code {
#include <cstring>

#include "MacroKeywords.h"
#include "MacroParse.h"

#define YYINITDEPTH 500
#define YYMAXDEPTH 500

static int macrolex(MacroToken* value, MacroParseState& s) { return MacroLex(s, *value); }
static void macroerror(MacroParseState& s, const char* text) {
  MacroParseError(s, std::strcmp(text, "memory exhausted") == 0 ? "yacc stack overflow" : "syntax error");
}

#define NEED(ok) do { if (!(ok)) YYABORT; } while (0)
#define FLAG(f) contextBit(f)

/* Options by command: the option's value and the kind it appends. */
constexpr MacroOptionKind kOptNS{530, 700}, kOptN{531, 701}, kOptB{532, 702}, kOptNC{534, 703},
    kOptNL{535, 704}, kOptR{533, 705}, kOptNV{536, 706}, kOptD{525, 707}, kOptS{537, 708},
    kOptNT{538, 709}, kOptSZ{539, 710}, kOptTO{540, 711}, kOptAP{541, 712};
}

%token WORD OPTION STRING NAME REST DATE_ITEM TIME_ITEM LEXERROR REGISTER
%token PJLOD PJSAV D C DPC CPC OSC XT WATCH DCM DCMW CCM CCMW MCM LOD SAV VER ASM STARTASM
%token ENDASM DASM MMAP PMAP GMAP DDM CDM MDM DLOD DSAV SFRSAV DGM DGMW CGM CGMW MGM G STPOV
%token STP RST SRC URST SBC DBP SBP HBP RBP DBS NSBP SRD1 SRD2 DTM DTP RTP TRSAV S DST TIME
%token TIMER DSO SSO RSO TPR VPR DSYM CSYM RSYM SSYM DSM CSM VSM SELFTEST INB INW OUTB OUTW
%token OUTLB OUTLW RTOS FUSECLR EETIME SEEBIT REEBIT EEACCESS DIE RIE FILLRAM VAMRO_T_EN
%token VAMRO_T_DS VAMRO_T_1 VAMRO_T_2 VAMRO_T_3 VAMRO_T_4 VAMRO_T_5 VAMRO_T_6 VAMRO_T_7
%token VAMRO_T_8 VAMRO_T_9 DCC CCC VERSION EXIT SAVELOG CLRLOG COMLOG SENDFUNC LOAD_ICD
%token TST_VEXOPT DCV SCV PAUSE ECHO GOTO IF INCLUDE
%token IN OUT HEX SC UC SCT UCT N CROM MO TEST SD UD SFR ROMWIN SCD UCD ON OFF DM1 DM2 DMOR
%token DMAND AND RDAT RADR B W RD WR RW TRC IE TF XP XP2 PD BP NROM NRAM DOWN UP BACK PC Z OV
%token MIE HC ELEVEL RA PR WDT TRACE SYSRAM DRAM CVAR THEN LASTLINE

%%

line
  : %empty
  | ':' WORD                    { NEED(defineLabel(s, $2)); }
  | command                     { completeCommand(s); }
  | if_head THEN command        { completeGuarded(s); }
  | if_head goto                { completeGuarded(s); }
  ;

/* The IF is stored with the line's text; what it guards is stored without. */
if_head
  : IF { beginCommand(s, 2003, FLAG(kContextIf)); } condition { s.noLineText = true; completeCommand(s); }
  ;

condition
  : REGISTER { addMarker(s, $1.value); } compare if_value
  | SFR WORD { addTextParam(s, 502, $2); } compare if_value
  | WORD { addTextParam(s, 503, $1); } compare if_value
  | CVAR WORD { addTextParam(s, 508, $2); } compare if_value
  | PC { addMarker(s, 250); } compare if_value
  | LASTLINE lastline_word compare STRING { addTextParam(s, 507, $4); }
  ;

lastline_word
  : %empty                      { addMarker(s, 500); }
  | '(' WORD ')'                { addTextParam(s, 501, $2); }
  ;

compare
  : '=' '='                     { addMarker(s, 504); }
  | '!' '='                     { addMarker(s, 505); }
  ;

if_value : WORD                 { addTextParam(s, 506, $1); } ;

command
  : PJLOD { beginCommand(s, 100, kModeFileName); } file
  | PJSAV { beginCommand(s, 101, kModeFileName); } file
  | D { beginCommand(s, 200, FLAG(kContextRegistersD)); } register_or_name
  | C { beginCommand(s, 201, FLAG(kContextRegistersC)); } register_or_name '=' value
  | DPC                         { beginCommand(s, 202); }
  | CPC { beginCommand(s, 203); } address
  | OSC { beginCommand(s, 204, FLAG(kContextInOut)); } in_out
  | XT { beginCommand(s, 205, FLAG(kContextInOut)); } in_out
  | WATCH { beginCommand(s, 210, kModeRestOfLine); } REST { addTextParam(s, 316, $3); }
  | DCM { beginCommand(s, 300); } address_sized_or_range
  | DCMW { beginCommand(s, 313); } address_or_range
  | CCM { beginCommand(s, 301); } address_or_range '=' value
  | CCMW { beginCommand(s, 314); } address_or_range '=' value
  | MCM { beginCommand(s, 302); } range destination
  | LOD { beginCommand(s, 303, kModeFileName); } file lod_options
  | SAV { beginCommand(s, 304, kModeFileName | FLAG(kContextSaveFormat)); } file save_format
      optional_range sav_options
  | VER { beginCommand(s, 305, kModeFileName); } file optional_range
  | ASM { beginCommand(s, 306); } optional_address STRING { addTextParam(s, 330, $4); }
  | STARTASM { beginCommand(s, 307); } address
  | ENDASM                      { beginCommand(s, 308); }
  | DASM { beginCommand(s, 309); } address_or_range dasm_options
  | MMAP { beginCommand(s, 310, FLAG(kContextMmap)); } mmap_setting
  | PMAP { beginCommand(s, 311, FLAG(kContextPmap)); } pmap_setting
  | GMAP { beginCommand(s, 312, FLAG(kContextGmap)); } gmap_setting
  | DDM { beginCommand(s, 401); } address_sized_or_range
  | CDM { beginCommand(s, 402); } address_or_range '=' value
  | MDM { beginCommand(s, 403); } range destination
  | DLOD { beginCommand(s, 404, kModeFileName); } file
  | DSAV { beginCommand(s, 405, kModeFileName); } file optional_range
  | SFRSAV { beginCommand(s, 409, kModeFileName); } file optional_range
  | DGM { beginCommand(s, 406); } address_sized_or_range
  | DGMW { beginCommand(s, 315); } address_or_range
  | CGM { beginCommand(s, 407); } address_or_range '=' value
  | CGMW { beginCommand(s, 316); } address_or_range '=' value
  | MGM { beginCommand(s, 408); } range destination
  | G { beginCommand(s, 500, FLAG(kContextGo)); } optional_address go_break go_data_match go_time_out
  | STPOV { beginCommand(s, 501); } optional_address step_count
  | STP { beginCommand(s, 502); } optional_address step_count
  | SRD1 { beginCommand(s, 705, FLAG(kContextSrd)); } data_break
  | SRD2 { beginCommand(s, 706, FLAG(kContextSrd)); } data_break
  | RST                         { beginCommand(s, 600); }
  | SRC { beginCommand(s, 603, FLAG(kContextSrc)); } src_setting
  | URST { beginCommand(s, 604, FLAG(kContextUrst)); } on_off
  | SBC { beginCommand(s, 700, FLAG(kContextSbc)); } sbc_setting
  | DBP                         { beginCommand(s, 701); }
  | SBP { beginCommand(s, 702); } address
  | HBP { beginCommand(s, 707); } address
  | RBP { beginCommand(s, 703); } address_or_all
  | DBS                         { beginCommand(s, 704); }
  | NSBP { beginCommand(s, 708, FLAG(kContextNsbp)); } on_off
  | DTM { beginCommand(s, 800, FLAG(kContextDtm)); } dtm_start dtm_option
  | DTP                         { beginCommand(s, 806); }
  | RTP                         { beginCommand(s, 808); }
  | TRSAV { beginCommand(s, 809, kModeFileName); } file trace_range
  | S { beginCommand(s, 810, FLAG(kContextTraceSearch)); } search_direction search_item optional_mask
      '=' value optional_count
  | DST { beginCommand(s, 820); } optional_number
  | TIME                        { beginCommand(s, 830); }
  | TIMER { beginCommand(s, 831, FLAG(kContextTimer)); } timer_setting
  | DSO                         { beginCommand(s, 906); }
  | SSO { beginCommand(s, 907); } sync_out_operands
  | RSO { beginCommand(s, 908); } sync_out_operands_or_all
  | DCC                         { beginCommand(s, 206); }
  | CCC { beginCommand(s, 207); } value
  | PAUSE                       { beginCommand(s, 2000); }
  | ECHO { beginCommand(s, 2001, kModeDateTime | FLAG(kContextEcho)); } echo_head echo_pieces
  | goto
  | INCLUDE { enterContext(s, kModeFileName); } WORD
                                { enterContext(s, 0, kModeFileName); beginCommand(s, 2005);
                                  addTextParam(s, 530, $3); }
  | DSYM { beginCommand(s, 1100, kModeSymbolName); } NAME { addTextParam(s, 316, $3); }
  | CSYM { beginCommand(s, 1101); } name '=' value
  | RSYM { beginCommand(s, 1102, kModeSymbolName); } NAME { addTextParam(s, 316, $3); }
  | SSYM { beginCommand(s, 1103); } name '=' value ssym_option
  | DSM { beginCommand(s, 1010); } address_or_range
  | CSM { beginCommand(s, 1011); } address_or_range '=' value
  | VSM { beginCommand(s, 1012, FLAG(kContextVsm)); } range vsm_memory address
  | SELFTEST { beginCommand(s, 1020); } selftest_number
  | INB { beginCommand(s, 1030); } address
  | INW { beginCommand(s, 1031); } address
  | OUTB { beginCommand(s, 1032); } address '=' values
  | OUTW { beginCommand(s, 1033); } address '=' values
  | OUTLB { beginCommand(s, 1034); } address '=' values
  | OUTLW { beginCommand(s, 1035); } address '=' values
  | RTOS { beginCommand(s, 1040); } value
  | VERSION                     { beginCommand(s, 1200); }
  | EXIT                        { beginCommand(s, 1201); }
  | SAVELOG { beginCommand(s, 1202, kModeFileName); } file savelog_option
  | CLRLOG                      { beginCommand(s, 1203); }
  | FUSECLR                     { beginCommand(s, 1300); }
  | EETIME { beginCommand(s, 1301); } optional_name
  | SEEBIT { beginCommand(s, 1302); } ranges
  | REEBIT                      { beginCommand(s, 1303); }
  | EEACCESS { beginCommand(s, 1304, FLAG(kContextEeaccess)); } on_off
  | DIE { beginCommand(s, 1305); } address_or_range
  | RIE                         { beginCommand(s, 1306); }
  | FILLRAM { beginCommand(s, 1307); } value
  | VAMRO_T_EN                  { beginCommand(s, 1400); }
  | VAMRO_T_DS                  { beginCommand(s, 1401); }
  | VAMRO_T_1                   { beginCommand(s, 1402); }
  | VAMRO_T_2                   { beginCommand(s, 1403); }
  | VAMRO_T_3                   { beginCommand(s, 1404); }
  | VAMRO_T_4                   { beginCommand(s, 1405); }
  | VAMRO_T_5                   { beginCommand(s, 1406); }
  | VAMRO_T_6                   { beginCommand(s, 1407); }
  | VAMRO_T_7                   { beginCommand(s, 1408); }
  | VAMRO_T_8                   { beginCommand(s, 1409); }
  | VAMRO_T_9                   { beginCommand(s, 1410); }
  | COMLOG { beginCommand(s, 1204, FLAG(kContextComlog)); } on_off
  | SENDFUNC { beginCommand(s, 1205); } values
  | LOAD_ICD { beginCommand(s, 3000); } name
  | TST_VEXOPT { beginCommand(s, 4000); } value
  | DCV                         { beginCommand(s, 920); }
  | SCV { beginCommand(s, 921); } optional_range
  ;

/* The label is read before the code is set, so it is looked up in the command table first. */
goto : GOTO WORD                { beginCommand(s, 2002); addTextParam(s, 510, $2); } ;

/* The file name is read in file-name mode; the words after it with the command's other context. */
file : WORD                     { addTextParam(s, 315, $1); enterContext(s, 0, kModeFileName); } ;

register_or_name
  : REGISTER                    { addMarker(s, $1.value); }
  | name
  ;

name : WORD                     { addTextParam(s, 316, $1); } ;
optional_name : %empty | name ;
value : WORD                    { addTextParam(s, 317, $1); } ;
values : %empty | values value ;
address : WORD                  { addTextParam(s, 318, $1); } ;
optional_address : %empty | address ;
destination : WORD              { addTextParam(s, 322, $1); } ;
range : '[' WORD WORD ']'       { addTextParam(s, 320, $2); addTextParam(s, 321, $3); } ;
optional_range : %empty | range ;
ranges : %empty | ranges range ;
address_or_range : address | range ;
address_or_all : address | '*' { addMarker(s, 200); } ;
address_sized_or_range : address size_option | range ;
size_option : %empty | OPTION   { NEED(addOption(s, $1.value, {kOptSZ})); } ;
optional_count : %empty | '[' WORD ']' { addTextParam(s, 351, $2); } ;
optional_mask : %empty | AND WORD { addTextParam(s, 350, $2); } ;

in_out : %empty | IN { addMarker(s, 280); } | OUT { addMarker(s, 281); } ;
on_off : %empty | ON { addMarker(s, 270); } | OFF { addMarker(s, 271); } ;

lod_options
  : %empty
  | lod_options OPTION          { NEED(addOption(s, $2.value, {kOptNS, kOptN, kOptB, kOptR, kOptNT})); }
  ;
save_format : HEX { addMarker(s, 290); } | S { addMarker(s, 291); } ;
sav_options
  : %empty
  | sav_options OPTION          { NEED(addOption(s, $2.value, {kOptNS, kOptNV})); }
  ;
dasm_options
  : %empty
  | dasm_options OPTION         { NEED(addOption(s, $2.value, {kOptNC, kOptNL})); }
  ;
savelog_option : %empty | OPTION { NEED(addOption(s, $1.value, {kOptAP})); } ;
ssym_option
  : %empty
  | OPTION { NEED(addOption(s, $1.value, {{531, 600}, {524, 601}, {525, 602}, {526, 603},
                                           {527, 604}, {532, 605}, {528, 606}, {529, 607}})); }
  ;

mmap_setting : %empty | range '=' mmap_attribute ;
mmap_attribute
  : SC { addMarker(s, 300); } | UC { addMarker(s, 301); } | SCT { addMarker(s, 306); }
  | UCT { addMarker(s, 307); } | N { addMarker(s, 308); } | CROM { addMarker(s, 309); }
  | MO { addMarker(s, 310); } | TEST { addMarker(s, 311); }
  ;
pmap_setting : %empty | range '=' pmap_attribute ;
pmap_attribute
  : SD { addMarker(s, 302); } | UD { addMarker(s, 303); } | SFR { addMarker(s, 312); }
  | ROMWIN { addMarker(s, 313); } | N { addMarker(s, 308); }
  ;
gmap_setting : %empty | range '=' gmap_attribute ;
gmap_attribute
  : SC { addMarker(s, 300); } | SD { addMarker(s, 302); } | SCD { addMarker(s, 304); }
  | SCT { addMarker(s, 306); } | UC { addMarker(s, 301); } | UD { addMarker(s, 303); }
  | UCD { addMarker(s, 305); } | UCT { addMarker(s, 307); } | N { addMarker(s, 308); }
  | CROM { addMarker(s, 309); } | MO { addMarker(s, 310); } | TEST { addMarker(s, 311); }
  ;

go_break : %empty | ',' WORD { addTextParam(s, 352, $2); } optional_count ;
go_data_match
  : %empty
  | DM1 { addMarker(s, 420); } optional_count
  | DM2 { addMarker(s, 421); } optional_count
  | DMOR { addMarker(s, 423); } optional_count
  | DMAND                       { addMarker(s, 422); }
  ;
/* 711 is appended when the option is read and again once it is known to be /TO. */
go_time_out
  : %empty
  | OPTION { addMarker(s, 711); NEED(addOption(s, $1.value, {kOptTO})); } '=' value
  ;
step_count : %empty | ',' WORD  { addTextParam(s, 351, $2); } ;

data_break
  : %empty
  | RADR { addMarker(s, 233); } WORD { addTextParam(s, 340, $3); } optional_mask access
  | RDAT { addMarker(s, 232); } WORD { addTextParam(s, 340, $3); } optional_mask data_compare value
      optional_mask data_width access
  ;
data_compare : '=' '=' { addMarker(s, 341); } | '!' '=' { addMarker(s, 342); } ;
data_width : B { addMarker(s, 410); } | W { addMarker(s, 411); } ;
access : RD { addMarker(s, 430); } | WR { addMarker(s, 431); } | RW { addMarker(s, 432); } ;

src_setting
  : %empty
  | TRC                         { addMarker(s, 260); addMarker(s, 210); }
  | IE                          { addMarker(s, 260); addMarker(s, 211); }
  | '~' { addMarker(s, 261); } src_target
  ;
src_target : TRC { addMarker(s, 210); } | IE { addMarker(s, 211); } ;

sbc_setting
  : %empty
  | TF { addMarker(s, 260); addMarker(s, 220); } WORD { addTextParam(s, 227, $3); }
  | XP { addMarker(s, 260); addMarker(s, 221);
         enterContext(s, FLAG(kContextXpDirection), FLAG(kContextSbc)); } xp_direction
  | XP2 { addMarker(s, 260); addMarker(s, 222);
          enterContext(s, FLAG(kContextXp2Direction), FLAG(kContextSbc)); } xp2_direction
  | PD                          { addMarker(s, 260); addMarker(s, 223); }
  | BP                          { addMarker(s, 260); addMarker(s, 224); }
  | NROM                        { addMarker(s, 260); addMarker(s, 225); }
  | NRAM                        { addMarker(s, 260); addMarker(s, 226); }
  | '~' { addMarker(s, 261); } sbc_cleared
  ;
xp_direction : DOWN { addMarker(s, 228); } | UP { addMarker(s, 229); } ;
xp2_direction : DOWN { addMarker(s, 230); } | UP { addMarker(s, 231); } ;
sbc_cleared
  : TF { addMarker(s, 220); } | XP { addMarker(s, 221); } | XP2 { addMarker(s, 222); }
  | PD { addMarker(s, 223); } | BP { addMarker(s, 224); } | NROM { addMarker(s, 225); }
  | NRAM { addMarker(s, 226); } | '*' { addMarker(s, 200); }
  ;

dtm_start
  : %empty
  | WORD                        { addTextParam(s, 361, $1); }
  | BACK WORD                   { addTextParam(s, 360, $2); }
  ;
dtm_option : %empty | OPTION    { NEED(addOption(s, $1.value, {kOptD, kOptS})); } ;
trace_range : %empty | '[' WORD WORD ']' { addTextParam(s, 370, $2); addTextParam(s, 371, $3); } ;

search_direction : %empty { addMarker(s, 240); } | '-' { addMarker(s, 241); } ;
search_item
  : PC { addMarker(s, 250); } | REGISTER { addMarker(s, $1.value); } | C { addMarker(s, 251); }
  | Z { addMarker(s, 252); } | S { addMarker(s, 291); } | OV { addMarker(s, 253); }
  | MIE { addMarker(s, 254); } | HC { addMarker(s, 255); } | ELEVEL { addMarker(s, 256); }
  | RA { addMarker(s, 257); } | RD { addMarker(s, 258); } | PR { addMarker(s, 259); }
  ;
optional_number : %empty | WORD { addTextParam(s, 361, $1); } ;

timer_setting
  : %empty
  | ON { addMarker(s, 270); enterContext(s, FLAG(kContextTimerOn), FLAG(kContextTimer)); } watchdog
  | OFF                         { addMarker(s, 271); }
  ;
watchdog
  : %empty
  | WDT                         { addMarker(s, 260); addMarker(s, 380); }
  | '~' { addMarker(s, 261); addMarker(s, 380); } WDT
  ;

sync_out_operands : sync_out_first sync_out_second ;
sync_out_first : %empty | WORD  { addTextParam(s, 320, $1); } ;
sync_out_second : %empty | ',' WORD { addTextParam(s, 321, $2); } ;
sync_out_operands_or_all : sync_out_operands | '*' { addMarker(s, 200); } ;

echo_head : echo_piece | ON { addMarker(s, 523); } | OFF { addMarker(s, 524); } ;
echo_pieces : %empty | echo_pieces echo_piece ;
echo_piece
  : STRING                      { addTextParam(s, 520, $1); }
  | DATE_ITEM                   { addMarker(s, 521); }
  | TIME_ITEM                   { addMarker(s, 522); }
  ;

vsm_memory
  : TRACE { addMarker(s, 390); } | SYSRAM { addMarker(s, 391); } | DRAM { addMarker(s, 392); }
  ;
selftest_number : %empty | WORD { addTextParam(s, 400, $1); } ;

%%
