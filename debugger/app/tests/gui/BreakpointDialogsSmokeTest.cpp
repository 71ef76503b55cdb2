// The breakpoint dialogs on the simulator with call.c, opened from the Run menu and
// worked through their widgets: the list shows the breakpoints F9 set in the source
// window, Add with weigh marks weigh's line, Valid/Invalid and Delete change the marks,
// Jump shows the line; a PC match on square with pass count 2 stops the run at the
// second call.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SimulatorOnScreen.h"
#include "WhenShown.h"
#include "breaktrace/BreakConditionDialogs.h"
#include "breaktrace/BreakpointAddDialog.h"
#include "breaktrace/BreakpointListDialog.h"
#include "platform/ui/ControlTesting.h"
#include "platform/ui/ViewTesting.h"
#include "source/SourceDoc.h"
#include "source/SourceView.h"
#include "target/BreakCollections.h"
#include "target/RegMap.h"

namespace {

constexpr UINT kListBreakpoints = 32810, kBreakConditions = 32815, kToggleBreakpoint = 32809, kExecute = 32802;

// The breakpoint mark the window draws on the 0-based line, brought into view.
HICON markOf(CSourceView& view, int line) {
  view.ScrollToLine(line + 1, FALSE, TRUE);
  RepaintNativeView(view);
  for (const SourceRow& row : view.Rows())
    if (row.line == line) return row.breakMark;
  return 0;
}

void click(CDialog& d, int id) { ClickNativeButton(*d.GetDlgItem(id)); }

}  // namespace

TEST(BreakpointDialogsSmoke, TheListShowsAddsTogglesDeletesAndJumps) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  auto* view = dynamic_cast<CSourceView*>(s.OpenCallSource());
  ASSERT_NE(view, nullptr);
  const int resultLine = SimulatorOnScreen::LineOf(*view, "result = weigh(10, 4, 2);");
  const int weighHead = SimulatorOnScreen::LineOf(*view, "int weigh(int a, int b, int c)");
  const int weighLine = SimulatorOnScreen::LineOf(*view, "return a * 3 + b - c;");
  ASSERT_GT(resultLine, 0);
  ASSERT_GT(weighHead, 0);
  ASSERT_GT(weighLine, weighHead);
  view->ScrollToLine(resultLine + 1, FALSE, TRUE);
  ASSERT_TRUE(s.frame().RunCommand(kToggleBreakpoint));
  ASSERT_EQ(CExecutionCommand::GetPermBrkPoint()->GetCount(), 1);
  const DWORD resultAddress = CExecutionCommand::GetPermBrkPoint()->GetHead().m_Address.GetLinear();
  const DWORD weighAddress = s.AddressOf("_weigh");
  ASSERT_NE(weighAddress, 0u);

  std::vector<std::string> opened, afterAdd, afterDelete, afterToggle;
  HICON weighMarkAfterAdd = 0, resultMarkAfterAdd = 0;
  int jumpedTo = -1;
  WhenShown add{"Add breakpoint", [](CDialog& d) {
                  TypeIntoNative(*d.GetDlgItem(CBreakpointAddDialog::IDC_ADDRESS), "_weigh");
                  click(d, IDOK);
                }};
  // A click is queued as the user's is: each step waits until the list shows its effect.
  // One picture a test: the screen is not painted again after a picture taken inside a
  // dialog's own loop.
  WhenShown list{"Breakpint list", [&](CDialog& dialog) {
                   auto& d = static_cast<CBreakpointListDialog&>(dialog);
                   const CWnd& rows = *d.GetDlgItem(CBreakpointListDialog::IDC_LIST);
                   auto rowsRead = [&rows] { return ReadNativeControl(rows); };
                   opened = rowsRead();
                   add.arm();
                   click(d, CBreakpointListDialog::IDC_ADD);
                   RunUntil([&] { return add.acted && rowsRead().size() == 2; }, 60000);
                   afterAdd = rowsRead();
                   // weigh's address is the first of its heading line.
                   weighMarkAfterAdd = markOf(*view, weighHead);
                   resultMarkAfterAdd = markOf(*view, resultLine);
                   // The rows stand by address, main's code below weigh's: delete main's line.
                   ChooseNativeEntry(rows, 0);
                   click(d, CBreakpointListDialog::IDC_DELETE);
                   RunUntil([&] { return rowsRead().size() == 1; }, 60000);
                   afterDelete = rowsRead();
                   ChooseNativeEntry(rows, 0);
                   click(d, CBreakpointListDialog::IDC_VALID_INVALID);
                   RunUntil([&] { return rowsRead().at(0).find("| Disable |") != std::string::npos; }, 60000);
                   afterToggle = rowsRead();
                   click(d, CBreakpointListDialog::IDC_JUMP);
                   RunUntil([&] { return view->GetCursorLine() >= weighHead && view->GetCursorLine() <= weighLine; },
                            60000);
                   jumpedTo = view->GetCursorLine();
                   EXPECT_FALSE(SaveScreenshot(s.frame(), "BreakpointListSmokeAfterJump").empty());
                   click(d, IDOK);
                 }};
  list.arm();
  ChooseNativeMenuItem(s.frame(), kListBreakpoints);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_TRUE(list.acted);
  EXPECT_TRUE(add.acted);

  ASSERT_EQ(opened.size(), 1u);
  // F9 on the simulator sets a software breakpoint; Add sets a hardware one.
  EXPECT_EQ(opened[0], CBreakpointListDialog::AddressText(s.app->m_DbgInfo, resultAddress).str() + " | call.c | " +
                           std::to_string(resultLine + 1) + " | Enable | SW");
  ASSERT_EQ(afterAdd.size(), 2u);
  EXPECT_EQ(afterAdd[0], opened[0]);
  EXPECT_EQ(afterAdd[1], CBreakpointListDialog::AddressText(s.app->m_DbgInfo, weighAddress).str() + " | call.c | " +
                             std::to_string(weighHead + 1) + " | Enable | HW");
  EXPECT_NE(afterAdd[1].find("(_weigh)"), std::string::npos) << afterAdd[1];
  EXPECT_EQ(weighMarkAfterAdd, kMarkBreakEnabled);
  EXPECT_EQ(resultMarkAfterAdd, kMarkBreakEnabled);
  ASSERT_EQ(afterDelete.size(), 1u);
  EXPECT_EQ(afterDelete[0], afterAdd[1]);
  ASSERT_EQ(afterToggle.size(), 1u);
  EXPECT_NE(afterToggle[0].find("(_weigh)"), std::string::npos) << afterToggle[0];
  EXPECT_NE(afterToggle[0].find("| Disable | HW"), std::string::npos) << afterToggle[0];
  EXPECT_GE(jumpedTo, weighHead);
  EXPECT_LE(jumpedTo, weighLine);

  // The list as the dialog left it, and the marks the source window draws from it.
  CPermBrkPointCollection* breakpoints = CExecutionCommand::GetPermBrkPoint();
  ASSERT_EQ(breakpoints->GetCount(), 1);
  EXPECT_EQ(breakpoints->GetHead().m_Address.GetLinear(), weighAddress);
  EXPECT_EQ(breakpoints->GetHead().m_bEnable, 0u);
  EXPECT_EQ(markOf(*view, resultLine), kMarkNone);
  EXPECT_EQ(markOf(*view, weighHead), kMarkBreakDisabled);
}

TEST(BreakpointDialogsSmoke, APcMatchWithPassCountTwoStopsAtTheSecondCall) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  auto* view = dynamic_cast<CSourceView*>(s.OpenCallSource());
  ASSERT_NE(view, nullptr);
  const DWORD square = s.AddressOf("_square");
  ASSERT_NE(square, 0u);
  // A chip whose simulator has the pass count break (the test chip's target information
  // enables it for the emulators only).
  s.app->m_bHasPassCountBreak = 1;
  bool offAtOpening = false, onAfterCheck = false, setAfterCount = false;
  WhenShown conditions{"Break conditions", [&](CDialog& d) {
                         auto enabled = [&d](int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; };
                         offAtOpening = enabled(CBreakConditionFields::IDC_ADDRESS_BREAK) &&
                                        !enabled(CBreakConditionFields::IDC_BREAK_ADDRESS);
                         ClickNativeCheck(*d.GetDlgItem(CBreakConditionFields::IDC_ADDRESS_BREAK));
                         onAfterCheck = RunUntil([&] { return enabled(CBreakConditionFields::IDC_BREAK_ADDRESS); },
                                                 60000);
                         TypeIntoNative(*d.GetDlgItem(CBreakConditionFields::IDC_BREAK_ADDRESS), "_square");
                         TypeIntoNative(*d.GetDlgItem(CBreakConditionFields::IDC_PASS_COUNT), "2");
                         setAfterCount = RunUntil([&] { return enabled(CBreakConditionFields::IDC_PASS_SET); }, 60000);
                         // Set>> puts the pass count into the count value the run programs.
                         click(d, CBreakConditionFields::IDC_PASS_SET);
                         RunUntil([&] { return ReadNativeControl(*d.GetDlgItem(CBreakConditionFields::IDC_COUNT_VALUE))
                                                   == std::vector<std::string>{"2"}; }, 60000);
                         click(d, IDOK);
                       }};
  conditions.arm();
  ChooseNativeMenuItem(s.frame(), kBreakConditions);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_TRUE(conditions.acted);
  EXPECT_TRUE(offAtOpening) << "the address break's fields wait for its check";
  EXPECT_TRUE(onAfterCheck);
  EXPECT_TRUE(setAfterCount) << "Set>> once a pass count is typed";
  ASSERT_EQ(CExecutionCommand::GetTmpBrkPoint2()->GetCount(), 1);
  EXPECT_EQ(CExecutionCommand::GetTmpBrkPoint2()->GetHead().m_Address.GetLinear(), square);
  EXPECT_EQ(CExecutionCommand::GetTmpBrkPoint2()->GetHead().m_dwPassCount, 2u);
  EXPECT_EQ(CExecutionCommand::GetTmpBrkPoint2()->GetHead().m_dwCountValue, 2u);
  EXPECT_EQ(s.app->m_pExecCmd->m_nBreakMode, 1u);

  ChooseNativeMenuItem(s.frame(), kExecute);
  ASSERT_TRUE(RunUntil([&] { return !s.app->m_bRunning; }, 60000));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  CPcAddress pc;
  s.app->m_pRegisterCmd->GetPC(pc);
  EXPECT_EQ(pc.GetLinear(), square);
  // The second call is square(3): its argument is in ER0; the first was square(result),
  // result being 32.
  ULONGLONG er0 = 0;
  ASSERT_TRUE(s.app->m_pRegisterCmd->GetById(REGID_ER0, &er0).IsOk());
  EXPECT_EQ(er0, 3u);
  SimulatorOnScreen::RefreshWindows();
  view->Invalidate();
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_FALSE(SaveScreenshot(s.frame(), "BreakConditionsSmoke").empty());
}
