// VAMRO_T_EN and VAMRO_T_DS open and close the on-chip emulator's tests to a script;
// VAMRO_T_1 to VAMRO_T_9 run one and write its result line.
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroBodyFamilies.h"
#include "macrorun/MacroLog.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "target/SystemCommand.h"

namespace {

constexpr int kCodeEnable = 1400, kCodeDisable = 1401, kCodeFirstTest = 1402;
constexpr int kTests = 9;

// The result line is written whatever the command's status: a failure has been reported.
void runTest(CMainFrame& frame, int test) {
  if (!frame.m_bVamroTestEnabled) return MacroLogError(frame, IDS_MACRO_INVALID_SYNTAX);
  BYTE result = 0;
  WORD minimum = 0, maximum = 0;
  CSystemCommand().EmulatorTest(test, &result, &minimum, &maximum);
  MacroLogText(frame, platform::format("\r\nTEST No. : %d     RESULT=%s   MIN:%04X   MAX:%04X", test,
                                       result == 0 ? "OK" : "NG", static_cast<unsigned>(minimum),
                                       static_cast<unsigned>(maximum)));
}

}  // namespace

void AddEmulatorTestBodies(MacroBodyTable& bodies) {
  bodies[kCodeEnable] = [](CMainFrame& frame, MacroInfo&) { frame.m_bVamroTestEnabled = 1; };
  bodies[kCodeDisable] = [](CMainFrame& frame, MacroInfo&) { frame.m_bVamroTestEnabled = 0; };
  for (int test = 1; test <= kTests; ++test)
    bodies[kCodeFirstTest + test - 1] = [test](CMainFrame& frame, MacroInfo&) { runTest(frame, test); };
}
