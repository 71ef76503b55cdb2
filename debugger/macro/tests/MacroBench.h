// A main frame without a window with its log window, the scripted service answering, and
// scripts written into the fixture's folder: the driver runs as it does in the debugger.
#pragma once

#include <fstream>
#include <string>

#include "AppFixture.h"
#include "LogWindowReset.h"
#include "frame/MainFrame.h"
#include "log/LogView.h"
#include "resources/VexoResourceSet.h"

struct MacroBench : AppFixture {
  CVexoResourceSet resources{StringLanguage::English};
  CMainFrame frame;
  CLogWindowSink sink{*app};
  MacroBench() {
    AfxSetResourceSet(&resources);
    app->m_nFrameResourceId = 279;
    app->m_nIceType = 4;
    EXPECT_TRUE(frame.LoadFrame(279));
    app->m_pMainWnd = &frame;
    g_pLogTemplate =
        new CMultiDocTemplate(279, RUNTIME_CLASS(CLogDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CLogView));
    app->AddDocTemplate(g_pLogTemplate);
    app->SetLogSink(&sink);
  }
  ~MacroBench() {
    ForgetLogWindow(frame);
    app->SetLogSink(nullptr);
    app->m_pMainWnd = nullptr;
    AfxSetResourceSet(nullptr);
  }
  // Writes the script and returns its path.
  std::string script(const std::string& name, const std::string& text) {
    std::ofstream(path(name)) << text;
    return path(name);
  }
  int run(const std::string& text) { return frame.RunMacro(script("test.mcr", text).c_str()); }
  std::string log() {
    CLogView* view = FirstLogView();
    return view ? view->GetText() : "";
  }
};
