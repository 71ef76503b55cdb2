// The debugger's application: start-up as far as it needs no target (profile, settings,
// command line, the frame id, the main frame with its resources, the base template, the
// main window's saved place, the recent files and the Tool menu's maintenance items)
// and the framework's part of the end.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/MainFrame.h"
#include "log/LogView.h"
#include "platform/SharedMemory.h"
#include "platform/SharedMutex.h"
#include "platform/SingleInstance.h"
#include "resources/VexoResourceSet.h"
#include "shell/NqBaseApp.h"

class CVexoApp : public CNqBaseApp {
 public:
  // The arguments after the program name.
  explicit CVexoApp(std::vector<std::string> args);
  ~CVexoApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;

  CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
  // Start-up stopped because another instance of this user's runs; it was asked to come
  // forward, and the program ends with status 0.
  bool OtherInstanceRaised() const { return m_bOtherInstanceRaised; }
  // A run without windows takes no part in the hand-over to the one instance: it neither
  // gives its work to a running Vexo nor is found by a later start, and runs its own
  // script beside any other (the simulator's lock decides whether two sessions can).
  void RunBesideOthers() { m_bBesideOthers = true; }
  // How the instance's listener gets a request to come forward onto the user-interface
  // thread (the program's toolkit); without one the request is dropped.
  void SetUiThreadCall(std::function<void(std::function<void()>)> call) { m_uiThreadCall = std::move(call); }
  // The main window restored when minimised and brought to the front.
  void RaiseMainWindow();

  // The pop-up menu commands 33035 to 33043, 33045 and 33046: enabled, and nothing to do
  // unless the active view handles them itself.
  void OnWindowCommandDefault(UINT) {}
  void OnUpdateWindowCommandDefault(CCmdUI*) {}

  DECLARE_MESSAGE_MAP()

 private:
  // The document templates of the windows that exist, in start-up's order.
  void RegisterTemplates();
  // Start-up ends without a window: FALSE.
  BOOL StopStartup();
  // The lock of the one instance; FALSE when start-up must end here.
  BOOL TakeSingleInstance();
  // The marker of the running instance, once start-up is done.
  void ListenForOtherStarts();
  // The LCD picture's shared memory of kinds 7 and 8.
  void CreateLcdMapping();
  // A macro file of the command line runs once start-up is done, unless in debug mode.
  void RunCommandLineMacro();

  std::vector<std::string> m_args;
  CVexoResourceSet m_resources;
  std::unique_ptr<CMainFrame> m_pMainFrame;
  CLogWindowSink m_logSink{*this};
  platform::SingleInstance m_instance;
  bool m_bOtherInstanceRaised = false;
  bool m_bBesideOthers = false;
  std::function<void(std::function<void()>)> m_uiThreadCall;
};
