// The three memory windows opened headless through their View toggles, over the test's
// maps and a fake memory: a main frame, the kinds' templates, the program's resources,
// fonts 16 pixels high (characters 8 wide on the fixed surface) and the dialogs' set
// answered by the test.
#pragma once

#include "MemoryFixture.h"
#include "memory/MemoryDialogs.h"
#include "memory/MemoryViews.h"
#include "platform/ui/Dc.h"
#include "resources/VexoResourceSet.h"

class ReaderProxy : public CMemoryCellReader {
 public:
  explicit ReaderProxy(CMemoryCellReader& target) : m_target(target) {}
  WORD Seek(DWORD linear) override { return m_target.Seek(linear); }
  WORD Read(CCodeByteCell& cell) override { return m_target.Read(cell); }

 private:
  CMemoryCellReader& m_target;
};

struct MemoryWindows {
  AppFixture f;
  ScopedLimits limits;
  ScopedMaps maps;
  FakeMemory memory;
  CVexoResourceSet resources{StringLanguage::English};
  CMDIFrameWnd main;
  CMultiDocTemplate code{104, RUNTIME_CLASS(CCodeDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CCodeView)};
  CMultiDocTemplate data{104, RUNTIME_CLASS(CDataDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CDataView)};
  CMultiDocTemplate general{104, RUNTIME_CLASS(CGeneralDoc), RUNTIME_CLASS(CChildFrmGeneral),
                            RUNTIME_CLASS(CGeneralView)};

  MemoryWindows(const DclLimitValues& l, const MapTriples& codeMap, const MapTriples& dataMap,
                const MapTriples& generalMap, const MapTriples& readerMap)
      : limits(l), maps(codeMap, dataMap, generalMap), memory(readerMap) {
    AfxSetResourceSet(&resources);
    main.LoadFrame(104);
    f.app->m_pMainWnd = &main;
    f.app->m_nFrameResourceId = 104;
    g_pCodeTemplate = &code;
    g_pDataTemplate = &data;
    g_pGeneralTemplate = &general;
    LOGFONT font;
    font.lfHeight = -16;
    f.app->SetFontCode(font);
    f.app->SetDataViewFont(font);
    f.app->SetFontData(font);
  }
  ~MemoryWindows() {
    for (CMultiDocTemplate* t : {&code, &data, &general}) t->CloseAllDocuments(TRUE);
    g_pCodeTemplate = g_pDataTemplate = g_pGeneralTemplate = nullptr;
    for (int32_t* n : {&g_nCodeWindows, &g_nCodeSerial, &g_nDataWindows, &g_nDataSerial, &g_nGeneralWindows,
                       &g_nGeneralSerial})
      *n = 0;
    GetMemoryDialogs() = MemoryDialogs{};
    g_strProgramPath = CString();
    f.app->m_pMainWnd = nullptr;
    AfxSetResourceSet(nullptr);
  }

  // The views of the template's open windows, oldest first (a closed frame goes only at
  // the next pump).
  template <class View>
  std::vector<View*> viewsOf(CMultiDocTemplate& t) {
    std::vector<View*> views;
    for (POSITION pos = t.GetFirstDocPosition(); pos;) {
      CDocument* doc = t.GetNextDoc(pos);
      for (POSITION v = doc->GetFirstViewPosition(); v;) {
        auto* view = static_cast<View*>(doc->GetNextView(v));
        if (view->GetParentFrame() && view->GetParentFrame()->IsWindow()) views.push_back(view);
      }
    }
    return views;
  }
  // The newest window's view reads the fake memory in a client area of cx by cy.
  template <class View>
  View* attach(CMultiDocTemplate& t, int cx, int cy) {
    std::vector<View*> views = viewsOf<View>(t);
    if (views.empty()) return nullptr;
    View* view = views.back();
    view->GetMemoryDocument()->SetReader(std::make_unique<ReaderProxy>(memory));
    view->CanvasResized(cx, cy);
    return view;
  }
  CCodeView* openCode(int cx = 400, int cy = 320) {
    f.app->OnViewCode();
    return attach<CCodeView>(code, cx, cy);
  }
  CDataView* openData(int cx = 400, int cy = 320) {
    f.app->OnViewData();
    return attach<CDataView>(data, cx, cy);
  }
  CGeneralView* openGeneral(int cx = 400, int cy = 320) {
    f.app->OnViewGeneral();
    return attach<CGeneralView>(general, cx, cy);
  }
  static CDrawRecord paint(CView* view) {
    CRecordingDC dc;
    view->OnDraw(&dc);
    return dc.Record();
  }
};

inline DclLimitValues WindowLimits(DWORD codeEnd, DWORD dataEnd = 0xFFFF, DWORD generalEnd = 0x2FFFF) {
  DclLimitValues l;
  l.codeEnd = codeEnd;
  l.dataEnd = dataEnd;
  l.generalStart = 0x10000;
  l.generalEnd = generalEnd;
  l.lastSegment = static_cast<BYTE>(generalEnd >> 16);
  l.sfrStart = 0xF000;
  l.sfrEnd = 0xF0FF;
  return l;
}
