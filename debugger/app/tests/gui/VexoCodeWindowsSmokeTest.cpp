// The code windows' run commands on the simulator with call.c, through the routing a key
// takes: a step where the program counter has no line shows it in the disassembly
// window; F9 in the source window marks the line in both windows; F10 steps whole lines
// (weigh runs whole); Change program counter proposes the line's first address; F11 on
// the call stops at weigh's first line.
#include <gtest/gtest.h>

#include "SimulatorOnScreen.h"
#include "source/DasmPage.h"
#include "source/DasmView.h"
#include "source/SourceDoc.h"
#include "source/SourceView.h"
#include "target/BreakCollections.h"
#include "target/RegisterCommand.h"

namespace {

int pcLine(CSourceView& view) {
  for (const SourceRow& row : view.Rows())
    if (row.pcLine) return row.line;
  return -1;
}

DWORD pcOf(CNqBaseApp& app) {
  CPcAddress pc;
  app.m_pRegisterCmd->GetPC(pc);
  return pc.GetLinear();
}

void activate(CView& view) { static_cast<CMDIChildWnd*>(view.GetParentFrame())->MDIActivate(); }

}  // namespace

TEST(VexoCodeWindowsSmoke, BreakpointsStepsAndTheProgramCounterFromTheSourceWindow) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  auto* view = dynamic_cast<CSourceView*>(s.OpenCallSource());
  ASSERT_NE(view, nullptr);
  const int weighLine = SimulatorOnScreen::LineOf(*view, "result = weigh(10, 4, 2);");
  const int twiceLine = SimulatorOnScreen::LineOf(*view, "twice = square(result) + square(3);");
  ASSERT_GT(weighLine, 0);
  ASSERT_EQ(twiceLine, weighLine + 1);

  // The start-up code has no line: Step in there is one instruction, shown in a
  // disassembly window opened for it.
  const DWORD startup = pcOf(*s.app);
  EXPECT_EQ(pcLine(*view), -1);
  ASSERT_TRUE(s.frame().RunCommand(32807));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_FALSE(s.app->m_bStepping);
  EXPECT_NE(pcOf(*s.app), startup);
  ASSERT_EQ(g_nDasmWindows, 1);
  auto* dasm = dynamic_cast<CDasmView*>(s.frame().MDIGetActive()->GetActiveView());
  ASSERT_NE(dasm, nullptr);
  EXPECT_EQ(dasm->LineAddress(dasm->CursorLine()).GetLinear(), pcOf(*s.app));

  // The program counter at main, as Change program counter puts it.
  activate(*view);
  DWORD mainAddress = 0;
  ASSERT_TRUE(FindMainAddress(s.app->m_DbgInfo, &mainAddress));
  s.app->m_pRegisterCmd->SetPC(CPcAddress(mainAddress & 0xFFFF, static_cast<BYTE>(mainAddress >> 16)));
  SimulatorOnScreen::RefreshWindows();
  ASSERT_TRUE(RunUntilIdle(&s.frame()));

  // F9 on the line of twice: its breakpoints in the list, the mark in both windows.
  view->ScrollToLine(twiceLine + 1, FALSE, TRUE);
  const std::vector<SourceRange> twiceRanges = view->CursorLineRanges();
  ASSERT_FALSE(twiceRanges.empty());
  ASSERT_TRUE(s.frame().RunCommand(32809));
  CPermBrkPointCollection* list = CExecutionCommand::GetPermBrkPoint();
  ASSERT_EQ(list->GetCount(), static_cast<int>(twiceRanges.size()));
  EXPECT_EQ(list->GetHead().m_Address.GetLinear(), twiceRanges.front().start);
  for (const SourceRow& row : view->Rows()) {
    if (row.line == twiceLine) {
      EXPECT_EQ(row.breakMark, kMarkBreakEnabled);
    }
  }
  ASSERT_TRUE(s.frame().RunCommand(32835));  // the line's code in the disassembly window
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  bool marked = false;
  for (const DasmLine& line : dasm->Lines())
    marked = marked || (line.address.GetLinear() == twiceRanges.front().start && line.breakIcon == kDasmIconBreak);
  EXPECT_TRUE(marked);

  // F10 over whole lines up to the call of weigh, then over it: weigh runs whole.
  activate(*view);
  for (int i = 0; i < 10 && pcLine(*view) != weighLine; ++i) ASSERT_TRUE(s.frame().RunCommand(32806));
  ASSERT_EQ(pcLine(*view), weighLine);
  ASSERT_TRUE(s.frame().RunCommand(32806));
  EXPECT_EQ(pcLine(*view), twiceLine);

  // Change program counter from the call's line proposes its first address; OK puts the
  // program counter there and the window follows.
  view->ScrollToLine(weighLine + 1, FALSE, TRUE);
  const DWORD callStart = view->CursorLineRanges().front().start;
  NativeBox box;
  CallSoon([&] {
    if (!RunUntil([&] { return ReadNativeBox("Change program counter").shown; })) return;
    box = ReadNativeBox("Change program counter");
    ClickNativeBoxButton("Change program counter", "OK");
  });
  ASSERT_TRUE(s.frame().RunCommand(33008));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_TRUE(box.shown);
  ASSERT_EQ(box.fields.size(), 1u);
  EXPECT_FALSE(box.fields[0].empty());
  EXPECT_EQ(pcOf(*s.app), callStart);
  EXPECT_EQ(pcLine(*view), weighLine);

  // F11 on the call stops at weigh's first line with code.
  ASSERT_TRUE(s.frame().RunCommand(32807));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  const int inWeigh = pcLine(*view);
  const int weighHead = SimulatorOnScreen::LineOf(*view, "int weigh(int a, int b, int c)");
  EXPECT_GE(inWeigh, weighHead);
  EXPECT_LE(inWeigh, weighHead + 2);
  EXPECT_EQ(s.frame().MDIGetActive()->GetActiveView(), view);

  view->Invalidate();
  dasm->Invalidate();
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_FALSE(SaveScreenshot(s.frame(), "VexoCodeWindowsSmoke").empty());
}
