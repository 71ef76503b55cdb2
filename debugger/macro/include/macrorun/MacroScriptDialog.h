// "Script command" (dialog 188): one macro command typed and run at once, while the
// window stays open for the next. The command runs from a private script file that is
// gone again after the run; relative file names in it mean the process's current folder.
// The list offers the earlier commands, most recent first.
#pragma once

#include "platform/ui/Dialog.h"

class CMacroScriptDialog : public CDialog {
 public:
  enum { IDD = 188, IDC_COMMAND = 1173, IDC_HELP = 9 };
  static constexpr int kMaxCommandChars = 500;
  CMacroScriptDialog() : CDialog(IDD, nullptr) {}

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // Execute: runs the typed command; the dialog stays open.
  void OnOK() override;
  // Close and the close box: the frame's flag clears, and the frame deletes the object.
  void OnCancel() override;
  void OnHelp();

  CComboBox m_comboCommand;

  DECLARE_MESSAGE_MAP()
};

class CMainFrame;
// Writes the command into a private file in the user's temporary folder ($TMPDIR, else
// /tmp) and runs it through the frame's driver with the current folder as the macro
// folder; the file is removed whatever the run's result. The driver's result (1 ran, -1
// did not start), or 0 when the file could not be written (message 7045 shown).
int RunTypedMacroCommand(CMainFrame& frame, const CString& command);
