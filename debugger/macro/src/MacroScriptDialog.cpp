/*
 * Runs one typed macro command as a script: the text goes into a new temporary file, the frame
 * runs that file, and the file is then removed. A result of 1 counts as success and puts the text
 * into the history. The frame owns the window through m_pScriptDialog, while m_bScriptDialogOpen
 * says whether it is open. Closing the window clears only the flag; the object is deleted later,
 * by the toggle or by the menu update.
 */
#include "macrorun/MacroScriptDialog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "frame/MainFrame.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

BEGIN_MESSAGE_MAP(CMacroScriptDialog, CDialog)
  ON_BN_CLICKED(CMacroScriptDialog::IDC_HELP, OnHelp)
END_MESSAGE_MAP()

namespace {

// A new file only the user can read and write, in the user's temporary folder; its path,
// or empty when none could be made. A fixed name there could be another user's link.
std::string writePrivateScript(const CString& command) {
  const char* folder = std::getenv("TMPDIR");
  std::string path = std::string(folder && *folder ? folder : "/tmp") + "/vexo-command-XXXXXX.mcr";
  // The 4 is the length of ".mcr". The call replaces the six X characters in place, so path holds
  // the real name from here on.
  const int fd = ::mkstemps(path.data(), 4);
  if (fd < 0) return {};
  const std::string& text = command.str();
  std::size_t written = 0;
  // A write may take fewer bytes than asked, so the rest is sent again from where it ended.
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  // A write error can surface only at close, so a failed close also counts as a file not written.
  const bool closed = ::close(fd) == 0;
  if (written == text.size() && closed) return path;
  ::unlink(path.c_str());
  return {};
}

}  // namespace

int RunTypedMacroCommand(CMainFrame& frame, const CString& command) {
  const std::string path = writePrivateScript(command);
  if (path.empty()) {
    GetNqBaseApp()->ShowMessageId(IDS_CANNOT_WRITE_FILE, MB_ICONSTOP, static_cast<UINT>(-1));
    return 0;
  }
  const CString currentFolder;
  const int result = frame.RunMacro(CString(path), &currentFolder);
  ::unlink(path.c_str());
  return result;
}

void CMacroScriptDialog::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_COMMAND, m_comboCommand); }

BOOL CMacroScriptDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  m_comboCommand.LimitText(kMaxCommandChars);
  CStringList& history = GetNqBaseApp()->m_History[10];
  for (POSITION pos = history.GetHeadPosition(); pos;) m_comboCommand.AddString(history.GetNext(pos));
  return TRUE;
}

void CMacroScriptDialog::OnOK() {
  UpdateData(TRUE);
  const CString text = m_comboCommand.GetWindowText();
  if (text.IsEmpty()) return;
  auto* frame = dynamic_cast<CMainFrame*>(GetNqBaseApp()->m_pMainWnd);
  // A command that did not return 1 stays in the box, where it can be corrected and run again.
  if (!frame || RunTypedMacroCommand(*frame, text) != 1) return;
  m_comboCommand.SetWindowText("");
  GetNqBaseApp()->AddScriptHistory(text);
  m_comboCommand.InsertString(0, text);
}

void CMacroScriptDialog::OnCancel() {
  // The object is still running this method, so it is not deleted here.
  if (auto* frame = dynamic_cast<CMainFrame*>(GetNqBaseApp()->m_pMainWnd)) frame->m_bScriptDialogOpen = 0;
  CDialog::OnCancel();
}

void CMacroScriptDialog::OnHelp() {
  GetUiService().ShowHelpTopic(GetNqBaseApp()->LoadResourceString(IDS_HELP_EXE_SCRIPT));
}

// --- The frame's toggle: the window opens, or the open one closes.

void CMainFrame::OnToolScriptCommand() {
  if (m_bScriptDialogOpen) {
    delete m_pScriptDialog;
    m_pScriptDialog = nullptr;
    m_bScriptDialogOpen = 0;
    return;
  }
  delete m_pScriptDialog;  // one the user closed before the menu was updated
  m_pScriptDialog = new CMacroScriptDialog;
  if (!m_pScriptDialog->Create(CMacroScriptDialog::IDD)) {
    delete m_pScriptDialog;
    m_pScriptDialog = nullptr;
    return;
  }
  m_pScriptDialog->ShowWindow(SW_SHOW);
  m_bScriptDialogOpen = 1;
}

void CMainFrame::OnUpdateToolScriptCommand(CCmdUI* pCmdUI) {
  const CNqBaseApp& a = *GetNqBaseApp();
  pCmdUI->Enable(!a.m_bRunning && !a.m_bStepping && !a.m_bBusy && !a.m_bMacroRunning);
  pCmdUI->SetCheck(m_bScriptDialogOpen ? 1 : 0);
  // A pointer left while the flag is 0 means that the user closed the window.
  if (!m_bScriptDialogOpen && m_pScriptDialog) {
    delete m_pScriptDialog;
    m_pScriptDialog = nullptr;
  }
}
