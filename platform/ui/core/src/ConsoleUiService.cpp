#include "platform/ui/ConsoleUiService.h"

#include <unistd.h>

#include <cctype>
#include <string>

namespace {

const char* labelOf(int result) {
  switch (result) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
  }
  return "?";
}

class CConsoleProgress : public CProgressView {
 public:
  explicit CConsoleProgress(std::FILE* out) : m_out(out) {}
  void SetText(const CString& text) override { std::fprintf(m_out, "%s\n", text.GetString()); }
  // The percentage would fill the error stream with lines; only the texts are shown.
  void SetPercentText(const CString&) override {}
  void SetBarPos(int) override {}

 private:
  std::FILE* m_out;
};

class CConsoleStatus : public CStatusBoxView {
 public:
  explicit CConsoleStatus(std::FILE* out) : m_out(out) {}
  void SetText(const CString& text) override { std::fprintf(m_out, "%s\n", text.GetString()); }

 private:
  std::FILE* m_out;
};

}  // namespace

CConsoleUiService::CConsoleUiService(std::FILE* in, std::FILE* out, bool interactive)
    : m_in(in), m_out(out), m_interactive(interactive) {}

CConsoleUiService::CConsoleUiService() : CConsoleUiService(stdin, stderr, ::isatty(STDIN_FILENO) == 1) {}

int CConsoleUiService::MessageBox(const CString& text, const CString& caption, UINT type) {
  std::fprintf(m_out, "%s: %s\n", caption.GetString(), text.GetString());
  MessageBoxButtons buttons = ButtonsOf(type);
  if (buttons.count == 1 || !m_interactive) return buttons.defaultResult();
  return ask(buttons);
}

// Asks until an answer names a button by its first letter; an empty line or the end of
// the input takes the default button.
int CConsoleUiService::ask(const MessageBoxButtons& buttons) {
  for (;;) {
    for (int i = 0; i < buttons.count; ++i)
      std::fprintf(m_out, "%s%s", i ? " / " : "", labelOf(buttons.results[i]));
    std::fprintf(m_out, " [%s]? ", labelOf(buttons.defaultResult()));
    std::fflush(m_out);
    char line[80];
    if (!std::fgets(line, sizeof line, m_in) || line[0] == '\n') return buttons.defaultResult();
    for (int i = 0; i < buttons.count; ++i)
      if (std::toupper(static_cast<unsigned char>(line[0])) == labelOf(buttons.results[i])[0])
        return buttons.results[i];
  }
}

int CConsoleUiService::AnswerDialog(UINT, const CString& caption) {
  std::fprintf(m_out, "%s\n", caption.GetString());
  std::fflush(m_out);
  return IDCANCEL;
}

std::unique_ptr<CProgressView> CConsoleUiService::OpenProgressBox(const BoxSpec& box, std::function<void()>) {
  auto view = std::make_unique<CConsoleProgress>(m_out);
  view->SetText(box.text);
  return view;
}

std::unique_ptr<CStatusBoxView> CConsoleUiService::OpenStatusBox(const BoxSpec& box) {
  auto view = std::make_unique<CConsoleStatus>(m_out);
  view->SetText(box.text);
  return view;
}
