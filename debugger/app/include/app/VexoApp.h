// The debugger's application: start-up as far as it needs no target (profile, settings,
// command line, the frame id, the main frame with its resources, the base template, the
// main window's saved place, the recent files and the Tool menu's maintenance items)
// and the framework's part of the end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frame/MainFrame.h"
#include "log/LogView.h"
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
  // A program file of the command line into the stopped target, over the whole code range.
  void LoadCommandLineProgram();
  // A macro file of the command line runs once start-up is done, unless in debug mode.
  void RunCommandLineMacro();

  std::vector<std::string> m_args;
  CVexoResourceSet m_resources;
  std::unique_ptr<CMainFrame> m_pMainFrame;
  CLogWindowSink m_logSink{*this};
};
