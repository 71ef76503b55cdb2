// The boxes of macro commands that wait on the user: "Data writing..." (dialog 162) stands
// while a port output repeats, until its Stop or Stop macro; "PAUSE" (dialog 248) holds
// the script until it is closed.
#pragma once

#include <functional>

#include "platform/ui/Dialog.h"

class CMainFrame;

class COutDialog : public CDialog {
 public:
  enum { IDD = 162, IDC_STOP = 1050 };
  COutDialog() : CDialog(IDD, nullptr) {}

  BOOL OnInitDialog() override;
  void OnStop() { m_bStop = 1; }
  // The box has no close box; Esc does not end it either.
  void OnCancel() override {}

  int m_bStop = 0;

  DECLARE_MESSAGE_MAP()
};

// Shows "Data writing..." and keeps the interface alive until Stop is clicked or the
// macro is stopped; then stopOutput ends the output and the box goes. The frame holds the
// box in m_pOutDialog meanwhile.
void ShowOutputUntilStopped(CMainFrame& frame, const std::function<void()>& stopOutput);

class CPauseDialog : public CDialog {
 public:
  enum { IDD = 248 };
  CPauseDialog() : CDialog(IDD, nullptr) {}
};
