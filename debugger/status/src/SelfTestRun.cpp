#include "status/SelfTestRun.h"

#include "platform/ui/UiService.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/SystemCommand.h"

namespace {

constexpr UINT kTestNames[kSelfTestCount] = {IDS_SELFTEST_GA_CORE, IDS_SELFTEST_GA_DEBUG, IDS_SELFTEST_CODE_MEMORY,
                                             IDS_SELFTEST_SYSTEM_RAM, IDS_SELFTEST_EEPROM};
constexpr WORD kStateDone = 0, kStateRunning = 1, kStateFailed = 2;
constexpr int kRunningPollMs = 1000;
// An answer that is none of the three is asked again after this short pause, so that a
// wrong answer does not spin; a test that has not finished within the limit gives up.
constexpr int kOtherPollMs = 30;
constexpr uint64_t kTestLimitMs = 60000;

// The box while the test runs; it goes with the test.
struct OpenBox {
  CSelfTestDialog box;
  CSelfTestDialog** kept;
  OpenBox(const CString& name, CSelfTestDialog** where) : box(name), kept(where) {
    if (!box.Create(CSelfTestDialog::IDD)) return;
    box.ShowWindow(SW_SHOW);
    if (kept) *kept = &box;
  }
  ~OpenBox() {
    if (kept) *kept = nullptr;
    box.DestroyWindow();
  }
};

}  // namespace

SelfTestEnd RunSelfTest(int test, const char* successText, const SelfTestHooks& hooks) {
  CNqBaseApp& app = *GetNqBaseApp();
  const CString name = app.LoadResourceString(kTestNames[test - 1]);
  CSystemCommand().StartSelfTest(static_cast<BYTE>(test));
  hooks.log("\r\n" + name.str() + " : ");
  OpenBox open(name, hooks.openBox);
  CUiService& ui = GetUiService();
  const uint64_t limit = ui.NowMs() + kTestLimitMs;
  for (;;) {
    hooks.pump();
    if (hooks.stopRequested(open.box)) return SelfTestEnd::Canceled;
    WORD state = kStateFailed;
    // A check that failed has been reported; the test counts as failed.
    CSystemCommand().CheckSelfTest(&state);
    if (state == kStateDone || state == kStateFailed) {
      hooks.log(state == kStateDone ? successText : "Failed");
      return SelfTestEnd::Finished;
    }
    if (ui.NowMs() >= limit) {
      hooks.log(app.LoadResourceString(IDS_COMM_TIMEOUT_ERROR).str());
      return SelfTestEnd::Finished;
    }
    hooks.pause(state == kStateRunning ? kRunningPollMs : kOtherPollMs);
    if (state == kStateRunning && hooks.runningEndsTest) return SelfTestEnd::Finished;
  }
}
