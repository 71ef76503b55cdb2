// The user-interface service of a program without windows: messages and progress lines go
// to the error stream; a question is asked on the terminal when the input is one, and
// otherwise takes the box's default button at once, so that nothing waits on a pipe or
// a closed input.
#pragma once

#include <cstdio>

#include "platform/ui/UiService.h"

class CConsoleUiService : public CUiService {
 public:
  CConsoleUiService(std::FILE* in, std::FILE* out, bool interactive);
  // Standard input and standard error; interactive when standard input is a terminal.
  CConsoleUiService();

  int MessageBox(const CString& text, const CString& caption, UINT type) override;
  std::unique_ptr<CProgressView> OpenProgressBox(const BoxSpec& box, std::function<void()> onStop) override;
  std::unique_ptr<CStatusBoxView> OpenStatusBox(const BoxSpec& box) override;
  void PumpPending() override {}
  // A modal dialog writes its caption and is closed at once (IDCANCEL), so nothing waits.
  int AnswerDialog(UINT templateId, const CString& caption) override;
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}

 private:
  int ask(const MessageBoxButtons& buttons);

  std::FILE* m_in;
  std::FILE* m_out;
  bool m_interactive;
};
