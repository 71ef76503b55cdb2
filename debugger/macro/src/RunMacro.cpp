// The macro run driver: loads a script through the debugger's macro class, then hands
// its commands one at a time to their bodies, echoing each into the log, keeping the
// interface alive between commands and checking that the target can carry it out.
//
// While a run lasts, m_bMacroRunning is 1: messages go into the log, the log and the
// view frames take no input and a second run is refused. The Stop macro command clears
// the flag; the next command then asks whether to end the run.
#include "MacroErrorReport.h"
#include "frame/MainFrame.h"
#include "log/LogView.h"
#include "macrorun/MacroDispatch.h"
#include "macrorun/MacroRun.h"
#include "macrorun/MacroStop.h"
#include "macrorun/MacroVexo.h"
#include "platform/ui/RecentFileList.h"
#include "platform/ui/UiService.h"
#include "platform/ui/Wnd.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

namespace {

CNqBaseApp& app() { return *GetNqBaseApp(); }

// The message of a load error, 0 for one the log does not show.
UINT loadErrorText(MacroErrorEnum error) {
  switch (error) {
    case MacroErrorExpression: return IDS_MACRO_INVALID_EXPRESSION;
    case MacroErrorSyntax: return IDS_MACRO_INVALID_SYNTAX;
    case MacroErrorLabelTwice: return IDS_MACRO_DUPLICATE_LABEL;
    case MacroErrorOption: return IDS_MACRO_INVALID_OPTION;
    case MacroErrorUnit: return IDS_MACRO_INVALID_UNIT;
    case MacroErrorNoLabel: return IDS_MACRO_LABEL_NOT_FOUND;
    default: return 0;
  }
}

void reportToStream(const MacroErrorInfo& error, const CString& text) {
  ReportMacroError(error.fileName, error.line, text.str());
}

// A line error as the log shows it: "\r\nLine n : text".
void appendLineError(CLogView& log, int line, UINT textId, bool atCaret) {
  CString text("\r\nLine " + std::to_string(line) + " : " + app().LoadResourceString(textId).str());
  if (atCaret)
    log.AppendLogAtCaret(text);
  else
    log.AppendLog(text);
}

void reportLoadError(CMacroVexo& macro, CLogView& log) {
  MacroErrorInfo error;
  macro.GetMacroError(error);
  CNqBaseApp& a = app();
  UINT textId = 0;
  if (error.error == MacroErrorCannotOpen || error.error == MacroErrorStackOverflow) {
    textId = error.error == MacroErrorCannotOpen ? IDS_MACRO_OPEN_ERROR : IDS_MACRO_STACK_OVERFLOW;
    a.ShowMessageId(textId, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
  } else if ((textId = loadErrorText(error.error)) != 0) {
    appendLineError(log, error.line, textId, false);
  }
  if (textId) reportToStream(error, a.LoadResourceString(textId));
}

// Every log document's first view frame takes input again, or stops taking it.
void enableLogFrames(BOOL enable) {
  if (!g_pLogTemplate) return;
  for (POSITION pos = g_pLogTemplate->GetFirstDocPosition(); pos;) {
    CDocument* doc = g_pLogTemplate->GetNextDoc(pos);
    POSITION viewPos = doc->GetFirstViewPosition();
    CView* view = viewPos ? doc->GetNextView(viewPos) : nullptr;
    if (CFrameWnd* frame = view ? view->GetParentFrame() : nullptr) frame->EnableWindow(enable);
  }
}

// The folder of a script path, up to and including its last separator.
CString folderOf(const CString& path) {
  const std::string& p = path.str();
  std::size_t slash = p.find_last_of("/\\");
  return slash == std::string::npos ? CString() : CString(p.substr(0, slash + 1));
}

// The run state ends: the log frames and view frames take input again.
void endRunState() {
  CNqBaseApp& a = app();
  a.m_bMacroRunning = 0;
  a.m_macroMessageReport = nullptr;
  enableLogFrames(TRUE);
  a.EnableViewFrames(TRUE);
}

void echoCommand(CLogView& log, bool& echo, const MacroInfo& info) {
  if (info.params.GetSize() == 0) return;
  const MacroParam& first = info.params[0];
  if (first.kind == MacroKindEchoOn) {
    echo = true;
  } else if (first.kind == MacroKindEchoOff) {
    echo = false;
  } else {
    if (!echo) log.AppendLogAtCaret("\r\n> ");
    log.AppendLogAtCaret(first.text ? first.text : "");
  }
}

}  // namespace

int CMainFrame::RunMacro(const CString& path, const CString* macroFolder) {
  CNqBaseApp& a = app();
  m_nMacroRunEnd = MacroRunEnd::NotStarted;
  if (!g_bLogWindowCreated) a.OnViewLog();
  CLogView* log = FirstLogView();
  if (!log) return -1;
  m_pLogView = log;
  if (a.m_bRunning || a.m_bStepping || a.m_bBusy || a.m_bMacroRunning) {
    a.DoMessageBox(a.LoadResourceString(IDS_OTHER_JOBS_RUNNING), MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
    return -1;
  }
  if (m_macroBodies.empty()) m_macroBodies = DefaultMacroBodies();

  CMacroVexo macro;
  if (!macro.MacroInit(path.GetString())) {
    reportLoadError(macro, *log);
    macro.MacroEnd();
    return -1;
  }
  a.m_bMacroRunning = 1;
  // A message that goes to the log instead of a box is a command's error.
  a.m_macroMessageReport = [this](const CString& text) { MacroCommandError(*this, text.str()); };
  enableLogFrames(FALSE);
  m_strMacroFolder = macroFolder ? *macroFolder : folderOf(path);
  a.EnableViewFrames(FALSE);
  m_wndToolBar.OnUpdateCmdUI(this, FALSE);
  bool echo = true;
  log->AppendLog("");
  log->SetReadOnly(TRUE);

  MacroInfo info;
  MacroErrorEnum error = MacroErrorNone;
  m_nMacroRunEnd = MacroRunEnd::Completed;
  while (macro.GetMacroInfo(info, error)) {
    SetMacroCommandPlace(macro.GetScriptFileName(), info.line);
    // The commands of a guard (IF ... THEN, IF ... GOTO) carry no text of their own: the
    // IF's line stands for them. An ECHO's text is its own.
    if (echo && (!info.text.IsEmpty() || info.code == MacroCodeEcho)) {
      log->AppendLogAtCaret("\r\n> ");
      log->AppendLogAtCaret(info.text);
    }
    // The run-state pane says "MACRO" while the flag is set.
    m_wndStatusBar.OnUpdateCmdUI(this, FALSE);
    if (MacroStopConfirmed(*this)) break;
    PumpMacroMessages();
    if (info.code == MacroCodeEcho) {
      echoCommand(*log, echo, info);
      continue;
    }
    if (info.code == kMacroCodeExit) {
      // The debugger closes after the run; the log is not made writable again.
      macro.MacroEnd();
      log->ClearLog();
      endRunState();
      m_wndStatusBar.OnUpdateCmdUI(this, FALSE);
      PostMessage(WM_CLOSE);
      return 1;
    }
    if (info.code == kMacroCodeClearLog) {
      log->ClearLog();
      continue;
    }
    const MacroDispatch dispatch = DispatchMacroCommand(a, info.code);
    if (dispatch.ignored) continue;
    auto body = m_macroBodies.find(dispatch.bodyCode);
    if (dispatch.refusal || body == m_macroBodies.end()) {
      const CString refusal = a.LoadResourceString(dispatch.refusal ? dispatch.refusal : IDS_MACRO_INVALID_COMMAND);
      log->AppendLogAtCaret("\r\n");
      log->AppendLogAtCaret(refusal);
      MacroCommandError(*this, refusal.str());
      continue;
    }
    body->second(*this, info);
    // A body that took Stop macro between its items has ended the run.
    if (m_nMacroRunEnd == MacroRunEnd::Aborted) break;
  }
  if (error == MacroErrorExpression || error == MacroErrorStackOverflow) {
    m_nMacroRunEnd = MacroRunEnd::Aborted;
    MacroErrorInfo where;
    macro.GetMacroError(where);
    const UINT textId = error == MacroErrorExpression ? IDS_MACRO_INVALID_EXPRESSION : IDS_MACRO_STACK_OVERFLOW;
    appendLineError(*log, where.line, textId, true);
    reportToStream(where, a.LoadResourceString(textId));
  }
  macro.MacroEnd();
  log->SetReadOnly(FALSE);
  endRunState();
  m_wndStatusBar.OnUpdateCmdUI(this, FALSE);
  return 1;
}

void CMainFrame::OnToolRunMacro() {
  CNqBaseApp& a = app();
  FileDialogRequest request;
  request.open = TRUE;
  request.title = a.LoadResourceString(IDS_READ_MACRO_TITLE);
  request.filter = a.LoadResourceString(IDS_MACRO_FILE_FILTER);
  request.defaultExt = "mcr";
  request.initialFolder = a.m_strMacroDir;
  CString path;
  if (GetUiService().ChooseFile(request, &path) != IDOK) return;
  const std::string& p = path.str();
  std::size_t slash = p.find_last_of("/\\");
  std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
  if (name.find('.') == std::string::npos)
    path = p + ".mcr";
  else if (!name.empty() && name.back() == '.')
    path = p + "mcr";
  RunMacroAndRemember(path);
}

int CMainFrame::RunMacroAndRemember(const CString& path) {
  CNqBaseApp& a = app();
  const int result = RunMacro(path);
  if (result == 1 && a.m_pRecentFileList) {
    a.m_pRecentFileList->Add(path.GetString());
    a.RebuildRecentFileMenu();
  }
  return result;
}

void CMainFrame::OnToolStopMacro() { app().m_bMacroRunning = 0; }
