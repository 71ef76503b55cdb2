// SELFTEST n runs one of the emulator's five self tests, SELFTEST all of them in order,
// under the "Self test" box; the emulator is asked once a second while a test runs.
#include "frame/MainFrame.h"
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroBodyFamilies.h"
#include "macrorun/MacroLog.h"
#include "macrorun/MacroStop.h"
#include "macrorun/MacroWait.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "status/SelfTestRun.h"

namespace {

constexpr int kCodeSelfTest = 1020;
constexpr int kKindNumber = 400;

CNqBaseApp& app() { return *GetNqBaseApp(); }

SelfTestEnd runTest(CMainFrame& frame, int test, const char* successText) {
  SelfTestHooks hooks;
  hooks.log = [&frame](const std::string& text) { MacroLogText(frame, text); };
  hooks.pump = &PumpMacroMessages;
  hooks.pause = &MacroPause;
  hooks.stopRequested = [](CSelfTestDialog& box) {
    if (!box.m_bStop && !MacroStopRequested()) return false;
    app().ShowMessageId(IDS_PROCESSING_CANCELED, MB_ICONINFORMATION, static_cast<UINT>(-1));
    return true;
  };
  hooks.openBox = &frame.m_pSelfTestDialog;
  return RunSelfTest(test, successText, hooks);
}

void selfTest(CMainFrame& frame, MacroInfo& info) {
  for (int i = 0; i < info.params.GetSize(); ++i) {
    if (info.params[i].kind != kKindNumber) continue;
    const ULONGLONG test = info.params[i].value;
    if (test < 1 || test > kSelfTestCount) return MacroLogError(frame, IDS_VALUE_OUT_OF_RANGE);
    runTest(frame, static_cast<int>(test), "Completed");
    return;
  }
  for (int test = 1; test <= kSelfTestCount; ++test)
    if (runTest(frame, test, "Complete") == SelfTestEnd::Canceled) return;
}

}  // namespace

void AddSelfTestBody(MacroBodyTable& bodies) { bodies[kCodeSelfTest] = selfTest; }
