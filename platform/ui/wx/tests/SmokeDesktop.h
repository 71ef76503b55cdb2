// The desktop on which a platform smoke test stands its child frames: the toolkit, the
// scripted user-interface service, the test resources, an application and its main frame
// on the screen.
#pragma once

#include "platform/ui/DocView.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ScriptedUiService.h"
#include "platform/ui/TestResourceSet.h"
#include "platform/ui/ToolkitTesting.h"
#include "platform/ui/WxBackend.h"

// MainFrame: the main frame's class, a CMDIFrameWnd with the test's commands.
template <class MainFrame = CMDIFrameWnd>
struct BasicSmokeDesktop {
  CToolkitSession toolkit;
  CScriptedUiService ui;
  CTestResourceSet resources;
  CWinApp app{"Smoke"};
  MainFrame main;
  bool ready = false;

  BasicSmokeDesktop() {
    AfxSetResourceSet(&resources);
    ready = toolkit.IsReady() && main.LoadFrame(kTestFrameId);
    app.m_pMainWnd = &main;
    main.ShowWindow(SW_SHOWNORMAL);
  }
  ~BasicSmokeDesktop() {
    if (main.IsWindow()) main.DestroyWindow();
    RunUntilIdle();
    app.m_pMainWnd = nullptr;
    AfxSetResourceSet(nullptr);
  }
  // A child frame of the template with a new document and its view, shown; null when the
  // frame could not be made.
  CMDIChildWnd* open(CMultiDocTemplate& docTemplate) {
    CDocument* doc = docTemplate.CreateNewDocument();
    auto* child = static_cast<CMDIChildWnd*>(docTemplate.CreateNewFrame(doc));
    if (!child->LoadFrame(kTestFrameId)) return nullptr;
    docTemplate.InitialUpdateFrame(child, doc);
    child->ShowWindow(SW_SHOWNORMAL);
    return child;
  }
};
using SmokeDesktop = BasicSmokeDesktop<>;
