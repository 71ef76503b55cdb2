// The dispatch table of the macro driver: for each command code the condition under
// which its body runs. A refused command writes its message and the run goes on.
#include "macrorun/MacroDispatch.h"

#include <algorithm>
#include <initializer_list>

#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

namespace {

using Rule = bool (*)(const CNqBaseApp&);

bool kindIn(const CNqBaseApp& a, std::initializer_list<int> kinds) {
  return std::find(kinds.begin(), kinds.end(), a.m_nIceType) != kinds.end();
}

struct CodeRule {
  int first;
  int last;
  Rule runs;
};

// Rows of consecutive codes that share one condition; codes not listed are ignored.
const CodeRule kRules[] = {
    {100, 101, [](const CNqBaseApp&) { return true; }},                      // PJLOD, PJSAV
    {200, 203, [](const CNqBaseApp&) { return true; }},                      // D, C, DPC, CPC
    {204, 205, [](const CNqBaseApp& a) { return !kindIn(a, {4, 5, 7, 8}); }},  // OSC, XT
    {206, 207, [](const CNqBaseApp& a) { return kindIn(a, {3, 4, 7, 8}); }},   // DCC, CCC
    {210, 210, [](const CNqBaseApp&) { return true; }},                      // WATCH
    {300, 309, [](const CNqBaseApp&) { return true; }},                      // DCM ... DASM
    {310, 312, [](const CNqBaseApp& a) { return !kindIn(a, {5, 7, 8}); }},     // MMAP, PMAP, GMAP
    {313, 316, [](const CNqBaseApp&) { return true; }},                      // DCMW ... CGMW
    {401, 409, [](const CNqBaseApp&) { return true; }},                      // DDM ... SFRSAV
    {500, 502, [](const CNqBaseApp&) { return true; }},                      // G, STPOV, STP
    {600, 600, [](const CNqBaseApp&) { return true; }},                      // RST
    {603, 603, [](const CNqBaseApp& a) { return !kindIn(a, {5, 7}); }},        // SRC
    {604, 604, [](const CNqBaseApp& a) { return a.m_bHasUserReset && !kindIn(a, {5, 7}); }},  // URST
    {700, 701, [](const CNqBaseApp&) { return true; }},                      // SBC, DBP
    {703, 704, [](const CNqBaseApp&) { return true; }},                      // RBP, DBS
    {705, 705, [](const CNqBaseApp& a) { return a.m_bHasRamDataMatch != 0; }},                      // SRD1
    {706, 706, [](const CNqBaseApp& a) { return a.m_bHasRamDataMatch && !kindIn(a, {2, 3, 5}); }},  // SRD2
    {708, 708, [](const CNqBaseApp&) { return false; }},                     // NSBP
    {800, 800, [](const CNqBaseApp& a) { return a.m_bHasTrace && a.m_nIceType != 5; }},  // DTM
    {806, 806, [](const CNqBaseApp& a) { return a.m_bHasTrace && a.m_nIceType != 5; }},  // DTP
    {808, 810, [](const CNqBaseApp& a) { return a.m_bHasTrace && a.m_nIceType != 5; }},  // RTP, TRSAV, S
    {820, 820, [](const CNqBaseApp&) { return true; }},                      // DST
    {830, 830, [](const CNqBaseApp& a) { return a.m_nIceType != 4; }},         // TIME
    {831, 831, [](const CNqBaseApp&) { return false; }},                     // TIMER
    {906, 908, [](const CNqBaseApp& a) { return !kindIn(a, {4, 5, 7}); }},     // DSO, SSO, RSO
    {920, 921, [](const CNqBaseApp& a) { return kindIn(a, {4, 8}); }},         // DCV, SCV
    {1010, 1012, [](const CNqBaseApp& a) { return a.m_nIceType != 5; }},       // DSM, CSM, VSM
    {1020, 1020, [](const CNqBaseApp& a) { return !kindIn(a, {4, 5}); }},      // SELFTEST
    {1030, 1035, [](const CNqBaseApp& a) { return a.m_nIceType != 5; }},       // INB ... OUTLW
    {1040, 1040, [](const CNqBaseApp& a) { return a.m_nIceType != 5; }},       // RTOS
    {1100, 1103, [](const CNqBaseApp&) { return true; }},                    // DSYM ... SSYM
    {1200, 1203, [](const CNqBaseApp&) { return true; }},                    // VERSION, EXIT, SAVELOG, CLRLOG
    {1204, 1205, [](const CNqBaseApp& a) { return a.m_nIceType != 4; }},       // COMLOG, SENDFUNC
    {1300, 1300, [](const CNqBaseApp& a) { return a.m_bCanReleaseFuse && !kindIn(a, {5, 7, 8}); }},            // FUSECLR
    {1301, 1301, [](const CNqBaseApp& a) { return a.m_bCanAdjustEepromTime && !kindIn(a, {5, 7, 8}); }},     // EETIME
    {1302, 1303, [](const CNqBaseApp& a) { return a.m_bHasEepromSettings1 && !kindIn(a, {5, 7, 8}); }}, // SEEBIT, REEBIT
    {1304, 1304, [](const CNqBaseApp& a) { return a.m_bHasEepromSettings2 && !kindIn(a, {5, 7, 8}); }}, // EEACCESS
    {1305, 1306, [](const CNqBaseApp& a) { return a.m_bHasExecutedMemory && a.m_nIceType != 5; }},      // DIE, RIE
    {1400, 1410, [](const CNqBaseApp& a) { return a.m_nIceType == 5; }},       // VAMRO_T_...
    {2000, 2001, [](const CNqBaseApp&) { return true; }},                    // PAUSE, ECHO
    {3000, 3000, [](const CNqBaseApp& a) { return !kindIn(a, {2, 3, 4}); }},   // LOAD_ICD
    {4000, 4000, [](const CNqBaseApp&) { return true; }},                    // TST_VEXOPT
};

// SBP and HBP share one rule: on-chip debug without software breakpoints refuses both;
// otherwise the target kind picks the body.
MacroDispatch dispatchBreakpoint(const CNqBaseApp& a) {
  if (a.m_nIceType == 5 && a.m_bNoSoftwareBreak) return {IDS_MACRO_NO_SOFTWARE_BREAK, 0, false};
  return {0, kindIn(a, {5, 7, 8}) ? kMacroCodeHardwareBreak : kMacroCodeSoftwareBreak, false};
}

}  // namespace

MacroDispatch DispatchMacroCommand(const CNqBaseApp& app, int code) {
  if (code == kMacroCodeSoftwareBreak || code == kMacroCodeHardwareBreak) return dispatchBreakpoint(app);
  for (const CodeRule& rule : kRules) {
    if (code < rule.first || code > rule.last) continue;
    if (rule.runs(app)) return {0, code, false};
    return {IDS_MACRO_INVALID_COMMAND, 0, false};
  }
  return {0, 0, true};
}
