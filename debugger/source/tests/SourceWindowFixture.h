// A source window without a display: the application and its debug store (SourceFixture),
// a main frame, the source template and a program counter in the register image.
#pragma once

#include "SourceFixture.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Frame.h"
#include "source/SourceDoc.h"
#include "source/SourceView.h"
#include "target/BreakCollections.h"
#include "target/CacheMarks.h"
#include "target/RegisterCommand.h"
#include "target/RegisterValues.h"
#include "target/TargetResources.h"

struct SourceWindowFixture : SourceFixture {
  CMDIFrameWnd main;
  CMultiDocTemplate docTemplate{104, RUNTIME_CLASS(CSourceDoc), RUNTIME_CLASS(CMDIChildWnd),
                                RUNTIME_CLASS(CSourceView)};
  CRegisterCommand registers;
  CPermBrkPointCollection breakpoints;

  SourceWindowFixture() {
    main.LoadFrame(104);
    app().m_pMainWnd = &main;
    app().m_nFrameResourceId = 104;
    app().m_pRegisterCmd = &registers;
    g_pSourceTemplate = &docTemplate;
    g_pPermBrkPoints = &breakpoints;
    g_dwCodeEnd = 0xFFFF;
    SetPc(0);
  }
  ~SourceWindowFixture() {
    docTemplate.CloseAllDocuments(TRUE);
    g_pSourceTemplate = nullptr;
    g_pPermBrkPoints = nullptr;
    g_nSourceWindows = 0;
    g_dwCodeEnd = 0;
    app().m_pMainWnd = nullptr;
    app().m_pRegisterCmd = nullptr;
  }
  static void SetPc(DWORD linear) {
    g_bPcStale = 0;
    g_RegisterImage.PC = CPcAddress(linear & 0xFFFF, static_cast<BYTE>(linear >> 16));
  }
  // A new window as View > Source makes it, rows tall; nullptr when it was not made.
  CSourceView* open(int rows = 20) {
    CDocument* doc = docTemplate.CreateNewDocument();
    CFrameWnd* frame = docTemplate.CreateNewFrame(doc);
    if (!frame->LoadFrame(104)) {
      delete frame;
      return nullptr;
    }
    docTemplate.InitialUpdateFrame(frame, doc);
    ++g_nSourceWindows;
    auto* view = static_cast<CSourceView*>(frame->GetActiveView());
    view->CanvasResized(600, rows * view->GetLineHeight());
    paint(*view);
    return view;
  }
  static CDrawRecord paint(CSourceView& view) {
    CRecordingDC dc;
    view.OnDraw(&dc);
    return dc.Record();
  }
  // A numbered file of n lines, "line 1" ... "line n".
  std::string numbered(const std::string& name, int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\n";
    return write(name, text);
  }
};
