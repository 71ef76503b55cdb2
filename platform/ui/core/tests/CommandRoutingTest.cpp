/*
 * Checks the order in which commands and updates travel from the main frame through the active
 * view, document, child frame and application. Small classes generated by macros write their
 * layer's name to g_log, and the Route fixture connects them as an application would. A last test
 * covers posted messages, using a window that counts what it receives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/CWinApp.h"
#include "platform/ui/DocView.h"

namespace {

// Shared by all the handlers, so it keeps its entries until someone clears it; Route does so at
// the start of each test that uses it.
std::vector<std::string> g_log;

// Each layer of the route handles command 1 and updates 2 and 3 as its name says; the
// app also runs command 4, which nobody disables.
#define ROUTE_TARGET(Class, Base, who)                                   \
  class Class : public Base {                                            \
    DECLARE_DYNCREATE(Class)                                             \
   public:                                                               \
    void OnOne() { g_log.push_back(who); }                               \
    void OnUpdateTwo(CCmdUI* ui) { ui->Enable(std::string(who) == m_enabler); } \
    static inline std::string m_enabler;                                 \
    DECLARE_MESSAGE_MAP()                                                \
  };

// Each class gets its own static m_enabler, so setting the view's leaves those of the other layers
// alone.
ROUTE_TARGET(TestDoc, CDocument, "doc")
ROUTE_TARGET(TestView, CView, "view")
ROUTE_TARGET(TestChild, CMDIChildWnd, "child")
ROUTE_TARGET(TestMain, CMDIFrameWnd, "main")

class TestApp : public CWinApp {
 public:
  // The only handler for command 4, with no update handler beside it, which makes it the case of a
  // command that is enabled by default.
  void OnFour() { g_log.push_back("app four"); }
  void OnOne() { g_log.push_back("app"); }
  DECLARE_MESSAGE_MAP()
};

#define ROUTE_MAP(Class, Base)       \
  IMPLEMENT_DYNCREATE(Class, Base)   \
  BEGIN_MESSAGE_MAP(Class, Base)     \
    ON_COMMAND(1, OnOne)             \
    ON_UPDATE_COMMAND_UI(2, OnUpdateTwo) \
  END_MESSAGE_MAP()

ROUTE_MAP(TestDoc, CDocument)
ROUTE_MAP(TestView, CView)
ROUTE_MAP(TestChild, CMDIChildWnd)
ROUTE_MAP(TestMain, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
  ON_COMMAND(1, OnOne)
  ON_COMMAND(4, OnFour)
END_MESSAGE_MAP()

struct Route {
  // Members are destroyed in reverse order, so the child frame goes before the main frame it
  // points to and before the template that made it.
  TestApp app;
  CMultiDocTemplate docTemplate{7, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestChild), RUNTIME_CLASS(TestView)};
  TestMain main;
  std::unique_ptr<CFrameWnd> child;
  Route() {
    g_log.clear();
    CDocument* doc = docTemplate.CreateNewDocument();
    child.reset(docTemplate.CreateNewFrame(doc));
    // This link lets a command sent to the main frame reach the child and its view; without it the
    // route would start at the main frame.
    static_cast<TestChild*>(child.get())->SetMDIFrame(&main);
  }
  bool enabled(UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    // The TRUE argument asks for an id without any handler to be disabled, which the test of
    // command 3 relies on.
    ui.DoUpdate(&main, TRUE);
    return ui.m_bEnabled;
  }
};

}  // namespace

TEST(CommandRouting, ViewThenDocumentThenChildThenMainThenApplication) {
  Route r;
  r.main.OnCmdMsg(1, CN_COMMAND, nullptr);
  // One entry proves that the route stops at the first handler, although every layer has one for
  // command 1.
  EXPECT_EQ(g_log, std::vector<std::string>{"view"});
  // Each update goes to the first layer that has a handler: the view's decides.
  for (const char* who : {"view", "doc", "child", "main"}) {
    TestView::m_enabler = who;
    EXPECT_EQ(r.enabled(2), std::string(who) == "view") << who;
  }
  // Without a child frame the route ends at the main frame and then the application.
  r.child.reset();
  // Destroying the child must also clear the main frame's active child, or the next command would
  // follow a dangling pointer.
  EXPECT_EQ(r.main.MDIGetActive(), nullptr);
  g_log.clear();
  r.main.OnCmdMsg(1, CN_COMMAND, nullptr);
  r.main.OnCmdMsg(4, CN_COMMAND, nullptr);
  // Command 1 now stops at the main frame, while command 4 has no handler there and goes on to the
  // application.
  EXPECT_EQ(g_log, (std::vector<std::string>{"main", "app four"}));
}

TEST(CommandRouting, AnIdWithNeitherHandlerIsDisabledAndACommandAloneEnabled) {
  Route r;
  EXPECT_FALSE(r.enabled(3));
  EXPECT_TRUE(r.enabled(4));
  EXPECT_TRUE(r.enabled(ID_APP_EXIT));  // the application's own
}

TEST(CommandRouting, AKeyOrButtonRunsItsCommandOnlyWhenTheRuleEnablesIt) {
  Route r;
  // This matches no layer's name, so the view's update handler disables command 2.
  TestView::m_enabler = "nobody";
  EXPECT_FALSE(r.main.RunCommand(2));  // disabled by its rule
  EXPECT_FALSE(r.main.RunCommand(3));  // no handler at all
  EXPECT_TRUE(r.main.RunCommand(1));
  // Shows that the two refused commands ran no handler: the single entry comes from command 1.
  EXPECT_EQ(g_log, std::vector<std::string>{"view"});
}

namespace {

struct Counter : CWnd {
  int count = 0;
  LRESULT OnPing(WPARAM w, LPARAM) {
    // Adds the parameter instead of counting calls, so the total shows which messages arrived.
    count += static_cast<int>(w);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Counter, CWnd)
  ON_MESSAGE(WM_APP + 5, OnPing)
END_MESSAGE_MAP()

}  // namespace

TEST(CommandRouting, PostedMessagesWaitForThePumpAndDieWithTheirWindow) {
  // Made on the heap so that it can be deleted while its message is still queued.
  auto* gone = new Counter;
  Counter kept;
  kept.PostMessage(WM_APP + 5, 2);
  gone->PostMessage(WM_APP + 5, 1);
  delete gone;
  // Posting alone delivers nothing, so the count is still 0 before the pump.
  EXPECT_EQ(kept.count, 0);
  AfxPumpPostedMessages();
  // The message for the deleted window was first taken out of the queue by its destructor, so the
  // pump sends just the one that adds 2.
  EXPECT_EQ(kept.count, 2);
}
