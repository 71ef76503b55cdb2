// The application object of a session test, made in its program folder as the program
// makes it (the fixture owns it), and the frame's enable rule of a command.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "SessionFolder.h"
#include "app/VexoApp.h"

inline CVexoApp* MakeSessionApp(AppFixture& f, const std::filesystem::path& folder,
                                std::vector<std::string> args = {"/NTD"}) {
  f.app.reset();
  auto vexo = std::make_unique<CVexoApp>(std::move(args));
  vexo->m_strProgramFolder = folder.string() + "/";
  CVexoApp* app = vexo.get();
  f.app = std::move(vexo);
  return app;
}

inline bool EnabledByRule(CFrameWnd& frame, UINT id) {
  CCmdUI ui;
  ui.m_nID = id;
  ui.DoUpdate(&frame, TRUE);
  return ui.m_bEnabled != 0;
}

// The end of a session: the main window goes, then the application's exit.
inline void EndSessionApp(CVexoApp* app) {
  if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
  AfxPumpPostedMessages();
  app->ExitInstance();
}
