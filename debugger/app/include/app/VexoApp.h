// The debugger's application: start-up as far as it needs no target (profile, settings,
// command line, the frame id, the main frame with its resources, the base template, the
// main window's saved place, the recent files and the Tool menu's maintenance items)
// and the framework's part of the end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frame/MainFrame.h"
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

 private:
  std::vector<std::string> m_args;
  CVexoResourceSet m_resources;
  std::unique_ptr<CMainFrame> m_pMainFrame;
};
