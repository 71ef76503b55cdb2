// The simulator's status window under the test display, on the simulator with call.c:
// View > Status shows its form, a run to a breakpoint in weigh fills its lines, the time
// line ticks through a run, a double click on the Cycle Counter line changes the count
// and Shift+F10 opens the window's menu; the windows of the emulator kinds 2, 7 and 8
// stand up on the scripted emulator.
#include "SimulatorOnScreen.h"
#include "OnChipOnScreen.h"

#include <regex>

#include "WhenShown.h"
#include "platform/Text.h"
#include "platform/ui/ControlTesting.h"
#include "platform/ui/ViewTesting.h"
#include "status/StatusValueDialogs.h"
#include "status/StatusViews.h"
#include "target/BreakCollections.h"

namespace {

std::string shown(CStatusFormView& view, StatusLine line) {
  const std::vector<std::string> rows = ReadNativeControl(*view.Box(line));
  return rows.empty() ? "" : rows.front();
}

}  // namespace

TEST(VexoStatusSmoke, TheSimulatorsWindowThroughARunToWeigh) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  ChooseNativeMenuItem(s.frame(), 32791);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  CStatusFormView* view = FirstStatusView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Kind(), StatusKind::Sim);
  EXPECT_EQ(view->GetParentFrame()->GetWindowText().str(), "Status");

  const DWORD weigh = s.AddressOf("_weigh");
  ASSERT_NE(weigh, 0u);
  CExecutionCommand::GetPermBrkPoint()->AddTail(CPermBrkPointNode(CCodeAddress(weigh), nullptr, 2, 1, 0));
  PressKey(s.frame(), VK_F5, 0);
  ASSERT_TRUE(RunUntil([&] { return s.app->m_bRunning == 0 && shown(*view, StatusLine::BreakStatus) != ""; }));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  const std::string at = platform::format("00:%04XH", static_cast<unsigned>(weigh));
  EXPECT_EQ(shown(*view, StatusLine::Pc), "_weigh (" + at + ")");
  EXPECT_EQ(shown(*view, StatusLine::BreakStatus), at + " : Breakpoint");
  EXPECT_EQ(shown(*view, StatusLine::TraceCounter), "---");
  EXPECT_TRUE(std::regex_match(shown(*view, StatusLine::CycleCounter), std::regex("[1-9][0-9]*")));
  EXPECT_TRUE(std::regex_match(shown(*view, StatusLine::Time), std::regex("[0-9.]+ (usec|msec)")))
      << shown(*view, StatusLine::Time);
  EXPECT_TRUE(std::regex_match(shown(*view, StatusLine::Coverage), std::regex("[0-9.]+% \\([0-9A-F]+H - [0-9A-F]+H\\)")))
      << shown(*view, StatusLine::Coverage);

  // A double click on the Cycle Counter line: its dialog; the new count shows at once.
  WhenShown change{"Change Cycle Counter", [](CDialog& d) {
                     TypeIntoNative(*d.GetDlgItem(CCcChangeDialog::IDC_VALUE), "0");
                     ClickNativeButton(*d.GetDlgItem(IDOK));
                   }};
  change.arm();
  DoubleClickNativeRow(*view->Box(StatusLine::CycleCounter), 0);
  ASSERT_TRUE(RunUntil([&] { return change.acted && shown(*view, StatusLine::CycleCounter) == "0"; }));

  // Shift+F10 over the form: the simulator's menu, with a break to tell of.
  std::vector<NativeMenuItem> menu;
  AnswerPopupMenus([&menu](const std::vector<NativeMenuItem>& items) {
    menu = items;
    return UINT{0};
  });
  PressKeyInControl(*view->Box(StatusLine::Pc), VK_F10, FSHIFT);
  const bool opened = RunUntil([&] { return !menu.empty(); }, 20000);
  AnswerPopupMenus(nullptr);
  ASSERT_TRUE(opened);
  std::vector<std::string> labels;
  for (const NativeMenuItem& item : menu) {
    labels.push_back(item.label);
    EXPECT_TRUE(item.enabled) << item.label;
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"Change &program counter...", "&Change cycle counter...", "Set &requency",
                                              "Set &coverage area", "&Jump to break addrerss", "&Break details..."}));
  EXPECT_FALSE(SaveScreenshot(s.frame(), "VexoStatusWindowAtWeigh").empty());

  // Reset (the simulator keeps the causes of every stop until then), and a run without the
  // breakpoint: the program ends in its closing loop, and the time line follows the run
  // until Force break.
  CExecutionCommand::GetPermBrkPoint()->RemoveAll();
  PressKey(s.frame(), VK_F5, FCONTROL);
  ASSERT_TRUE(RunUntil([&] { return shown(*view, StatusLine::Time) == "0 sec"; }));
  EXPECT_EQ(shown(*view, StatusLine::BreakStatus), "Not yet executed");
  const std::string before = shown(*view, StatusLine::Time);
  PressKey(s.frame(), VK_F5, 0);
  ASSERT_TRUE(RunUntil([&] { return s.app->m_bRunning && shown(*view, StatusLine::Time) != before; }));
  PressKey(s.frame(), VK_F5, FSHIFT);
  ASSERT_TRUE(RunUntil([&] { return !s.app->m_bRunning; }));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_EQ(shown(*view, StatusLine::BreakStatus).substr(8), " : Force break");
}

namespace {

// View > Status on the scripted emulator of the kind: the kind's own form, stopped at the
// reset with no run yet; the W27 emulator's window with its "Calc." button, red until
// counted. (One kind a test: each takes its picture in a process of its own.)
void expectEmulatorWindow(int kind, StatusKind shows) {
  OnChipOnScreen vexo(kind);
  ASSERT_TRUE(vexo.app->InitInstance());
  ASSERT_TRUE(RunUntilIdle(&vexo.frame()));
  ChooseNativeMenuItem(vexo.frame(), 32791);
  ASSERT_TRUE(RunUntilIdle(&vexo.frame()));
  CStatusFormView* view = FirstStatusView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Kind(), shows);
  EXPECT_EQ(shown(*view, StatusLine::BreakStatus), "Not yet executed");
  EXPECT_TRUE(std::regex_match(shown(*view, StatusLine::Pc), std::regex(".*[0-9A-F]{2}:[0-9A-F]{4}H\\)?")))
      << shown(*view, StatusLine::Pc);
  if (auto* w27 = dynamic_cast<CStatusDialogViewPvW27ICE*>(view)) {
    EXPECT_EQ(w27->CalcButton().GetTextColor(), 0x0000FFu) << "red until counted";
  }
  EXPECT_FALSE(SaveScreenshot(vexo.frame(), "VexoStatusWindowKind" + std::to_string(kind)).empty());
}

}  // namespace

TEST(VexoStatusSmoke, TheStandardWindowStandsUpOnKind2) { expectEmulatorWindow(2, StatusKind::Plain); }
TEST(VexoStatusSmoke, TheCycleCounterWindowStandsUpOnKind7) { expectEmulatorWindow(7, StatusKind::Ashling); }
TEST(VexoStatusSmoke, TheW27WindowStandsUpOnKind8) { expectEmulatorWindow(8, StatusKind::PvW27Ice); }
