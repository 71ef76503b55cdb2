// "Break details" (dialog 202): every cause of the last stop by its full name (channel
// numbers included), sorted, and the break address with its symbol; "&Jump" shows the
// address in the source window (where the debug information has a line for it) or the
// disassembly window. It reads what the target layer holds and sends nothing.
//
// The on-chip debug emulator and the newer in-circuit emulators (kinds 5, 7, 8) report
// no usable break address, nor does a reduced debug mode with hardware breakpoints: the
// address list then stays empty and, with "&Jump" and its label, disabled.
#pragma once

#include "platform/ui/Dialog.h"
#include "status/StatusLines.h"

class CStatusBsDialog : public CDialog {
 public:
  enum { IDD = 202, IDC_ADDRESS_LABEL = 1353, IDC_ADDRESS = 1255, IDC_SOURCE = 1257, IDC_JUMP = 8, IDC_HELP = 9 };
  explicit CStatusBsDialog(CStatusTarget& target) : CDialog(IDD), m_target(target) {}

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnJump();
  void OnHelp();

  CListBox m_lbSource;
  CListBox m_lbAddress;

  DECLARE_MESSAGE_MAP()

 private:
  void enableAddress(BOOL enable);
  CStatusTarget& m_target;
};

// The source window at the address when the debug information has a line for it, else the
// disassembly window: the first window of the kind, opened when none is, made the active
// one.
void JumpToCodeWindow(CNqBaseApp& app, DWORD linear);
