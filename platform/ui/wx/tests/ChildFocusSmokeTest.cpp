// Child frames and the keyboard: a click anywhere in a child makes it the active one and
// gives it the keys, and the frame's accelerators reach their commands whatever window
// has the focus, and after the window that had it went, hid or shrank to its caption.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/FormView.h"
#include "platform/ui/NumberedLinesView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewTesting.h"
#include "SmokeDesktop.h"

namespace {

class CNotesView : public CTextView {
  DECLARE_DYNCREATE(CNotesView)
};
IMPLEMENT_DYNCREATE(CNotesView, CTextView)

class CNamesView : public CListView {
  DECLARE_DYNCREATE(CNamesView)
 public:
  void OnInitialUpdate() override {
    CListView::OnInitialUpdate();
    GetListCtrl().InsertColumn(0, "Name", LVCFMT_LEFT, 120);
    GetListCtrl().InsertItem(0, "main");
  }
};
IMPLEMENT_DYNCREATE(CNamesView, CListView)

// Run (F5) while stopped and Force break (Shift+F5) while running, as a debugger's; each
// notes itself and the child that was active when it ran.
class CKeysFrame : public CMDIFrameWnd {
 public:
  bool running = false;
  std::vector<std::string> ran, activeWhenRun;
  void OnRun() {
    note("run");
    running = true;
  }
  void OnBreak() {
    note("break");
    running = false;
  }
  void OnUpdateRun(CCmdUI* ui) { ui->Enable(!running); }
  void OnUpdateBreak(CCmdUI* ui) { ui->Enable(running); }
  void note(const char* command) {
    ran.push_back(command);
    CMDIChildWnd* child = MDIGetActive();
    activeWhenRun.push_back(child ? child->GetWindowText().str() : "none");
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CKeysFrame, CMDIFrameWnd)
  ON_COMMAND(kTestRunId, OnRun)
  ON_UPDATE_COMMAND_UI(kTestRunId, OnUpdateRun)
  ON_COMMAND(kTestBreakId, OnBreak)
  ON_UPDATE_COMMAND_UI(kTestBreakId, OnUpdateBreak)
END_MESSAGE_MAP()

struct KeysDesktop : BasicSmokeDesktop<CKeysFrame> {
  CMultiDocTemplate lines{kTestFrameId, RUNTIME_CLASS(CNumberedLinesDoc), RUNTIME_CLASS(CMDIChildWnd),
                          RUNTIME_CLASS(CNumberedLinesView)};
  CMultiDocTemplate notes{kTestFrameId, RUNTIME_CLASS(CNumberedLinesDoc), RUNTIME_CLASS(CMDIChildWnd),
                          RUNTIME_CLASS(CNotesView)};
  CMultiDocTemplate names{kTestFrameId, RUNTIME_CLASS(CNumberedLinesDoc), RUNTIME_CLASS(CMDIChildWnd),
                          RUNTIME_CLASS(CNamesView)};

  KeysDesktop() { ready = ready && RunUntilIdle(&main); }
  ~KeysDesktop() {
    for (CMultiDocTemplate* t : {&lines, &notes, &names}) t->CloseAllDocuments(TRUE);
  }
  CMDIChildWnd* open(CMultiDocTemplate& docTemplate, const char* title, RECT place) {
    CMDIChildWnd* child = BasicSmokeDesktop::open(docTemplate);
    if (!child) return nullptr;
    child->SetWindowText(title);
    child->MoveWindow(place);
    RunUntilIdle(&main);
    app.OnIdle(0);  // the heading bar takes its font
    RunUntilIdle(&main);
    return child;
  }
  // The key as the user presses it, and the commands it ran.
  std::vector<std::string> press(WORD key, BYTE modifiers) {
    main.ran.clear();
    main.activeWhenRun.clear();
    PressKeyWhereFocused(main, key, modifiers);
    RunUntil([&] { return !main.ran.empty(); }, 5000);
    RunUntilIdle(&main);
    return main.ran;
  }
};

}  // namespace

TEST(ChildFocusSmoke, AClickAnywhereInAChildActivatesItAndItsKeysGoThere) {
  KeysDesktop d;
  ASSERT_TRUE(d.ready);
  CMDIChildWnd* lines = d.open(d.lines, "Lines", RECT{0, 0, 320, 260});
  CMDIChildWnd* notes = d.open(d.notes, "Notes", RECT{330, 0, 650, 260});
  CMDIChildWnd* names = d.open(d.names, "Names", RECT{0, 270, 320, 530});
  ASSERT_TRUE(lines && notes && names);

  struct Case {
    const char* where;
    CMDIChildWnd* child;
    CPoint at;  // in the child's client area
  } cases[] = {
      {"the text a view draws", lines, CPoint(60, 80)},
      {"the heading bar above it", lines, CPoint(60, 6)},
      {"a text control", notes, CPoint(60, 60)},
      {"a list control's row", names, CPoint(40, 40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // Another child is the active one, holding the keys.
    CMDIChildWnd* other = c.child == notes ? lines : notes;
    other->MDIActivate();
    ASSERT_TRUE(RunUntilIdle(&d.main));
    ASSERT_EQ(d.main.MDIGetActive(), other);

    ClickInChild(*c.child, c.at);
    EXPECT_EQ(d.main.MDIGetActive(), c.child);
    EXPECT_TRUE(HasNativeFocus(*c.child));
    EXPECT_EQ(d.press(VK_F5, 0), std::vector<std::string>{"run"});
    EXPECT_EQ(d.main.activeWhenRun, std::vector<std::string>{c.child->GetWindowText().str()});
    d.main.running = false;
  }
  // Activation from the program (the Window menu's list) moves the keys too.
  lines->MDIActivate();
  ASSERT_TRUE(RunUntilIdle(&d.main));
  EXPECT_TRUE(HasNativeFocus(*lines));
  EXPECT_FALSE(SaveScreenshot(d.main, "ChildFocusSmokeClicks").empty());
}

TEST(ChildFocusSmoke, TheFramesKeysWorkAfterTheWindowThatHadThemWent) {
  struct Case {
    const char* how;
    std::function<void(CMDIChildWnd&)> leave;
  } cases[] = {
      {"closed", [](CMDIChildWnd& child) { child.DestroyWindow(); }},
      {"hidden", [](CMDIChildWnd& child) { child.ShowWindow(SW_HIDE); }},
      {"minimised", [](CMDIChildWnd& child) { child.ShowWindow(SW_SHOWMINIMIZED); }},
  };
  KeysDesktop d;
  ASSERT_TRUE(d.ready);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    CMDIChildWnd* lines = d.open(d.lines, "Lines", RECT{0, 0, 320, 260});
    ASSERT_NE(lines, nullptr);
    EXPECT_TRUE(HasNativeFocus(*lines)) << "a window that opens takes the keys";
    ASSERT_EQ(d.press(VK_F5, 0), std::vector<std::string>{"run"});
    // The menu was last brought up to date during the run: Run greyed, Force break not.
    OpenNativeMenu(d.main, 0);

    c.leave(*lines);
    ASSERT_TRUE(RunUntilIdle(&d.main));
    EXPECT_EQ(d.press(VK_F5, FSHIFT), std::vector<std::string>{"break"});
    // A window opened afterwards takes the keys; Run's rule allows it again.
    CMDIChildWnd* names = d.open(d.names, "Names", RECT{330, 0, 650, 260});
    ASSERT_NE(names, nullptr);
    EXPECT_TRUE(HasNativeFocus(*names));
    EXPECT_EQ(d.press(VK_F5, 0), std::vector<std::string>{"run"});
    EXPECT_EQ(d.main.activeWhenRun, std::vector<std::string>{"Names"});
    d.main.running = false;
    for (CMultiDocTemplate* t : {&d.lines, &d.names}) t->CloseAllDocuments(TRUE);
    ASSERT_TRUE(RunUntilIdle(&d.main));
  }
}
