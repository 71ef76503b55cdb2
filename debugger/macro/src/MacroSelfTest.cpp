// SELFTEST n runs one of the emulator's five self tests, SELFTEST all of them in order,
// under the "Self test" box; the emulator is asked once a second while a test runs.
#include "frame/MainFrame.h"
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroBodyFamilies.h"
#include "macrorun/MacroLog.h"
#include "macrorun/MacroStop.h"
#include "macrorun/MacroWait.h"
#include "platform/ui/UiService.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "status/SelfTestDialog.h"
#include "target/SystemCommand.h"

namespace {

constexpr int kCodeSelfTest = 1020;
constexpr int kKindNumber = 400;
constexpr UINT kTestNames[] = {IDS_SELFTEST_GA_CORE, IDS_SELFTEST_GA_DEBUG, IDS_SELFTEST_CODE_MEMORY,
                               IDS_SELFTEST_SYSTEM_RAM, IDS_SELFTEST_EEPROM};
constexpr int kTestCount = 5;
constexpr WORD kStateDone = 0, kStateRunning = 1, kStateFailed = 2;
constexpr int kRunningPollMs = 1000;
// An answer that is none of the three is asked again after this short pause, so that a
// wrong answer does not spin; a test that has not finished within the limit gives up.
constexpr int kOtherPollMs = 30;
constexpr uint64_t kTestLimitMs = 60000;

enum class TestEnd { Finished, Canceled };

CNqBaseApp& app() { return *GetNqBaseApp(); }

void closeBox(CMainFrame& frame, CSelfTestDialog& box) {
  frame.m_pSelfTestDialog = nullptr;
  box.DestroyWindow();
}

TestEnd runTest(CMainFrame& frame, int test, const char* successText) {
  const CString name = app().LoadResourceString(kTestNames[test - 1]);
  CSystemCommand().StartSelfTest(static_cast<BYTE>(test));
  MacroLogText(frame, "\r\n" + name.str() + " : ");
  CSelfTestDialog box(name);
  if (box.Create(CSelfTestDialog::IDD)) {
    box.ShowWindow(SW_SHOW);
    frame.m_pSelfTestDialog = &box;
  }
  CUiService& ui = GetUiService();
  const uint64_t limit = ui.NowMs() + kTestLimitMs;
  for (;;) {
    PumpMacroMessages();
    if (box.m_bStop || MacroStopRequested()) {
      app().ShowMessageId(IDS_PROCESSING_CANCELED, MB_ICONINFORMATION, static_cast<UINT>(-1));
      closeBox(frame, box);
      return TestEnd::Canceled;
    }
    WORD state = kStateFailed;
    // A check that failed has been reported; the test counts as failed.
    CSystemCommand().CheckSelfTest(&state);
    if (state == kStateDone || state == kStateFailed) {
      MacroLogText(frame, state == kStateDone ? successText : "Failed");
      break;
    }
    if (ui.NowMs() >= limit) {
      MacroLogText(frame, app().LoadResourceString(IDS_COMM_TIMEOUT_ERROR).str());
      break;
    }
    MacroPause(state == kStateRunning ? kRunningPollMs : kOtherPollMs);
  }
  closeBox(frame, box);
  return TestEnd::Finished;
}

void selfTest(CMainFrame& frame, MacroInfo& info) {
  for (int i = 0; i < info.params.GetSize(); ++i) {
    if (info.params[i].kind != kKindNumber) continue;
    const ULONGLONG test = info.params[i].value;
    if (test < 1 || test > kTestCount) return MacroLogError(frame, IDS_VALUE_OUT_OF_RANGE);
    runTest(frame, static_cast<int>(test), "Completed");
    return;
  }
  for (int test = 1; test <= kTestCount; ++test)
    if (runTest(frame, test, "Complete") == TestEnd::Canceled) return;
}

}  // namespace

void AddSelfTestBody(MacroBodyTable& bodies) { bodies[kCodeSelfTest] = selfTest; }
