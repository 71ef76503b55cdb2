// View > Log: the log window is created once, then only shown and hidden.
#include <ctime>

#include "log/LogView.h"

namespace {

// The child frame below the log window in the activation order, or null.
CMDIChildWnd* frameAfter(CMDIChildWnd* frame) {
  // The loop stops one short of the end, so the last child has no follower and gives null. Writing
  // the bound as i + 1 also keeps an empty list from wrapping the unsigned size.
  CMDIFrameWnd* main = frame->GetMDIFrame();
  if (!main) return nullptr;
  const std::vector<CMDIChildWnd*>& children = main->Children();
  for (std::size_t i = 0; i + 1 < children.size(); ++i)
    if (children[i] == frame) return children[i + 1];
  return nullptr;
}

// When the frame cannot be made, the document is removed again and no global is set, so the next
// View > Log tries once more.
void createLogWindow(CNqBaseApp& app, CMultiDocTemplate* docTemplate = g_pLogTemplate) {
  if (!docTemplate) return;
  auto* doc = static_cast<CLogDoc*>(docTemplate->CreateNewDocument());
  auto* frame = doc ? dynamic_cast<CMDIChildWnd*>(docTemplate->CreateNewFrame(doc)) : nullptr;
  if (!frame || !frame->LoadFrame(static_cast<UINT>(app.m_nFrameResourceId))) {
    delete frame;
    if (doc) docTemplate->RemoveDocument(doc);
    return;
  }
  g_pLogDoc = doc;
  g_pLogFrame = frame;
  docTemplate->InitialUpdateFrame(frame, doc);
  frame->ShowWindow(SW_SHOWNORMAL);
  // The first update puts the frame at its default position, so a saved placement has to be
  // applied after it.
  if (app.m_bSavedLogPlacement) frame->SetWindowPlacement(&app.m_wpLog);
  g_nLogWindows += 1;
  g_bLogWindowCreated = 1;
}

}  // namespace

// Once the window exists each call toggles it, so code that just wants the log open tests
// g_bLogWindowCreated first.
void CNqBaseApp::OnViewLog() {
  if (!g_bLogWindowCreated) {
    createLogWindow(*this);
    return;
  }
  if (!g_pLogFrame) return;
  if (g_nLogWindows == 0) {
    g_pLogFrame->ShowWindow(SW_SHOWNORMAL);
    g_pLogFrame->MDIActivate();
    g_nLogWindows = 1;
    // An open status window is made again and so comes above the log window (through the
    // application's table: View > Status belongs to view management).
    constexpr UINT kViewStatus = 32791;
    OnCmdMsg(kViewStatus, CN_COMMAND, nullptr);
    OnCmdMsg(kViewStatus, CN_COMMAND, nullptr);
    return;
  }
  CMDIChildWnd* next = frameAfter(g_pLogFrame);
  g_pLogFrame->ShowWindow(SW_HIDE);
  if (next) next->MDIActivate();
  g_nLogWindows = 0;
}

void CNqBaseApp::OnUpdateViewLog(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck(g_nLogWindows ? 1 : 0);
  // This blocks the menu item alone. OnViewLog does not test these flags, so a message logged
  // during a macro can still create the window.
  pCmdUI->Enable(!m_bBusy && !m_bMacroRunning);
}

void CNqBaseApp::SetLogPlacement(WINDOWPLACEMENT placement) {
  m_wpLog = placement;
  m_bSavedLogPlacement = 1;
}

CLogView* FirstLogView() {
  for (CMultiDocTemplate* docTemplate : {g_pLogTemplate, g_pSelfTestLogTemplate}) {
    if (!docTemplate) continue;
    for (POSITION pos = docTemplate->GetFirstDocPosition(); pos;) {
      CDocument* doc = docTemplate->GetNextDoc(pos);
      POSITION views = doc->GetFirstViewPosition();
      if (views) return dynamic_cast<CLogView*>(doc->GetNextView(views));
    }
  }
  return nullptr;
}

// Both kinds of log share one created flag: if the ordinary log was made first, it is that window
// which is shown here.
CLogView* ShowDiagnosticsLog(CNqBaseApp& app) {
  if (!g_bLogWindowCreated) {
    createLogWindow(app, g_pSelfTestLogTemplate);
  } else if (g_pLogFrame && g_nLogWindows == 0) {
    g_pLogFrame->ShowWindow(SW_SHOWNORMAL);
    g_pLogFrame->EnableWindow(TRUE);
    g_pLogFrame->MDIActivate();
    g_nLogWindows = 1;
  }
  return FirstLogView();
}

void CLogWindowSink::AppendLog(const CString& text) {
  if (!g_bLogWindowCreated) m_app.OnViewLog();
  // A hidden log takes the text and stays hidden; if creation failed there is no view and the text
  // is dropped.
  if (CLogView* view = FirstLogView()) view->AppendLog(text);
}

void AppendTimeStampedLogLine(CNqBaseApp& app, const char* label) {
  if (!g_bLogWindowCreated) app.OnViewLog();
  CLogView* view = FirstLogView();
  if (!view) return;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The date's ten characters and the terminator fill the 11 bytes; the time needs 9.
  char date[11], time[11];
  std::strftime(date, sizeof date, "%Y/%m/%d", &local);
  std::strftime(time, sizeof time, "%H:%M:%S", &local);
  view->AppendLog(CString("\r\n") + label + date + " " + time);
}
