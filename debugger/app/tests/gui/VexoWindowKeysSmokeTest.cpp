// The keys of a debug session as the user gives them, with the focus where the windows
// leave it: a click on a line of the source window while the watch window is active makes
// F10 step that line; after Window > Close all during a run Shift+F5 breaks it, and the
// windows opened again take F11.
#include <gtest/gtest.h>

#include <optional>

#include "SimulatorOnScreen.h"
#include "platform/ui/ViewTesting.h"
#include "source/SourceDoc.h"
#include "source/SourceView.h"
#include "target/RegisterCommand.h"
#include "watch/WatchWindowAccess.h"

namespace {

constexpr UINT kViewWatch = 32796, kViewDisassembly = 32787, kWindowCloseAll = 32817, kExecute = 32802;

// The row of the program counter's line among those the window shows.
std::optional<SourceRow> pcRow(const std::vector<SourceRow>& rows) {
  for (const SourceRow& row : rows)
    if (row.pcLine) return row;
  return std::nullopt;
}

DWORD pcOf(SimulatorOnScreen& s) {
  CPcAddress pc;
  s.app->m_pRegisterCmd->GetPC(pc);
  return pc.GetLinear();
}

}  // namespace

TEST(VexoWindowKeysSmoke, AClickOnASourceLineMakesF10StepThatLine) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  auto* view = dynamic_cast<CSourceView*>(s.OpenCallSource());
  ASSERT_NE(view, nullptr);
  // At main's call of weigh, as a step there leaves it.
  ASSERT_TRUE(s.PutPcAtMain());
  SimulatorOnScreen::RefreshWindows();
  for (int i = 0; i < 20; ++i) {
    const std::optional<SourceRow> row = pcRow(view->Rows());
    if (row && row->text.str().find("result = weigh(10, 4, 2);") != std::string::npos) break;
    ASSERT_TRUE(s.Step(1, true));
  }
  const std::optional<SourceRow> call = pcRow(view->Rows());
  ASSERT_TRUE(call);
  const int callLine = call->line;
  ASSERT_NE(call->text.str().find("result = weigh"), std::string::npos);

  ChooseNativeMenuItem(s.frame(), kViewWatch);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  CMDIChildWnd* source = static_cast<CMDIChildWnd*>(view->GetParentFrame());
  CMDIChildWnd* watch = s.frame().MDIGetActive();
  ASSERT_NE(watch, source) << "the watch window is the active one";
  // Side by side, as the user placed them.
  source->MoveWindow(RECT{0, 0, 560, 600});
  watch->MoveWindow(RECT{570, 0, 1000, 600});
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_EQ(s.frame().MDIGetActive(), watch);

  // A click on the call's line, in its text.
  ClickInView(*view, CPoint(view->TextStart() + 4 * view->CharWidth(),
                            (callLine - view->GetTopLine()) * view->GetLineHeight() + view->GetLineHeight() / 2));
  EXPECT_EQ(s.frame().MDIGetActive(), source);
  EXPECT_TRUE(HasNativeFocus(*source));
  const DWORD before = pcOf(s);
  PressKeyWhereFocused(s.frame(), VK_F10, 0);
  ASSERT_TRUE(RunUntil([&] { return pcOf(s) != before && !s.app->m_bStepping && !s.app->m_bRunning; }));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  // The source line's step: the call ran whole and the next line holds the counter.
  const std::optional<SourceRow> next = pcRow(view->Rows());
  ASSERT_TRUE(next) << std::hex << pcOf(s);
  EXPECT_GT(next->line, callLine) << next->text.str();
  EXPECT_FALSE(SaveScreenshot(s.frame(), "VexoClickedSourceStepsTheLine").empty());
}

TEST(VexoWindowKeysSmoke, AfterCloseAllDuringARunTheRunKeysStillWork) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  ChooseNativeMenuItem(s.frame(), kViewDisassembly);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  // The user looked into the menus while the target stood: Force break was greyed then.
  for (int m = 0; m < s.frame().GetMenu().GetMenuItemCount(); ++m) OpenNativeMenu(s.frame(), m);
  ChooseNativeMenuItem(s.frame(), kExecute);
  ASSERT_TRUE(RunUntil([&] { return s.app->m_bRunning != 0; }));

  ChooseNativeMenuItem(s.frame(), kWindowCloseAll);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_EQ(s.frame().MDIGetActive(), nullptr);
  PressKeyWhereFocused(s.frame(), VK_F5, FSHIFT);
  ASSERT_TRUE(RunUntil([&] { return !s.app->m_bRunning; }, 20000)) << "Shift+F5 reached no command";
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  // The run ended in the start-up code's closing branch to itself: a step from main moves.
  ASSERT_TRUE(s.PutPcAtMain());

  ChooseNativeMenuItem(s.frame(), kViewDisassembly);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_NE(s.frame().MDIGetActive(), nullptr);
  EXPECT_TRUE(HasNativeFocus(*s.frame().MDIGetActive()));
  const DWORD before = pcOf(s);
  PressKeyWhereFocused(s.frame(), VK_F11, 0);
  ASSERT_TRUE(RunUntil([&] { return pcOf(s) != before && !s.app->m_bStepping; }, 20000)) << "F11 reached no command";
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_FALSE(SaveScreenshot(s.frame(), "VexoKeysAfterCloseAll").empty());
}
