#include "log/LogView.h"

#include <cctype>
#include <cstdio>

#include "platform/ReplacingFile.h"
#include "resources/VexoStrings.h"

IMPLEMENT_DYNCREATE(CLogDoc, CDocument)
IMPLEMENT_DYNCREATE(CLogView, CTextView)

namespace {

constexpr std::size_t kLastLineLimit = 300;
constexpr std::size_t kWordLimit = 123;
constexpr UINT kCloseActiveWindow = 32818;

CNqBaseApp& app() { return *GetNqBaseApp(); }

std::FILE* g_pTranscript = nullptr;

void writeTranscript(const CString& text) {
  if (!g_pTranscript) return;
  std::string lines = NormalizeLineBreaks(text.str());
  std::fwrite(lines.data(), 1, lines.size(), g_pTranscript);
  std::fflush(g_pTranscript);
}

std::string withCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

bool writeAll(std::FILE* stream, const std::string& bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

bool appendTo(const CString& path, const std::string& bytes) {
  std::FILE* stream = std::fopen(path.GetString(), "ab");
  if (!stream) return false;
  bool written = writeAll(stream, bytes);
  return (std::fclose(stream) == 0) && written;
}

bool replace(const CString& path, const std::string& bytes) {
  platform::ReplacingFile file;
  if (!file.open(path.str())) return false;
  if (!writeAll(file.stream(), bytes)) {
    file.discard();
    return false;
  }
  return file.commit();
}

}  // namespace

BEGIN_MESSAGE_MAP(CLogView, CTextView)
  ON_COMMAND(kCloseActiveWindow, OnWindowCloseActive)
END_MESSAGE_MAP()

CLogView::~CLogView() = default;

void CLogView::rememberLastLine(const std::string& text) {
  if (text.empty()) return;
  if (text[0] == '\n' || text[0] == '\r')
    m_strLastLine = text.substr(1, kLastLineLimit);
  else
    m_strLastLine += text;
}

void SetLogTranscript(std::FILE* stream) { g_pTranscript = stream; }

void CLogView::AppendLog(const CString& text) {
  writeTranscript(text);
  MoveCaretToEnd();
  InsertAtCaret(text);
  SetModified(TRUE);
  rememberLastLine(text.str());
}

void CLogView::AppendLogAtCaret(const CString& text) {
  writeTranscript(text);
  InsertAtCaret(text);
  rememberLastLine(text.str());
}

CString CLogView::GetLastLineWord(int n) const {
  const std::string& line = m_strLastLine.str();
  int word = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i == line.size()) break;
    std::size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (++word == n) return line.substr(start, std::min(i - start, kWordLimit));
  }
  return CString();
}

void CLogView::ClearLog() {
  CNqBaseApp& a = app();
  // The question is the view's own, never logged.
  if (!a.m_bMacroRunning &&
      a.DoMessageBox(a.LoadResourceString(IDS_CLEAR_LOG_QUESTION), MB_OKCANCEL | MB_ICONQUESTION,
                     static_cast<UINT>(-1)) != IDOK)
    return;
  ClearText();
  SetModified(FALSE);
}

void CLogView::SaveLogTo(const CString& path, BOOL append) {
  std::string bytes = withCrLf(GetText());
  bool saved = append ? appendTo(path, bytes) : replace(path, bytes);
  if (!saved) {
    app().ShowMessageId(IDS_CANNOT_WRITE_FILE, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
    return;
  }
  SetModified(FALSE);
}

void CLogView::OnInitialUpdate() {
  CNqBaseApp& a = app();
  SetFont(a.GetFontLog());
  SetColors(a.GetColorLogChar(), a.GetColorLogBack());
  if (auto* frame = dynamic_cast<CMDIChildWnd*>(GetParentFrame())) {
    frame->SetWindowText(a.LoadResourceString(IDS_LOG_TITLE));
    frame->MoveWindow(RECT{0, 0, 620, 400});
  }
  CTextView::OnInitialUpdate();
}

void CLogView::OnDestroy() {
  WINDOWPLACEMENT placement;
  if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetWindowPlacement(&placement))
    app().SetLogPlacement(placement);
}

void CLogView::OnWindowCloseActive() {
  if (g_nLogWindows) app().OnViewLog();
}
