// The "Self test" box: it names the emulator self test that runs while its owner polls
// the emulator, and its Stop asks the owner to end the test at its next look.
#pragma once

#include "platform/ui/Dialog.h"

class CSelfTestDialog : public CDialog {
 public:
  enum { IDD = 161, IDC_TEXT = 1515, IDC_STOP = 1050 };
  explicit CSelfTestDialog(CString message, CWnd* parent = nullptr)
      : CDialog(IDD, parent), m_strMessage(std::move(message)) {}

  BOOL OnInitDialog() override;
  void OnStop() { m_bStop = 1; }
  // Esc asks as Stop does; the owner destroys the box.
  void OnCancel() override { OnStop(); }

  int m_bStop = 0;
  CString m_strMessage;

  DECLARE_MESSAGE_MAP()
};
