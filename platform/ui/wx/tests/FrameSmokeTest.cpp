#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "platform/ui/ScriptedUiService.h"
#include "platform/ui/ToolkitTesting.h"
#include "platform/ui/WxBackend.h"

namespace {

constexpr UINT kRun = 100, kStop = 101, kQuiet = 102;

const MenuItemDef kRunItems[] = {{kRun, "&Run\tF5", nullptr, 0}, {0, "", nullptr, 0}, {kStop, "&Stop", nullptr, 0},
                                 {kQuiet, "&Quiet", nullptr, 0}};
const MenuItemDef kBar[] = {{0, "&Run", kRunItems, 4}};
const MenuDef kMenu = {7, kBar, 1};
const AccelDef kKeys[] = {{FVIRTKEY, VK_F5, kRun}};
const AcceleratorDef kAccel = {7, kKeys, 1};
// Run is not on the tool bar, so only the menu and the key ask for its rule.
const UINT kButtons[] = {kQuiet, 0, kStop};
const ToolBarDef kTools = {7, kButtons, 3};

class TestResources : public CResourceSet {
 public:
  const MenuDef* FindMenu(UINT id) const override { return id == 7 ? &kMenu : nullptr; }
  const AcceleratorDef* FindAccelerators(UINT id) const override { return id == 7 ? &kAccel : nullptr; }
  const ToolBarDef* FindToolBar(UINT id) const override { return id == 7 ? &kTools : nullptr; }
  const char* FindString(UINT id) const override {
    switch (id) {
      case 7: return "Smoke";
      case kStop: return "Stop the thing\nStop";
      default: return nullptr;
    }
  }
};

// A frame whose Run command is recorded and enabled only while the test allows it.
class RecordingFrame : public CFrameWnd {
 public:
  int runs = 0;
  int runRuleAsked = 0;
  bool runAllowed = true;
  CToolBar tools;
  CStatusBar status;
  int OnCreate() override {
    static const UINT panes[] = {ID_SEPARATOR, kStop};
    return tools.Create(this) && tools.LoadToolBar(7) && status.Create(this) && status.SetIndicators(panes, 2) ? 0 : -1;
  }
  void OnRun() { ++runs; }
  void OnUpdateRun(CCmdUI* ui) {
    ++runRuleAsked;
    ui->Enable(runAllowed);
  }
  void OnUpdateStopPane(CCmdUI* ui) { ui->SetText(runAllowed ? "idle" : "busy"); }
  void OnStop() {}
  void OnQuiet() { throw std::runtime_error("handler failed"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RecordingFrame, CFrameWnd)
  ON_COMMAND(kRun, OnRun)
  ON_UPDATE_COMMAND_UI(kRun, OnUpdateRun)
  ON_COMMAND(kStop, OnStop)
  ON_UPDATE_COMMAND_UI(kStop, OnUpdateStopPane)
END_MESSAGE_MAP()

class ExceptionApp : public CWinApp {
 public:
  std::string reported;
  void OnHandlerException(const char* what) override { reported = what; }
};

class ThrowingFrame : public RecordingFrame {
 public:
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ThrowingFrame, RecordingFrame)
  ON_COMMAND(kQuiet, OnQuiet)
END_MESSAGE_MAP()

}  // namespace

TEST(FrameSmoke, MenuBarsKeysAndTheRuleThatGuardsThem) {
  CToolkitSession toolkit;
  ASSERT_TRUE(toolkit.IsReady());
  CScriptedUiService ui;
  CWinApp app("Smoke");
  TestResources resources;
  AfxSetResourceSet(&resources);
  RecordingFrame frame;
  ASSERT_TRUE(frame.LoadFrame(7));
  app.m_pMainWnd = &frame;
  frame.ShowWindow(SW_SHOWNORMAL);
  ASSERT_TRUE(RunUntilIdle(&frame));

  EXPECT_EQ(ReadNativeTitle(frame), "Smoke");
  OpenNativeMenu(frame, 0);
  std::vector<NativeMenu> menus = ReadNativeMenuBar(frame);
  ASSERT_EQ(menus.size(), 1u);
  ASSERT_EQ(menus[0].items.size(), 4u);
  EXPECT_EQ(menus[0].items[0].label, "&Run\tF5");
  EXPECT_TRUE(menus[0].items[0].enabled);
  EXPECT_EQ(menus[0].items[1].id, 0);
  EXPECT_FALSE(menus[0].items[3].enabled);  // no handler at all
  std::vector<NativeTool> tools = ReadNativeToolBar(frame);
  ASSERT_EQ(tools.size(), 3u);
  EXPECT_FALSE(tools[0].enabled);
  EXPECT_EQ(tools[2].tip, "Stop");
  EXPECT_EQ(ReadNativeStatusBar(frame).at(1), "idle");
  std::string shot = SaveScreenshot(frame, "FrameSmoke");
  EXPECT_TRUE(std::filesystem::exists(shot)) << shot;

  PressKey(frame, VK_F5, 0);
  ASSERT_TRUE(RunUntil([&] { return frame.runs == 1; }));
  frame.runAllowed = false;
  int asked = frame.runRuleAsked;
  PressKey(frame, VK_F5, 0);
  // The key reached the command (its rule was asked), which did not run.
  ASSERT_TRUE(RunUntil([&] { return frame.runRuleAsked > asked; }));
  ASSERT_TRUE(RunUntilIdle(&frame));
  EXPECT_EQ(frame.runs, 1);
  EXPECT_EQ(ReadNativeStatusBar(frame).at(1), "busy");
  frame.runAllowed = true;
  PressKey(frame, VK_F5, 0);
  ASSERT_TRUE(RunUntil([&] { return frame.runs == 2; }));
  OpenNativeMenu(frame, 0);
  EXPECT_TRUE(ReadNativeMenuBar(frame)[0].items[0].enabled);

  frame.DestroyWindow();
  app.m_pMainWnd = nullptr;
  AfxSetResourceSet(nullptr);
}

TEST(FrameSmoke, AnExceptionFromAHandlerIsReportedAndTheMainWindowClosesInOrder) {
  CToolkitSession toolkit;
  ASSERT_TRUE(toolkit.IsReady());
  CScriptedUiService ui;
  ExceptionApp app;
  TestResources resources;
  AfxSetResourceSet(&resources);
  ThrowingFrame frame;
  ASSERT_TRUE(frame.LoadFrame(7));
  app.m_pMainWnd = &frame;
  frame.ShowWindow(SW_SHOWNORMAL);
  ASSERT_TRUE(RunUntilIdle(&frame));
  EXPECT_FALSE(SaveScreenshot(frame, "FrameSmokeException").empty());
  ChooseNativeMenuItem(frame, kQuiet);
  ASSERT_TRUE(RunUntil([&] { return !frame.IsWindow(); }));
  EXPECT_EQ(app.reported, "handler failed");
  EXPECT_EQ(app.m_pMainWnd, nullptr);  // the frame's destruction ran its OnDestroy
  AfxSetResourceSet(nullptr);
}
