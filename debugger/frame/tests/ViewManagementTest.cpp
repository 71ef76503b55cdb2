// The View toggles over stand-in views of the window kinds: windows opened from saved
// records and the records kept when they close, counts and title serials, the rules of
// every toggle, the register form, the watch timer, and the frames that lose their sizing
// border while the target runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "frame/ViewManagement.h"
#include "shell/DclLimits.h"
#include "shell/ManagedView.h"

namespace {

CNqBaseApp& app() { return *GetNqBaseApp(); }

std::vector<std::string> g_titles;

// A document titled as the kind's serial says when it is made.
class DasmDoc : public CDocument {
  DECLARE_DYNCREATE(DasmDoc)
 public:
  DasmDoc() { g_titles.push_back(g_nDasmSerial ? "Disassembly" + std::to_string(g_nDasmSerial + 1) : "Disassembly"); }
};
IMPLEMENT_DYNCREATE(DasmDoc, CDocument)

class PlainDoc : public CDocument {
  DECLARE_DYNCREATE(PlainDoc)
};
IMPLEMENT_DYNCREATE(PlainDoc, CDocument)

// A disassembly view: its record carries a tag; the view empties the list before it saves.
class DasmView : public CView, public CPlacedView<CNqBaseApp::dasmWinPlacement>, public CFrameRunningView {
  DECLARE_DYNCREATE(DasmView)
 public:
  static inline int s_nextTag = 100;
  LONG tag = s_nextTag++;
  ~DasmView() override {
    if (IsWindow()) --g_nDasmWindows;
  }
  void RestorePlacement(CNqBaseApp::dasmWinPlacement p) override { tag = p.nTopWord; }
  void OnDestroy() override {
    app().m_WinPlacements.dasm.RemoveAll();
    CNqBaseApp::dasmWinPlacement p;
    p.nTopWord = tag;
    app().AddDasmWinPlacement(p);
  }
  void SetFrameRunning(BOOL running) override { SetFrameRunningStyle(*this, running); }
};
IMPLEMENT_DYNCREATE(DasmView, CView)

// A stack view appends without emptying and shows the stack when opened without a record.
class StackView : public CView, public CPlacedView<CNqBaseApp::stackWinPlacement>, public CStackRefreshView,
                  public CFrameRunningView {
  DECLARE_DYNCREATE(StackView)
 public:
  static inline int s_refreshes = 0;
  static inline int s_updates = 0;
  LONG tag = 0;
  ~StackView() override {
    if (IsWindow()) --g_nStackWindows;
  }
  void RestorePlacement(CNqBaseApp::stackWinPlacement p) override { tag = p.nTopRow; }
  void RefreshFromSp() override { ++s_refreshes; }
  void OnInitialUpdate() override {}
  void OnUpdate(CView*, LPARAM, CObject*) override { ++s_updates; }
  void OnDestroy() override {
    CNqBaseApp::stackWinPlacement p;
    p.nTopRow = tag;
    app().AddStackWinPlacement(p);
  }
  void SetFrameRunning(BOOL running) override { SetFrameRunningStyle(*this, running); }
};
IMPLEMENT_DYNCREATE(StackView, CView)

class SourceView : public CView {
  DECLARE_DYNCREATE(SourceView)
 public:
  ~SourceView() override {
    if (IsWindow()) --g_nSourceWindows;
  }
};
IMPLEMENT_DYNCREATE(SourceView, CView)

// A register view remembers the form it was built with.
class RegisterView : public CView, public CPlacedView<WINDOWPLACEMENT> {
  DECLARE_DYNCREATE(RegisterView)
 public:
  static inline std::vector<int32_t> s_forms;
  static inline std::vector<LONG> s_placedAt;
  RegisterView() { s_forms.push_back(app().m_bHasCoprocessor ? g_RegDialog2Form.formId : g_RegDialogForm.formId); }
  void RestorePlacement(WINDOWPLACEMENT p) override { s_placedAt.push_back(p.rcNormalPosition.left); }
};
IMPLEMENT_DYNCREATE(RegisterView, CView)

class WatchView : public CView, public CPlacedView<WINDOWPLACEMENT>, public CWatchLayoutView {
  DECLARE_DYNCREATE(WatchView)
 public:
  static inline int s_layouts = 0;
  static inline int s_ticks = 0;
  static inline int s_placements = 0;
  void RestorePlacement(WINDOWPLACEMENT) override { ++s_placements; }
  void LayoutTabs() override { ++s_layouts; }
  void OnTimer(UINT_PTR id) override {
    if (id == 0x8022) ++s_ticks;
  }
};
IMPLEMENT_DYNCREATE(WatchView, CView)

struct ViewFixture : AppFixture {
  CMDIFrameWnd main;
  CMultiDocTemplate dasm{104, RUNTIME_CLASS(DasmDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(DasmView)};
  CMultiDocTemplate stack{104, RUNTIME_CLASS(PlainDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(StackView)};
  CMultiDocTemplate source{104, RUNTIME_CLASS(PlainDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(SourceView)};
  CMultiDocTemplate reg{104, RUNTIME_CLASS(PlainDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(RegisterView)};
  CMultiDocTemplate reg2{104, RUNTIME_CLASS(PlainDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(RegisterView)};
  CMultiDocTemplate watch{104, RUNTIME_CLASS(PlainDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(WatchView)};

  ViewFixture() {
    main.LoadFrame(104);
    app->m_pMainWnd = &main;
    app->m_nFrameResourceId = 104;
    g_pDasmTemplate = &dasm;
    g_pStackTemplate = &stack;
    g_pSourceTemplate = &source;
    g_pRegisterTemplate = &reg;
    g_pRegister2Template = &reg2;
    g_pWatchTemplate = &watch;
    g_titles.clear();
    StackView::s_refreshes = StackView::s_updates = 0;
    RegisterView::s_forms.clear();
    RegisterView::s_placedAt.clear();
    WatchView::s_layouts = WatchView::s_ticks = WatchView::s_placements = 0;
  }
  ~ViewFixture() {
    for (CMultiDocTemplate* t : {&dasm, &stack, &source, &reg, &reg2, &watch}) t->CloseAllDocuments(TRUE);
    for (CMultiDocTemplate** t : {&g_pDasmTemplate, &g_pStackTemplate, &g_pSourceTemplate, &g_pRegisterTemplate,
                                  &g_pRegister2Template, &g_pWatchTemplate})
      *t = nullptr;
    for (int32_t* n : {&g_nDasmWindows, &g_nDasmSerial, &g_nStackWindows, &g_nStackSerial, &g_nSourceWindows,
                       &g_nRegisterWindows, &g_nRegisterSerial, &g_nWatchWindows, &g_nWatchSerial, &g_nCodeWindows,
                       &g_nCodeSerial})
      *n = 0;
    g_RegDialogForm = {0x7, 298};
    g_RegDialog2Form = {0xF, 303};
    app->m_pMainWnd = nullptr;
  }
  void saveDasmRecords(std::initializer_list<LONG> tags) {
    for (LONG tag : tags) {
      CNqBaseApp::dasmWinPlacement p;
      p.nTopWord = tag;
      app->AddDasmWinPlacement(p);
    }
  }
  template <class View>
  std::vector<View*> viewsOf(CMultiDocTemplate& t) {
    std::vector<View*> views;
    for (POSITION pos = t.GetFirstDocPosition(); pos;) {
      CDocument* doc = t.GetNextDoc(pos);
      for (POSITION v = doc->GetFirstViewPosition(); v;) views.push_back(static_cast<View*>(doc->GetNextView(v)));
    }
    return views;
  }
};

std::vector<LONG> dasmRecordTags() {
  std::vector<LONG> tags;
  for (POSITION pos = app().m_WinPlacements.dasm.GetHeadPosition(); pos;)
    tags.push_back(app().m_WinPlacements.dasm.GetNext(pos).nTopWord);
  return tags;
}

}  // namespace

TEST(ViewManagement, SavedRecordsOpenTitledWindowsAndTheLastDestroyedIsKept) {
  ViewFixture f;
  f.saveDasmRecords({1, 2, 3});
  f.app->OnViewDisassembly();
  EXPECT_EQ(g_titles, (std::vector<std::string>{"Disassembly", "Disassembly2", "Disassembly3"}));
  EXPECT_EQ(g_nDasmWindows, 3);
  EXPECT_EQ(g_nDasmSerial, 3);
  EXPECT_TRUE(f.app->m_WinPlacements.dasm.IsEmpty());
  std::vector<LONG> tags;
  for (DasmView* v : f.viewsOf<DasmView>(f.dasm)) tags.push_back(v->tag);
  EXPECT_EQ(tags, (std::vector<LONG>{1, 2, 3}));
  EXPECT_EQ(f.main.Children().size(), 3u);

  f.app->OnViewDisassembly();
  EXPECT_EQ(g_nDasmWindows, 0);
  EXPECT_EQ(g_nDasmSerial, 0);
  EXPECT_EQ(f.main.Children().size(), 0u);
  EXPECT_EQ(dasmRecordTags().size(), 1u) << "the record of the window destroyed last";
  EXPECT_TRUE(f.app->m_bSavedDasmPlacement);
}

TEST(ViewManagement, WithoutRecordsOneWindowOpensAndClosesAgain) {
  ViewFixture f;
  f.app->OnViewDisassembly();
  EXPECT_EQ(g_nDasmWindows, 1);
  EXPECT_EQ(g_nDasmSerial, 1);
  f.app->OnViewDisassembly();
  EXPECT_EQ(g_nDasmWindows, 0);
  EXPECT_EQ(g_nDasmSerial, 0);
  // Reopened where it was: from the record its view saved.
  const std::vector<LONG> saved = dasmRecordTags();
  f.app->OnViewDisassembly();
  ASSERT_EQ(f.viewsOf<DasmView>(f.dasm).size(), 1u);
  EXPECT_EQ(f.viewsOf<DasmView>(f.dasm)[0]->tag, saved[0]);
}

TEST(ViewManagement, StackWindowsKeepARecordEach) {
  ViewFixture f;
  f.app->OnViewStack();
  EXPECT_EQ(StackView::s_refreshes, 1) << "shown from the stack pointer";
  f.app->OnViewStack();
  EXPECT_EQ(f.app->m_WinPlacements.stack.GetCount(), 1);
  // A second record, as a project file would give it: two windows open.
  f.app->AddStackWinPlacement(CNqBaseApp::stackWinPlacement{});
  f.app->OnViewStack();
  EXPECT_EQ(g_nStackWindows, 2);
  EXPECT_TRUE(f.app->m_WinPlacements.stack.IsEmpty());
  EXPECT_EQ(StackView::s_updates, 2) << "each document refreshed";
  f.app->OnViewStack();
  EXPECT_EQ(g_nStackWindows, 0);
  EXPECT_EQ(f.app->m_WinPlacements.stack.GetCount(), 2);
  f.app->OnViewStack();
  EXPECT_EQ(g_nStackWindows, 2);
  EXPECT_TRUE(f.app->m_WinPlacements.stack.IsEmpty());
}

TEST(ViewManagement, SourceWindowsStayOpenDuringAStepButNotWhileRunning) {
  ViewFixture f;
  f.app->OnViewSource();
  ASSERT_EQ(g_nSourceWindows, 1);
  f.app->m_bStepping = 1;
  f.app->OnViewSource();
  EXPECT_EQ(g_nSourceWindows, 1);
  f.app->m_bStepping = 0;
  f.app->m_bRunning = 1;
  f.app->OnViewSource();
  EXPECT_EQ(g_nSourceWindows, 0);
}

TEST(ViewManagement, AToggleWhoseTemplateCannotMakeItsWindowKeepsTheCounts) {
  ViewFixture f;
  CMultiDocTemplate noFrame{104, RUNTIME_CLASS(DasmDoc), nullptr, RUNTIME_CLASS(DasmView)};
  CMultiDocTemplate noDoc{104, nullptr, RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(DasmView)};
  for (CMultiDocTemplate* t : {&noFrame, &noDoc}) {
    g_pDasmTemplate = t;
    f.app->OnViewDisassembly();
    EXPECT_EQ(g_nDasmWindows, 0);
    EXPECT_EQ(g_nDasmSerial, 0);
    EXPECT_EQ(t->GetFirstDocPosition(), nullptr);
  }
  // A kind without a template (its window is not built) opens nothing either.
  f.app->OnViewCode();
  EXPECT_EQ(g_nCodeWindows, 0);
}

TEST(ViewManagement, RegisterFormFollowsTheGroupMask) {
  struct Case {
    BYTE mask;
    bool coprocessor;
    int32_t form;
    BYTE maskAfter;
  } cases[] = {
      {0x1, false, 293, 0x1}, {0x5, false, 294, 0x5}, {0x2, false, 295, 0x2}, {0x4, false, 296, 0x4},
      {0x3, false, 297, 0x3}, {0x7, false, 298, 0x7}, {0x6, false, 299, 0x6}, {0x0, false, 298, 0x7},
      {0xF, false, 298, 0x7}, {0x8, true, 300, 0x8},  {0x9, true, 301, 0x9},  {0xB, true, 302, 0xB},
      {0xF, true, 303, 0xF},  {0xD, true, 304, 0xD},  {0xE, true, 305, 0xE},  {0xA, true, 306, 0xA},
      {0xC, true, 307, 0xC},  {0x0, true, 303, 0xF},  {0x3, true, 297, 0x3},
  };
  for (const Case& c : cases) {
    RegisterFormState state{c.mask, 0};
    EXPECT_EQ(ChooseRegisterForm(state, c.coprocessor), c.form) << int(c.mask) << " " << c.coprocessor;
    EXPECT_EQ(state.groupMask, c.maskAfter);
  }
  // The toggle chooses before it builds the view, and applies the kept placement.
  ViewFixture f;
  g_RegDialogForm.groupMask = 0;
  WINDOWPLACEMENT wp;
  wp.rcNormalPosition.left = 40;
  f.app->SetRegisterPlacement(wp);
  f.app->OnViewRegister();
  EXPECT_EQ(RegisterView::s_forms, std::vector<int32_t>{298});
  EXPECT_EQ(RegisterView::s_placedAt, std::vector<LONG>{40});
  EXPECT_EQ(g_RegDialogForm.groupMask, 0x7);
  EXPECT_EQ(g_nRegisterSerial, 1);
  f.app->OnViewRegister();
  EXPECT_EQ(g_nRegisterWindows, 0);
  EXPECT_EQ(g_nRegisterSerial, 0);
  f.app->m_bHasCoprocessor = 1;
  g_RegDialog2Form.groupMask = 0;
  f.app->OnViewRegister();
  EXPECT_EQ(RegisterView::s_forms.back(), 303);
  EXPECT_EQ(f.viewsOf<RegisterView>(f.reg2).size(), 1u);
}

TEST(ViewManagement, WatchStartsItsTimerOnlyWithAKeptPlacementWhileRunning) {
  ViewFixture f;
  f.app->m_bRunning = 1;
  f.app->OnViewWatch();
  EXPECT_EQ(WatchView::s_layouts, 1);
  EXPECT_EQ(g_nWatchSerial, 1);
  f.ui.WaitMs(50);
  AfxRunDueTimers();
  EXPECT_EQ(WatchView::s_ticks, 0);
  f.app->OnViewWatch();
  EXPECT_EQ(g_nWatchSerial, 0);
  f.app->SetWatchPlacement(WINDOWPLACEMENT{});
  f.app->OnViewWatch();
  EXPECT_EQ(WatchView::s_placements, 1);
  f.ui.WaitMs(10);
  AfxRunDueTimers();
  EXPECT_EQ(WatchView::s_ticks, 1) << "10 ms";
}

TEST(ViewManagement, RunningFramesLoseTheirSizingBorderAndGetItBack) {
  ViewFixture f;
  f.saveDasmRecords({1, 2});
  f.app->OnViewDisassembly();
  f.app->OnViewStack();
  f.app->OnViewWatch();
  f.app->OnViewRegister();
  f.app->OnViewSource();
  auto styles = [&](CMultiDocTemplate& t) {
    std::vector<DWORD> s;
    for (CView* v : f.viewsOf<CView>(t)) s.push_back(v->GetParentFrame()->GetStyle() & 0x50000);
    return s;
  };
  const std::vector<DWORD> sizable{0x50000, 0x50000};
  f.app->SetViewFramesRunning(TRUE);
  EXPECT_EQ(styles(f.dasm), (std::vector<DWORD>{0, 0}));
  EXPECT_EQ(styles(f.stack), std::vector<DWORD>{0});
  for (CMultiDocTemplate* kept : {&f.watch, &f.reg, &f.source}) EXPECT_EQ(styles(*kept), std::vector<DWORD>{0x50000});
  f.app->SetViewFramesRunning(FALSE);
  EXPECT_EQ(styles(f.dasm), sizable);
  EXPECT_EQ(styles(f.stack), std::vector<DWORD>{0x50000});
  for (CMultiDocTemplate* kept : {&f.watch, &f.reg, &f.source}) EXPECT_EQ(styles(*kept), std::vector<DWORD>{0x50000});
}

namespace {

struct Flags {
  BOOL running, stepping, busy, macro;
};

struct ViewRule {
  const char* kind;
  void (CNqBaseApp::*update)(CCmdUI*);
  int32_t* count;
  std::function<bool(const Flags&, bool extra)> enabled;
  std::function<void(CNqBaseApp&, bool)> setExtra;  // the kind's own condition, or null
};

bool idle(const Flags& s) { return !s.running && !s.stepping && !s.busy && !s.macro; }
bool idleOrRunning(const Flags& s) { return !s.stepping && !s.busy && !s.macro; }

}  // namespace

TEST(ViewManagement, EveryRuleOverTheRunStateAndItsKindsCondition) {
  const auto needs = [](auto base) { return [base](const Flags& s, bool extra) { return base(s) && extra; }; };
  const auto plain = [](auto base) { return [base](const Flags& s, bool) { return base(s); }; };
  const std::vector<ViewRule> rules = {
      {"Source", &CNqBaseApp::OnUpdateViewSource, &g_nSourceWindows, needs(idleOrRunning),
       [](CNqBaseApp& a, bool on) { a.m_bDebugInfoLoaded = on; }},
      {"Disassembly", &CNqBaseApp::OnUpdateViewDisassembly, &g_nDasmWindows, plain(idle), nullptr},
      {"Code", &CNqBaseApp::OnUpdateViewCode, &g_nCodeWindows, plain(idle), nullptr},
      {"Data", &CNqBaseApp::OnUpdateViewData, &g_nDataWindows, plain(idle), nullptr},
      {"Register", &CNqBaseApp::OnUpdateViewRegister, &g_nRegisterWindows, plain(idle), nullptr},
      {"SFR", &CNqBaseApp::OnUpdateViewSfr, &g_nSfrWindows, plain(idle), nullptr},
      {"Stack", &CNqBaseApp::OnUpdateViewStack, &g_nStackWindows, plain(idle), nullptr},
      {"Watch", &CNqBaseApp::OnUpdateViewWatch, &g_nWatchWindows, plain(idle), nullptr},
      {"Physical segments", &CNqBaseApp::OnUpdateViewGeneral, &g_nGeneralWindows, needs(idle),
       [](CNqBaseApp&, bool on) { DclLimits.lastSegment = on ? 3 : 0; }},
      {"Status", &CNqBaseApp::OnUpdateViewStatus, &g_nStatusWindows, plain(idleOrRunning), nullptr},
      {"Trace", &CNqBaseApp::OnUpdateViewTrace, &g_nTraceWindows, needs(idle),
       [](CNqBaseApp& a, bool on) { a.m_bHasTrace = on; }},
      {"Log", &CNqBaseApp::OnUpdateViewLog, &g_nLogWindows, [](const Flags& s, bool) { return !s.busy && !s.macro; },
       nullptr},
      {"Interrupt", &CNqBaseApp::OnUpdateViewInterrupt, &g_nInterruptWindows, needs(idleOrRunning),
       [](CNqBaseApp& a, bool on) { a.m_nInterruptFactors = on ? 2 : 0; }},
      {"Real-time RAM", &CNqBaseApp::OnUpdateViewRealTimeRam, &g_nRealTimeRamWindows, needs(idleOrRunning),
       [](CNqBaseApp& a, bool on) { a.m_nInterruptFactors = on ? 2 : 0; }},
  };
  AppFixture f;
  CNqBaseApp& a = *f.app;
  for (const ViewRule& r : rules) {
    for (int bits = 0; bits < 16; ++bits) {
      const Flags s{bits & 1, (bits >> 1) & 1, (bits >> 2) & 1, (bits >> 3) & 1};
      for (bool extra : {false, true}) {
        if (!r.setExtra && !extra) continue;
        a.m_bRunning = s.running;
        a.m_bStepping = s.stepping;
        a.m_bBusy = s.busy;
        a.m_bMacroRunning = s.macro;
        if (r.setExtra) r.setExtra(a, extra);
        for (int32_t open : {0, 2}) {
          *r.count = open;
          CCmdUI ui;
          (a.*r.update)(&ui);
          EXPECT_EQ(ui.m_bEnabled != 0, r.enabled(s, extra))
              << r.kind << " running " << s.running << " stepping " << s.stepping << " busy " << s.busy << " macro "
              << s.macro << " condition " << extra;
          EXPECT_EQ(ui.m_nCheck, open ? 1 : 0) << r.kind;
        }
        *r.count = 0;
      }
    }
  }
  DclLimits.lastSegment = 0;
}

namespace {

class PlainView : public CView {
  DECLARE_DYNCREATE(PlainView)
};
IMPLEMENT_DYNCREATE(PlainView, CView)

}  // namespace

TEST(ViewManagement, EnableViewFramesTouchesEachKindAsTheRunStateSays) {
  ViewFixture f;
  CMultiDocTemplate status{104, RUNTIME_CLASS(PlainDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(PlainView)};
  CMultiDocTemplate ashling{104, RUNTIME_CLASS(PlainDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(PlainView)};
  CMultiDocTemplate sim{104, RUNTIME_CLASS(PlainDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(PlainView)};
  CMultiDocTemplate w27{104, RUNTIME_CLASS(PlainDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(PlainView)};
  CMultiDocTemplate log{104, RUNTIME_CLASS(PlainDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(PlainView)};
  g_pStatusTemplate = &status;
  g_pStatusAshlingTemplate = &ashling;
  g_pStatusSimTemplate = &sim;
  g_pStatusPvW27IceTemplate = &w27;
  g_pLogTemplate = &log;
  std::vector<CFrameWnd*> frames;
  // In the order: register, status, Ashling status, simulator status, W27 status,
  // disassembly, watch, source, log.
  for (CMultiDocTemplate* t : {&f.reg, &status, &ashling, &sim, &w27, &f.dasm, &f.watch, &f.source, &log}) {
    CDocument* doc = t->CreateNewDocument();
    CFrameWnd* frame = t->CreateNewFrame(doc);
    ASSERT_TRUE(frame->LoadFrame(104));
    frames.push_back(frame);
  }
  struct Case {
    const char* what;
    BOOL running, stepping, realtimeRam, enable, before;
    std::vector<int> after;
  } cases[] = {
      {"stopped, disabled", 0, 0, 0, FALSE, TRUE, {0, 0, 0, 1, 1, 0, 0, 0, 1}},
      {"running, disabled", 1, 0, 0, FALSE, TRUE, {0, 1, 1, 1, 1, 0, 0, 1, 1}},
      {"running with RAM reads, disabled", 1, 0, 1, FALSE, TRUE, {0, 1, 1, 1, 1, 0, 1, 1, 1}},
      {"stepping, disabled", 0, 1, 0, FALSE, TRUE, {0, 0, 0, 1, 1, 0, 0, 1, 1}},
      {"stopped, enabled", 0, 0, 0, TRUE, FALSE, {1, 1, 1, 1, 1, 1, 1, 1, 0}},
      {"running, enabled", 1, 0, 0, TRUE, FALSE, {1, 0, 0, 0, 0, 1, 1, 0, 0}},
      {"stepping, enabled", 0, 1, 0, TRUE, FALSE, {1, 0, 0, 0, 0, 1, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    for (CFrameWnd* frame : frames) frame->EnableWindow(c.before);
    f.app->m_bRunning = c.running;
    f.app->m_bStepping = c.stepping;
    f.app->m_bHasRealtimeRamRead = c.realtimeRam;
    f.app->EnableViewFrames(c.enable);
    std::vector<int> after;
    for (CFrameWnd* frame : frames) after.push_back(frame->IsWindowEnabled() ? 1 : 0);
    EXPECT_EQ(after, c.after) << c.what;
  }
  for (CMultiDocTemplate* t : {&status, &ashling, &sim, &w27, &log}) t->CloseAllDocuments(TRUE);
  g_pStatusTemplate = g_pStatusAshlingTemplate = g_pStatusSimTemplate = g_pStatusPvW27IceTemplate = nullptr;
  g_pLogTemplate = nullptr;
}

TEST(ViewManagement, ReadingAProjectClosesItsWindowsAndKeepsOnlyTheFilesPlacements) {
  ViewFixture f;
  f.app->m_strTargetMcuName = "ML610Q";
  f.app->m_nTargetClass = 3;
  f.saveDasmRecords({77});
  ASSERT_EQ(f.app->WriteProjectFile((f.dir / "p.pnq").c_str()), 1);
  f.app->m_WinPlacements.dasm.RemoveAll();
  f.app->OnViewDisassembly();
  f.app->OnViewStack();
  f.app->OnViewRegister();
  ASSERT_EQ(f.main.Children().size(), 3u);
  ASSERT_EQ(f.app->ReadProjectFile((f.dir / "p.pnq").c_str(), 0), 1);
  EXPECT_EQ(f.main.Children().size(), 0u);
  EXPECT_EQ(g_nDasmWindows + g_nStackWindows + g_nRegisterWindows, 0);
  // What the closed windows kept is replaced by the file's, the stack's emptied.
  EXPECT_EQ(dasmRecordTags(), std::vector<LONG>{77});
  EXPECT_TRUE(f.app->m_WinPlacements.stack.IsEmpty());
}
