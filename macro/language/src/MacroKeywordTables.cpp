// The keyword tables and the option table of the command language, in the language's
// order. Each row is a name, its grammar terminal and, for a register, its kind: the
// order of the register rows numbers the registers 1 to 79. A keyword written the same
// way is the same terminal in every table; every table ends with a row of token 0.
#include "MacroGrammar.h"
#include "MacroKeywords.h"

// Expands in three tables (both register tables and the IF table), so a row added here reaches all
// of them. The last row has no comma, so each user writes its own before the rows that follow. The
// lexer puts the kind in the token's value: "er6" gives MK_REGISTER with value 38. The numbers are
// written by hand, so a row inserted in the middle means renumbering all that follow, and the PSW
// row of TraceSearchKeywords repeats kind 1. Within a family the kind follows from the name: Rn is
// 19 + n, ERn is 35 + n/2, XRn is 43 + n/4.
#define MACRO_REGISTER_ROWS \
  {"PSW", MK_REGISTER, 1}, \
  {"EPSW", MK_REGISTER, 2}, \
  {"EPSW1", MK_REGISTER, 3}, \
  {"EPSW2", MK_REGISTER, 4}, \
  {"EPSW3", MK_REGISTER, 5}, \
  {"LR", MK_REGISTER, 6}, \
  {"ELR", MK_REGISTER, 7}, \
  {"ELR1", MK_REGISTER, 8}, \
  {"ELR2", MK_REGISTER, 9}, \
  {"ELR3", MK_REGISTER, 10}, \
  {"CSR", MK_REGISTER, 11}, \
  {"LCSR", MK_REGISTER, 12}, \
  {"ECSR", MK_REGISTER, 13}, \
  {"ECSR1", MK_REGISTER, 14}, \
  {"ECSR2", MK_REGISTER, 15}, \
  {"ECSR3", MK_REGISTER, 16}, \
  {"DSR", MK_REGISTER, 17}, \
  {"EA", MK_REGISTER, 18}, \
  {"R0", MK_REGISTER, 19}, \
  {"R1", MK_REGISTER, 20}, \
  {"R2", MK_REGISTER, 21}, \
  {"R3", MK_REGISTER, 22}, \
  {"R4", MK_REGISTER, 23}, \
  {"R5", MK_REGISTER, 24}, \
  {"R6", MK_REGISTER, 25}, \
  {"R7", MK_REGISTER, 26}, \
  {"R8", MK_REGISTER, 27}, \
  {"R9", MK_REGISTER, 28}, \
  {"R10", MK_REGISTER, 29}, \
  {"R11", MK_REGISTER, 30}, \
  {"R12", MK_REGISTER, 31}, \
  {"R13", MK_REGISTER, 32}, \
  {"R14", MK_REGISTER, 33}, \
  {"R15", MK_REGISTER, 34}, \
  {"ER0", MK_REGISTER, 35}, \
  {"ER2", MK_REGISTER, 36}, \
  {"ER4", MK_REGISTER, 37}, \
  {"ER6", MK_REGISTER, 38}, \
  {"ER8", MK_REGISTER, 39}, \
  {"ER10", MK_REGISTER, 40}, \
  {"ER12", MK_REGISTER, 41}, \
  {"ER14", MK_REGISTER, 42}, \
  {"XR0", MK_REGISTER, 43}, \
  {"XR4", MK_REGISTER, 44}, \
  {"XR8", MK_REGISTER, 45}, \
  {"XR12", MK_REGISTER, 46}, \
  {"QR0", MK_REGISTER, 47}, \
  {"QR8", MK_REGISTER, 48}, \
  {"CR0", MK_REGISTER, 49}, \
  {"CR1", MK_REGISTER, 50}, \
  {"CR2", MK_REGISTER, 51}, \
  {"CR3", MK_REGISTER, 52}, \
  {"CR4", MK_REGISTER, 53}, \
  {"CR5", MK_REGISTER, 54}, \
  {"CR6", MK_REGISTER, 55}, \
  {"CR7", MK_REGISTER, 56}, \
  {"CR8", MK_REGISTER, 57}, \
  {"CR9", MK_REGISTER, 58}, \
  {"CR10", MK_REGISTER, 59}, \
  {"CR11", MK_REGISTER, 60}, \
  {"CR12", MK_REGISTER, 61}, \
  {"CR13", MK_REGISTER, 62}, \
  {"CR14", MK_REGISTER, 63}, \
  {"CR15", MK_REGISTER, 64}, \
  {"CER0", MK_REGISTER, 65}, \
  {"CER2", MK_REGISTER, 66}, \
  {"CER4", MK_REGISTER, 67}, \
  {"CER6", MK_REGISTER, 68}, \
  {"CER8", MK_REGISTER, 69}, \
  {"CER10", MK_REGISTER, 70}, \
  {"CER12", MK_REGISTER, 71}, \
  {"CER14", MK_REGISTER, 72}, \
  {"CXR0", MK_REGISTER, 73}, \
  {"CXR4", MK_REGISTER, 74}, \
  {"CXR8", MK_REGISTER, 75}, \
  {"CXR12", MK_REGISTER, 76}, \
  {"CQR0", MK_REGISTER, 77}, \
  {"CQR8", MK_REGISTER, 78}, \
  {"SP", MK_REGISTER, 79}

// The lexer searches this table first, but only while the command code is 0 or that of IF; a miss
// goes on to the context table. On an IF line a name in both this table and IfKeywords would
// therefore come out as the command. Once another command's code is set, words such as S or C are
// found only if the current context table lists them. Whole names are compared, so STP and STPOV
// can stand in either order. findKeyword stops at the null name, so without the last row it would
// read past the end.
const MacroKeyword CommandKeywords[] = {
    {"PJLOD", MK_PJLOD, 0}, {"PJSAV", MK_PJSAV, 0}, {"D", MK_D, 0}, {"C", MK_C, 0},
    {"DPC", MK_DPC, 0}, {"CPC", MK_CPC, 0}, {"OSC", MK_OSC, 0}, {"XT", MK_XT, 0},
    {"WATCH", MK_WATCH, 0}, {"DCM", MK_DCM, 0}, {"DCMW", MK_DCMW, 0}, {"CCM", MK_CCM, 0},
    {"CCMW", MK_CCMW, 0}, {"MCM", MK_MCM, 0}, {"LOD", MK_LOD, 0}, {"SAV", MK_SAV, 0},
    {"VER", MK_VER, 0}, {"ASM", MK_ASM, 0}, {"STARTASM", MK_STARTASM, 0},
    {"ENDASM", MK_ENDASM, 0}, {"DASM", MK_DASM, 0}, {"MMAP", MK_MMAP, 0}, {"PMAP", MK_PMAP, 0},
    {"GMAP", MK_GMAP, 0}, {"DDM", MK_DDM, 0}, {"CDM", MK_CDM, 0}, {"MDM", MK_MDM, 0},
    {"DLOD", MK_DLOD, 0}, {"DSAV", MK_DSAV, 0}, {"SFRSAV", MK_SFRSAV, 0}, {"DGM", MK_DGM, 0},
    {"DGMW", MK_DGMW, 0}, {"CGM", MK_CGM, 0}, {"CGMW", MK_CGMW, 0}, {"MGM", MK_MGM, 0},
    {"G", MK_G, 0}, {"STPOV", MK_STPOV, 0}, {"STP", MK_STP, 0}, {"RST", MK_RST, 0},
    {"SRC", MK_SRC, 0}, {"URST", MK_URST, 0}, {"SBC", MK_SBC, 0}, {"DBP", MK_DBP, 0},
    {"SBP", MK_SBP, 0}, {"HBP", MK_HBP, 0}, {"RBP", MK_RBP, 0}, {"DBS", MK_DBS, 0},
    {"NSBP", MK_NSBP, 0}, {"SRD1", MK_SRD1, 0}, {"SRD2", MK_SRD2, 0}, {"DTM", MK_DTM, 0},
    {"DTP", MK_DTP, 0}, {"RTP", MK_RTP, 0}, {"TRSAV", MK_TRSAV, 0}, {"S", MK_S, 0},
    {"DST", MK_DST, 0}, {"TIME", MK_TIME, 0}, {"TIMER", MK_TIMER, 0}, {"DSO", MK_DSO, 0},
    {"SSO", MK_SSO, 0}, {"RSO", MK_RSO, 0}, {"TPR", MK_TPR, 0}, {"VPR", MK_VPR, 0},
    {"DSYM", MK_DSYM, 0}, {"CSYM", MK_CSYM, 0}, {"RSYM", MK_RSYM, 0}, {"SSYM", MK_SSYM, 0},
    {"DSM", MK_DSM, 0}, {"CSM", MK_CSM, 0}, {"VSM", MK_VSM, 0}, {"SELFTEST", MK_SELFTEST, 0},
    {"INB", MK_INB, 0}, {"INW", MK_INW, 0}, {"OUTB", MK_OUTB, 0}, {"OUTW", MK_OUTW, 0},
    {"OUTLB", MK_OUTLB, 0}, {"OUTLW", MK_OUTLW, 0}, {"RTOS", MK_RTOS, 0},
    {"FUSECLR", MK_FUSECLR, 0}, {"EETIME", MK_EETIME, 0}, {"SEEBIT", MK_SEEBIT, 0},
    {"REEBIT", MK_REEBIT, 0}, {"EEACCESS", MK_EEACCESS, 0}, {"DIE", MK_DIE, 0},
    {"RIE", MK_RIE, 0}, {"FILLRAM", MK_FILLRAM, 0}, {"VAMRO_T_EN", MK_VAMRO_T_EN, 0},
    {"VAMRO_T_DS", MK_VAMRO_T_DS, 0}, {"VAMRO_T_1", MK_VAMRO_T_1, 0},
    {"VAMRO_T_2", MK_VAMRO_T_2, 0}, {"VAMRO_T_3", MK_VAMRO_T_3, 0},
    {"VAMRO_T_4", MK_VAMRO_T_4, 0}, {"VAMRO_T_5", MK_VAMRO_T_5, 0},
    {"VAMRO_T_6", MK_VAMRO_T_6, 0}, {"VAMRO_T_7", MK_VAMRO_T_7, 0},
    {"VAMRO_T_8", MK_VAMRO_T_8, 0}, {"VAMRO_T_9", MK_VAMRO_T_9, 0}, {"DCC", MK_DCC, 0},
    {"CCC", MK_CCC, 0}, {"VERSION", MK_VERSION, 0}, {"EXIT", MK_EXIT, 0},
    {"SAVELOG", MK_SAVELOG, 0}, {"CLRLOG", MK_CLRLOG, 0}, {"COMLOG", MK_COMLOG, 0},
    {"SENDFUNC", MK_SENDFUNC, 0}, {"LOAD_ICD", MK_LOAD_ICD, 0},
    {"TST_VEXOPT", MK_TST_VEXOPT, 0}, {"DCV", MK_DCV, 0}, {"SCV", MK_SCV, 0},
    {"PAUSE", MK_PAUSE, 0}, {"ECHO", MK_ECHO, 0}, {"GOTO", MK_GOTO, 0}, {"IF", MK_IF, 0},
    {"INCLUDE", MK_INCLUDE, 0},
    {nullptr, 0, 0}};

// Selected by the lowest context flag, so while that flag is set no other context table is
// searched. Lengths must match: "r10" passes over R1 and returns R10 with value 29.
const MacroKeyword RegisterKeywords[] = {MACRO_REGISTER_ROWS, {nullptr, 0, 0}};
// The context of the command C reads a second, identical table.
const MacroKeyword RegisterCopyKeywords[] = {MACRO_REGISTER_ROWS, {nullptr, 0, 0}};

// Both rows have kind 0, so the terminal alone tells the parser which word was read.
const MacroKeyword InOutKeywords[] = {
    {"IN", MK_IN, 0}, {"OUT", MK_OUT, 0},
    {nullptr, 0, 0}};

// S is the same terminal as the command S, so the parser has to tell the two apart by their place
// in the line.
const MacroKeyword SaveFormatKeywords[] = {
    {"HEX", MK_HEX, 0}, {"S", MK_S, 0},
    {nullptr, 0, 0}};

// All eight names are in GmapAttributeKeywords too, with the same terminals. SD and UD are missing
// here, so in this context they reach the parser as plain MK_WORD, not as a lexer error.
const MacroKeyword MmapAttributeKeywords[] = {
    {"SC", MK_SC, 0}, {"UC", MK_UC, 0}, {"SCT", MK_SCT, 0}, {"UCT", MK_UCT, 0}, {"N", MK_N, 0},
    {"CROM", MK_CROM, 0}, {"MO", MK_MO, 0}, {"TEST", MK_TEST, 0},
    {nullptr, 0, 0}};

// SFR is also a row of IfKeywords and yields the same terminal there.
const MacroKeyword PmapAttributeKeywords[] = {
    {"SD", MK_SD, 0}, {"UD", MK_UD, 0}, {"N", MK_N, 0}, {"SFR", MK_SFR, 0},
    {"ROMWIN", MK_ROMWIN, 0},
    {nullptr, 0, 0}};

const MacroKeyword GmapAttributeKeywords[] = {
    {"SC", MK_SC, 0}, {"UC", MK_UC, 0}, {"SD", MK_SD, 0}, {"UD", MK_UD, 0}, {"SCD", MK_SCD, 0},
    {"UCD", MK_UCD, 0}, {"SCT", MK_SCT, 0}, {"UCT", MK_UCT, 0}, {"N", MK_N, 0},
    {"CROM", MK_CROM, 0}, {"MO", MK_MO, 0}, {"TEST", MK_TEST, 0},
    {nullptr, 0, 0}};

// Serves five contexts: kContextUrst and the last four flags, kContextEeaccess to kContextComlog.
// A row added here becomes a keyword in all five.
const MacroKeyword OnOffKeywords[] = {
    {"ON", MK_ON, 0}, {"OFF", MK_OFF, 0},
    {nullptr, 0, 0}};

const MacroKeyword GoBreakKeywords[] = {
    {"DM1", MK_DM1, 0}, {"DM2", MK_DM2, 0}, {"DMOR", MK_DMOR, 0}, {"DMAND", MK_DMAND, 0},
    {nullptr, 0, 0}};

// AND and RD recur in TraceSearchKeywords with the same terminals. RD does not hide RDAT, because
// the whole word must match.
const MacroKeyword SrdKeywords[] = {
    {"AND", MK_AND, 0}, {"RDAT", MK_RDAT, 0}, {"RADR", MK_RADR, 0}, {"B", MK_B, 0},
    {"W", MK_W, 0}, {"RD", MK_RD, 0}, {"WR", MK_WR, 0}, {"RW", MK_RW, 0},
    {nullptr, 0, 0}};

const MacroKeyword SrcKeywords[] = {
    {"TRC", MK_TRC, 0}, {"IE", MK_IE, 0},
    {nullptr, 0, 0}};

// This flag is tested before the two direction flags, so DOWN and UP are found only while it is
// clear.
const MacroKeyword SbcKeywords[] = {
    {"TF", MK_TF, 0}, {"XP", MK_XP, 0}, {"XP2", MK_XP2, 0}, {"PD", MK_PD, 0}, {"BP", MK_BP, 0},
    {"NROM", MK_NROM, 0}, {"NRAM", MK_NRAM, 0},
    {nullptr, 0, 0}};

// Also hides the XP2 table: with both direction flags set, this one is searched.
const MacroKeyword UpDownKeywords[] = {
    {"DOWN", MK_DOWN, 0}, {"UP", MK_UP, 0},
    {nullptr, 0, 0}};

// XP2 reads a second, identical table.
const MacroKeyword UpDownCopyKeywords[] = {
    {"DOWN", MK_DOWN, 0}, {"UP", MK_UP, 0},
    {nullptr, 0, 0}};

const MacroKeyword DtmKeywords[] = {
    {"BACK", MK_BACK, 0},
    {nullptr, 0, 0}};

// PSW is the only register listed, with the kind it has in the register rows; R0, for example,
// comes out as MK_WORD here.
const MacroKeyword TraceSearchKeywords[] = {
    {"AND", MK_AND, 0}, {"PC", MK_PC, 0}, {"PSW", MK_REGISTER, 1}, {"C", MK_C, 0},
    {"Z", MK_Z, 0}, {"S", MK_S, 0}, {"OV", MK_OV, 0}, {"MIE", MK_MIE, 0}, {"HC", MK_HC, 0},
    {"ELEVEL", MK_ELEVEL, 0}, {"RA", MK_RA, 0}, {"RD", MK_RD, 0}, {"PR", MK_PR, 0},
    {nullptr, 0, 0}};

// Separate from OnOffKeywords, so a row added to one does not appear in the other.
const MacroKeyword TimerOnOffKeywords[] = {
    {"ON", MK_ON, 0}, {"OFF", MK_OFF, 0},
    {nullptr, 0, 0}};

// Selected by kContextTimerOn, which is tested after kContextTimer; WDT is found only while
// kContextTimer is clear.
const MacroKeyword TimerKeywords[] = {
    {"WDT", MK_WDT, 0},
    {nullptr, 0, 0}};

// On an IF line a word gets here after missing the command table: PSW comes out as MK_REGISTER
// with value 1. A lower flag set by the guarded command takes precedence over this table, but the
// flags for VSM, EEACCESS, ECHO, NSBP and COMLOG come later, so their words are not found while
// the IF flag is set.
const MacroKeyword IfKeywords[] = {
    MACRO_REGISTER_ROWS,
    {"PC", MK_PC, 0}, {"SFR", MK_SFR, 0}, {"CVAR", MK_CVAR, 0}, {"THEN", MK_THEN, 0}, {"LASTLINE", MK_LASTLINE, 0},
    {nullptr, 0, 0}};

const MacroKeyword VsmKeywords[] = {
    {"TRACE", MK_TRACE, 0}, {"SYSRAM", MK_SYSRAM, 0}, {"DRAM", MK_DRAM, 0},
    {nullptr, 0, 0}};

// One list for every command; no context flag selects it. findOption returns 0 for an unknown
// name, which the lexer turns into MacroErrorOption, so no row may have the value 0. The name ends
// at a blank, comma, semicolon or "=": "/TO=100" gives 540 and leaves "=" for the next call. In
// file name mode a leading "/" starts a name instead, and this table is not searched.
const MacroOption OptionKeywords[] = {
    {"C", 524}, {"D", 525}, {"T", 526}, {"ND", 527}, {"TB", 528}, {"NB", 529}, {"S", 537},
    {"NS", 530}, {"N", 531}, {"B", 532}, {"R", 533}, {"NC", 534}, {"NL", 535}, {"NV", 536},
    {"NT", 538}, {"SZ", 539}, {"TO", 540}, {"AP", 541},
    {nullptr, 0}};

// The table each context flag selects, in the order the lexer tests the flags.
const MacroKeyword* const ContextKeywords[kMacroContextFlagCount] = {
    RegisterKeywords,      RegisterCopyKeywords, InOutKeywords,         SaveFormatKeywords,
    MmapAttributeKeywords, PmapAttributeKeywords, GmapAttributeKeywords, OnOffKeywords,
    GoBreakKeywords,       SrdKeywords,           SrcKeywords,           SbcKeywords,
    UpDownKeywords,        UpDownCopyKeywords,    DtmKeywords,           TraceSearchKeywords,
    TimerOnOffKeywords,    TimerKeywords,         IfKeywords,            VsmKeywords,
    OnOffKeywords,         OnOffKeywords,         OnOffKeywords,         OnOffKeywords};
