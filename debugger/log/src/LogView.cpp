/*
 * Holds the log's text and carries it to the transcript, to files and to the project record. Both
 * append methods write to the transcript, insert into the text view and then update the remembered
 * last line, which clearing the text leaves alone. The view keeps LF line ends, and saving turns
 * them into CR LF. Hiding goes through the application's View > Log command, which keeps the
 * shared window count in step. The frame's placement is handed to the application on destruction
 * and applied again when the window is next created.
 */
#include "log/LogView.h"

#include <cctype>
#include <cstdio>

#include "platform/AppendingFile.h"
#include "platform/Path.h"
#include "platform/ReplacingFile.h"
#include "resources/VexoStrings.h"
#include "shell/ProjectRecord.h"

IMPLEMENT_DYNCREATE(CLogDoc, CDocument)
IMPLEMENT_DYNCREATE(CLogView, CTextView)

namespace {

constexpr std::size_t kLastLineLimit = 300;
constexpr std::size_t kWordLimit = 123;
constexpr UINT kCloseActiveWindow = 32818;
constexpr BYTE kLogRecordType = 22;
constexpr UINT kContextMenu = 121;
constexpr UINT kClearLog = 32950;
constexpr UINT kSaveLog = 32948;

CNqBaseApp& app() { return *GetNqBaseApp(); }

std::FILE* g_pTranscript = nullptr;

// The stream is borrowed: it is flushed after each text but not closed here, so the caller must
// stop the transcript before closing it.
void writeTranscript(const CString& text) {
  if (!g_pTranscript) return;
  std::string lines = NormalizeLineBreaks(text.str());
  std::fwrite(lines.data(), 1, lines.size(), g_pTranscript);
  std::fflush(g_pTranscript);
}

// Expects bare LF line ends, as in the view's text; a CR LF already there would come out as CR CR
// LF.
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

// A chosen name without an extension gets "log" ("name." gets only the letters).
std::string withLogExtension(const std::string& path) {
  const std::size_t dot = platform::extensionDot(path);
  if (dot == std::string::npos) return path + ".log";
  return dot + 1 == path.size() ? path + "log" : path;
}

bool replace(const CString& path, const std::string& bytes) {
  platform::ReplacingFile file;
  if (!file.open(path.str())) return false;
  // A short write discards the new file, so the old one stays; the new text takes its place when
  // commit succeeds.
  if (!writeAll(file.stream(), bytes)) {
    file.discard();
    return false;
  }
  return file.commit();
}

}  // namespace

BEGIN_MESSAGE_MAP(CLogView, CTextView)
  ON_COMMAND(kCloseActiveWindow, OnWindowCloseActive)
  ON_COMMAND(kClearLog, OnClearLog)
  ON_COMMAND(kSaveLog, OnSaveLog)
  ON_COMMAND(ID_EDIT_CUT, OnEditCut)
  ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
  ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
  ON_COMMAND(ID_EDIT_CLEAR, OnEditClear)
  ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
  ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateNeedsSelection)
  ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateNeedsSelection)
  ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateNeedsSelection)
END_MESSAGE_MAP()

CLogView::~CLogView() = default;

// Just the first break character is dropped, so CR LF followed by ">GO" is remembered as LF and
// ">GO". The limit applies to a text that starts a line, not to what is joined on later.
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

// Counting starts at 1, so an n of 0 or less matches no word and gives an empty string. In " PC  =
// 0123H" word 3 is 0123H, since "=" is word 2. The casts to unsigned char are needed because
// isspace is undefined for negative values other than EOF.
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
  // An append that fails leaves the old file as it was, as a failed replace does.
  bool saved = append ? platform::appendToFile(path.str(), bytes) == 0 : replace(path, bytes);
  if (!saved) {
    app().ShowMessageId(IDS_CANNOT_WRITE_FILE, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
    return;
  }
  // The flag is cleared after a write that succeeded, so a failed save leaves the log marked as
  // modified.
  SetModified(FALSE);
}

void CLogView::SetPlacement(WINDOWPLACEMENT placement) {
  if (CFrameWnd* frame = GetParentFrame()) frame->SetWindowPlacement(&placement);
}

int CLogView::WriteProjectRecord(std::ostream& out) {
  if (g_nLogWindows) WriteFrameRecord(out, kLogRecordType, GetParentFrame());
  return 1;
}

void CLogView::OnInitialUpdate() {
  CNqBaseApp& a = app();
  SetFont(a.GetFontLog());
  SetColors(a.GetColorLogChar(), a.GetColorLogBack());
  // The user may type into the log; a macro makes it read-only while it runs.
  SetReadOnly(FALSE);
  if (auto* frame = dynamic_cast<CMDIChildWnd*>(GetParentFrame())) {
    frame->SetWindowText(a.LoadResourceString(IDS_LOG_TITLE));
    // This is the default position; createLogWindow applies a saved placement after this update.
    frame->MoveWindow(RECT{0, 0, 620, 400});
  }
  CTextView::OnInitialUpdate();
}

void CLogView::OnDestroy() {
  WINDOWPLACEMENT placement;
  // placement is filled when both tests pass, so nothing is saved for a view without a frame.
  if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetWindowPlacement(&placement))
    app().SetLogPlacement(placement);
}

void CLogView::OnWindowCloseActive() {
  // OnViewLog toggles; without the test, a log already hidden would be shown again.
  if (g_nLogWindows) app().OnViewLog();
}

void CLogView::BuildContextMenu(CMenu& menu) const {
  const CResourceSet* resources = AfxGetResourceSet();
  const MenuDef* def = resources ? resources->FindMenu(kContextMenu) : nullptr;
  // The commands sit under the menu's first item. If the resource cannot be found, the menu stays
  // empty.
  if (!def || def->count < 1 || !def->items[0].items) return;
  menu.Load(def->items[0].items, def->items[0].count);
  if (HasSelection()) return;
  for (UINT id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_CLEAR}) menu.EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
}

void CLogView::OnContextMenu(CWnd*, CPoint) {
  CMenu menu;
  BuildContextMenu(menu);
  // TrackPopupMenu gives back the chosen command, 0 for none, and OnCmdMsg sends it through the
  // message map like a menu command.
  if (UINT chosen = TrackPopupMenu(menu)) OnCmdMsg(chosen, CN_COMMAND, nullptr);
}

void CLogView::OnUpdateNeedsSelection(CCmdUI* pCmdUI) { pCmdUI->Enable(HasSelection()); }

void CLogView::OnSaveLog() {
  CNqBaseApp& a = app();
  FileDialogRequest request;
  request.open = FALSE;
  request.title = a.LoadResourceString(IDS_SAVE_LOG_TITLE);
  request.filter = a.LoadResourceString(IDS_LOG_FILE_FILTER);
  request.defaultExt = "log";
  CString chosen;
  if (GetUiService().ChooseFile(request, &chosen) != IDOK) return;
  const std::string path = withLogExtension(chosen.str());
  if (!replace(CString(path.c_str()), withCrLf(GetText()))) {
    a.ShowMessageId(IDS_CANNOT_WRITE_FILE, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
    return;
  }
  SetModified(FALSE);
  if (CFrameWnd* frame = GetParentFrame())
    frame->SetWindowText(a.LoadResourceString(IDS_LOG_TITLE) + " : " + platform::fileNameOf(path).c_str());
}
