#include "macrorun/MacroOutputDialogs.h"

#include <algorithm>

#include "frame/MainFrame.h"
#include "macrorun/MacroBodyFamilies.h"
#include "macrorun/MacroStop.h"
#include "macrorun/MacroWait.h"
#include "platform/ui/EventWait.h"

BEGIN_MESSAGE_MAP(COutDialog, CDialog)
  ON_BN_CLICKED(COutDialog::IDC_STOP, OnStop)
END_MESSAGE_MAP()

namespace {

// How long a pass of the output's wait sleeps at most when nothing arrives.
constexpr int kOutputPollMs = 30;

constexpr int kCodePause = 2000;

// PAUSE: the script waits until the box is closed; its answer is not used.
void MacroPauseBox(CMainFrame&, MacroInfo&) {
  CPauseDialog box;
  box.DoModal();
}

}  // namespace

BOOL COutDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_bStop = 0;
  CenterWindow();
  return TRUE;
}

void ShowOutputUntilStopped(CMainFrame& frame, const std::function<void()>& stopOutput) {
  COutDialog box;
  const bool shown = box.Create(COutDialog::IDD) != 0;
  if (shown) {
    box.ShowWindow(SW_SHOW);
    frame.m_pOutDialog = &box;
  }
  while (shown && !box.m_bStop && !MacroStopRequested()) {
    PumpMacroMessages();
    if (box.m_bStop || MacroStopRequested()) break;
    const int untilTimer = AfxMsUntilNextTimer();
    AfxWaitForEvent(untilTimer < 0 ? kOutputPollMs : std::min(untilTimer, kOutputPollMs));
  }
  stopOutput();
  frame.m_pOutDialog = nullptr;
  box.DestroyWindow();
}

void AddPauseBody(MacroBodyTable& bodies) { bodies[kCodePause] = MacroPauseBox; }
