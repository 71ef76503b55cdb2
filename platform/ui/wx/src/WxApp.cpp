// The toolkit's application around the framework's: start, event loop, idle time,
// posted messages and the end of the program.
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/module.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "WxBoundary.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ModalState.h"
#include "platform/ui/WxBackend.h"

namespace {

bool g_bEnding = false;

// The framework's posted messages run from the toolkit's queue.
void installPostedMessageWake() {
  AfxSetPostedMessageWake([] {
    if (wxTheApp) wxTheApp->CallAfter([] { SafeCall(AfxPumpPostedMessages); });
  });
}

// The toolkit's native renderer is made once per process and keeps the generic renderer
// it was made with, which every end of the toolkit deletes (its module's exit). A process
// that starts the toolkit again, as a session does for each smoke test, would then draw
// list headings through the deleted renderer. The generic renderer is kept for the whole
// process: its module leaves the toolkit's list before the toolkit ends.
void keepGenericRenderer() {
  struct Modules : wxModule {
    static wxModuleList& all() { return ms_modules; }
  };
  // A copy: unregistering takes the module out of the list and deletes it.
  for (wxModule* module : wxModuleList(Modules::all()))
    if (wxStrcmp(module->GetClassInfo()->GetClassName(), wxT("wxGenericRendererModule")) == 0)
      wxModule::UnregisterModule(module);
}

}  // namespace

void AfxCallOnToolkitThread(std::function<void()> action) {
  if (wxTheApp) wxTheApp->CallAfter([action = std::move(action)] { SafeCall(action); });
}

namespace {

// A wait inside a command ends with the toolkit's next event, which the loop handles.
void installEventWait() {
  AfxSetEventWait([](int maxMs) {
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
      loop->DispatchTimeout(static_cast<unsigned long>(maxMs));
    else
      GetUiService().WaitMs(maxMs);
  });
}

// Counts the modal windows the toolkit runs: every dialog, message box and chooser enters
// and leaves through the toolkit's hook.
class CModalCount : public wxModalDialogHook {
 public:
  bool Running() const { return m_nDepth > 0; }

 protected:
  int Enter(wxDialog*) override {
    ++m_nDepth;
    return wxID_NONE;
  }
  void Exit(wxDialog*) override { --m_nDepth; }

 private:
  int m_nDepth = 0;
};

class CToolkitApp : public wxApp {
 public:
  explicit CToolkitApp(CWinApp* app) : m_pApp(app) {}

  bool OnInit() override {
    installPostedMessageWake();
    installEventWait();
    m_modalCount.Register();
    AfxSetModalLoopQuery([this] { return m_modalCount.Running(); });
    Bind(wxEVT_IDLE, &CToolkitApp::OnIdleTime, this);
    Bind(wxEVT_ACTIVATE_APP, &CToolkitApp::OnActivation, this);
    if (!m_pApp) return true;
    bool started = false;
    SafeCall([&] { started = m_pApp->InitInstance() != 0; });
    m_bInitialized = started;
    return started && !g_bEnding;
  }

  int OnExit() override {
    if (m_pApp && m_bInitialized) SafeCall([&] { m_nExitCode = m_pApp->ExitInstance(); });
    AfxSetPostedMessageWake(nullptr);
    AfxSetEventWait(nullptr);
    AfxSetModalLoopQuery(nullptr);
    m_modalCount.Unregister();
    wxApp::OnExit();
    return m_nExitCode;
  }

  int ExitCode() const { return m_nExitCode; }

 private:
  void OnIdleTime(wxIdleEvent& event) {
    event.Skip();
    CWinApp* app = AfxGetApp();
    if (app) SafeCall([&] { app->OnIdle(0); });
    // No more idle time is asked for: an idle program waits for the next event.
  }

  void OnActivation(wxActivateEvent& event) {
    event.Skip();
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd) SafeCall([&] { app->m_pMainWnd->OnActivateApp(event.GetActive(), 0); });
  }

  CWinApp* m_pApp;
  CModalCount m_modalCount;
  bool m_bInitialized = false;
  int m_nExitCode = 0;
};

// The toolkit fails to start when no display can be opened, and says nothing itself; a
// user who started the program from a shell must learn why no window came.
void reportNoDisplay(const char* program) {
  const char* name = program ? std::strrchr(program, '/') : nullptr;
  name = name ? name + 1 : (program ? program : "program");
  const char* display = std::getenv("DISPLAY");
  if (display && *display)
    std::fprintf(stderr, "%s: cannot open its window: the display \"%s\" cannot be opened\n", name, display);
  else
    std::fprintf(stderr, "%s: cannot open its window: no display (DISPLAY is not set)\n", name);
}

}  // namespace

void SafeCall(const std::function<void()>& action) {
  const char* what = nullptr;
  std::string text;
  try {
    action();
    return;
  } catch (const std::exception& e) {
    text = e.what();
    what = text.c_str();
  } catch (...) {
    what = "unknown exception";
  }
  if (g_bEnding) return;
  g_bEnding = true;
  CWinApp* app = AfxGetApp();
  if (app) {
    try {
      app->OnHandlerException(what);
    } catch (...) {
    }
    // The program ends through its exit processing: the main window goes, the loop ends.
    if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
  }
  if (wxTheApp) wxTheApp->ExitMainLoop();
}

int AfxWinMain(CWinApp& app, int argc, char** argv) {
  g_bEnding = false;
  auto* toolkit = new CToolkitApp(&app);
  wxApp::SetInstance(toolkit);
  AfxSetWindowBackend(&ToolkitWindowBackend());
  InstallToolkitTimers(true);
  InstallToolkitClipboard(true);
  CUiService* previous = InstallToolkitUiService();
  int code = 1;
  // A failed start deletes the toolkit's application itself.
  if (wxEntryStart(argc, argv)) {
    bool started = toolkit->CallOnInit();
    if (started) toolkit->OnRun();
    int exitCode = toolkit->OnExit();
    code = started ? exitCode : 1;
    InstallToolkitTimers(false);
    InstallToolkitClipboard(false);
    wxEntryCleanup();
  } else {
    reportNoDisplay(argc > 0 ? argv[0] : nullptr);
  }
  InstallToolkitTimers(false);
  InstallToolkitClipboard(false);
  SetUiService(previous);
  AfxSetWindowBackend(nullptr);
  return code;
}

CToolkitSession::CToolkitSession() {
  g_bEnding = false;
  // A failed check of the toolkit ends the test at once; its box would wait for a click
  // that never comes.
  wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
    std::fprintf(stderr, "%s(%d): toolkit check failed in %s: %s %s\n", file.utf8_str().data(), line,
                 func.utf8_str().data(), cond.utf8_str().data(), msg.utf8_str().data());
    std::abort();
  });
  wxApp::SetInstance(new CToolkitApp(nullptr));
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  m_bReady = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
  AfxSetWindowBackend(&ToolkitWindowBackend());
  InstallToolkitTimers(true);
  InstallToolkitClipboard(true);
  // Outside a program's loop one loop is active for the whole session.
  if (m_bReady && !wxEventLoopBase::GetActive()) {
    m_pLoop = wxTheApp->GetTraits()->CreateEventLoop();
    wxEventLoopBase::SetActive(m_pLoop);
  }
}

CToolkitSession::~CToolkitSession() {
  if (m_pLoop) {
    wxEventLoopBase::SetActive(nullptr);
    delete m_pLoop;
  }
  AfxSetWindowBackend(nullptr);
  InstallToolkitTimers(false);
  InstallToolkitClipboard(false);
  AfxSetPostedMessageWake(nullptr);
  if (wxTheApp) wxTheApp->OnExit();
  keepGenericRenderer();
  wxEntryCleanup();
}
