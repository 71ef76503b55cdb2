// The source window on the simulator with call.c: View > Source opens the file at main
// (the program counter stands in the start-up code, which has no line), the program
// counter's line follows the steps, stepping into weigh centres its first line, and the
// window's commands run through the routing a menu click takes.
#include <gtest/gtest.h>

#include "SimulatorOnScreen.h"
#include "WhenShown.h"
#include "platform/ui/ControlTesting.h"
#include "platform/ui/ViewTesting.h"
#include "source/DasmView.h"
#include "target/BreakCollections.h"
#include "target/RegisterCommand.h"
#include "source/SourceDoc.h"
#include "source/SourceView.h"
#include "source/SrcModuleSelectDialog.h"

namespace {

const SourceRow* pcRow(const std::vector<SourceRow>& rows) {
  for (const SourceRow& row : rows)
    if (row.pcLine) return &row;
  return nullptr;
}

// Steps into calls until the program counter's row of the window holds the text.
bool stepUntil(SimulatorOnScreen& s, CSourceView& view, const std::string& text, int limit = 400) {
  for (int i = 0; i < limit; ++i) {
    const std::vector<SourceRow> rows = view.Rows();
    const SourceRow* row = pcRow(rows);
    if (row && row->text.str().find(text) != std::string::npos) return true;
    if (!s.Step()) return false;
  }
  return false;
}

}  // namespace

TEST(VexoSourceWindowSmoke, OpensAtMainFollowsTheStepsAndMoves) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  // The source lies beside the program, as the chain left it.
  auto* view = dynamic_cast<CSourceView*>(s.OpenCallSource());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(g_nSourceWindows, 1);
  CSourceDoc* doc = view->GetDocument();
  EXPECT_EQ(SourceBaseName(doc->GetFileName()), "call.c");
  EXPECT_GT(doc->GetTotalLines(), 60) << doc->GetFileName().str();
  const std::string heading = view->GetHeadingBar()->GetPaneText(0).str();
  EXPECT_TRUE(heading == "  Line BP Address" || heading == "  Line BP IE Address") << "[" << heading << "]";
  // At main: its line is the cursor's, with its number and address.
  std::vector<SourceRow> rows = view->Rows();
  ASSERT_FALSE(rows.empty());
  const int cursor = view->GetCursorLine();
  CString cursorText;
  doc->GetLine(cursor, 8, cursorText);
  EXPECT_NE(cursorText.str().find("main"), std::string::npos) << cursorText.str();
  bool addressShown = false;
  for (const SourceRow& row : rows) addressShown = addressShown || row.showsAddress;
  EXPECT_TRUE(addressShown);
  EXPECT_EQ(pcRow(rows), nullptr) << "the start-up code has no line";

  // The start-up code clears memory for thousands of steps: the program counter is put
  // at main instead, as Change program counter does. Stepping to main's first statement
  // draws it in the program counter's colours.
  DWORD mainAddress = 0;
  ASSERT_TRUE(FindMainAddress(s.app->m_DbgInfo, &mainAddress));
  s.app->m_pRegisterCmd->SetPC(CPcAddress(mainAddress & 0xFFFF, static_cast<BYTE>(mainAddress >> 16)));
  ASSERT_TRUE(s.app->m_pRegisterCmd->IsOk());
  SimulatorOnScreen::RefreshWindows();
  ASSERT_TRUE(stepUntil(s, *view, "result = weigh(10, 4, 2);", 20));
  const int callLine = pcRow(view->Rows())->line;
  EXPECT_EQ(view->GetDocument()->GetFileName(), "call.c");

  // Into weigh: the window moves to its first line with code, centred.
  auto inCallee = [&] {
    const std::vector<SourceRow> now = view->Rows();
    const SourceRow* row = pcRow(now);
    return row && row->line < callLine;
  };
  for (int i = 0; i < 40 && !inCallee(); ++i) ASSERT_TRUE(s.Step());
  const std::vector<SourceRow> weighRows = view->Rows();
  const SourceRow* inWeigh = pcRow(weighRows);
  ASSERT_NE(inWeigh, nullptr);
  EXPECT_LT(inWeigh->line, callLine);
  EXPECT_EQ(view->GetCursorLine(), inWeigh->line);
  const int half = view->GetVisibleLines() / 2;
  EXPECT_EQ(view->GetTopLine(), std::max(0, inWeigh->line - half)) << "centred";

  // Jump to line, then Jump to PC line through the routing of the menu and the keys.
  view->JumpToEnteredLine(5);
  EXPECT_EQ(view->GetCursorLine(), 4);
  EXPECT_TRUE(s.frame().RunCommand(32832));
  EXPECT_EQ(view->GetCursorLine(), inWeigh->line);
  // Disassembly: the line's code (its range that starts at the program counter) in a
  // disassembly window opened for it; Move to source window from there comes back.
  const std::vector<SourceRange> ranges = view->CursorLineRanges();
  ASSERT_FALSE(ranges.empty());
  CPcAddress pc;
  s.app->m_pRegisterCmd->GetPC(pc);
  EXPECT_TRUE(s.frame().RunCommand(32835));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_EQ(g_nDasmWindows, 1);
  auto* dasm = dynamic_cast<CDasmView*>(s.frame().MDIGetActive()->GetActiveView());
  ASSERT_NE(dasm, nullptr);
  EXPECT_EQ(dasm->LineAddress(dasm->CursorLine()).GetLinear(), pc.GetLinear());
  view->JumpToEnteredLine(5);
  EXPECT_TRUE(s.frame().RunCommand(32846));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_EQ(s.frame().MDIGetActive()->GetActiveView(), view);
  EXPECT_EQ(view->GetCursorLine(), inWeigh->line);
  EXPECT_EQ(g_nSourceWindows, 1);
  // Move to file: the modeless dialog once, listing call.c's unit.
  EXPECT_TRUE(s.frame().RunCommand(32838));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_TRUE(s.frame().m_bSrcSelectOpen);
  auto* select = s.frame().m_pSrcSelectDialog;
  EXPECT_TRUE(IsNativeDialogShown(*select));
  EXPECT_GE(select->m_listUnit.GetCount(), 1);
  EXPECT_TRUE(s.frame().RunCommand(33018));
  EXPECT_EQ(s.frame().m_pSrcSelectDialog, select) << "one at a time";
  select->OnCancel();
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_FALSE(s.frame().m_bSrcSelectOpen);
  // File > Select source file opens it again, for no window in particular.
  ChooseNativeMenuItem(s.frame(), 33018);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_TRUE(s.frame().m_bSrcSelectOpen);
  s.frame().m_pSrcSelectDialog->OnCancel();
  ASSERT_TRUE(RunUntilIdle(&s.frame()));

  // Replicate window: the copy stands 10 pixels right and down and does not follow.
  WINDOWPLACEMENT before;
  ASSERT_TRUE(view->GetParentFrame()->GetWindowPlacement(&before));
  EXPECT_TRUE(s.frame().RunCommand(32840));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_EQ(g_nSourceWindows, 2);
  auto* active = s.frame().MDIGetActive();
  ASSERT_NE(active, nullptr);
  auto* copy = dynamic_cast<CSourceView*>(active->GetActiveView());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, view);
  WINDOWPLACEMENT after;
  ASSERT_TRUE(copy->GetParentFrame()->GetWindowPlacement(&after));
  EXPECT_EQ(after.rcNormalPosition.left, before.rcNormalPosition.left + 10);
  EXPECT_EQ(after.rcNormalPosition.top, before.rcNormalPosition.top + 10);
  EXPECT_EQ(copy->GetTraceMode(), 2);
  EXPECT_EQ(copy->GetTopLine(), view->GetTopLine());
  // Breakpoints on weigh's lines: the marks beside them.
  CPermBrkPointCollection* breakpoints = CExecutionCommand::GetPermBrkPoint();
  ASSERT_NE(breakpoints, nullptr);
  breakpoints->SetAt(CPermBrkPointNode(CCodeAddress(inWeigh->address), nullptr, 2, 1, 0));
  const std::vector<SourceRow> marked = view->Rows();
  const SourceRow* body = nullptr;
  for (const SourceRow& row : marked)
    if (row.showsAddress && row.line > inWeigh->line && !body) body = &row;
  ASSERT_NE(body, nullptr);
  breakpoints->SetAt(CPermBrkPointNode(CCodeAddress(body->address), nullptr, 2, 0, 0));
  for (const SourceRow& row : view->Rows()) {
    if (row.line == inWeigh->line) {
      EXPECT_EQ(row.breakMark, kMarkBreakEnabled);
    }
    if (row.line == body->line) {
      EXPECT_EQ(row.breakMark, kMarkBreakDisabled);
    }
  }
  static_cast<CMDIChildWnd*>(view->GetParentFrame())->MDIActivate();
  view->Invalidate();
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_FALSE(SaveScreenshot(s.frame(), "VexoSourceWindowSmoke").empty());
}

// Jump to address from the window's pop-up menu: the code windows' address dialog, and
// the line of the entered address; an address with no line says so and moves nothing.
TEST(VexoSourceWindowSmoke, JumpToAddressShowsTheEnteredAddresssLine) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  auto* view = dynamic_cast<CSourceView*>(s.OpenCallSource());
  ASSERT_NE(view, nullptr);
  const int weighLine = SimulatorOnScreen::LineOf(*view, "return a * 3 + b - c;");
  const int weighHead = SimulatorOnScreen::LineOf(*view, "int weigh(int a, int b, int c)");
  ASSERT_GT(weighLine, weighHead);
  struct Case {
    const char* entered;
    bool found;
  } cases[] = {{"_weigh", true}, {"0", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entered);
    const int top = view->GetTopLine();
    const std::size_t boxes = s.f.ui.Boxes().size();
    std::string title;
    WhenShown dialog{"Jump to specified address", [&](CDialog& d) {
                       title = ReadNativeDialogTitle(d);
                       TypeIntoNative(*d.GetDlgItem(1044), c.entered);
                       ClickNativeButton(*d.GetDlgItem(IDOK));
                     }};
    // Armed once the click is in: the simulated input runs the waiting calls first.
    AnswerPopupMenus([&](const std::vector<NativeMenuItem>&) {
      dialog.arm();
      return 32833u;
    });
    ClickInView(*view, CPoint(40, view->GetLineHeight() / 2), true);
    AnswerPopupMenus(nullptr);
    ASSERT_TRUE(RunUntilIdle(&s.frame()));
    EXPECT_EQ(title, "Jump to specified address");
    if (c.found) {
      EXPECT_GE(view->GetCursorLine(), weighHead);
      EXPECT_LE(view->GetCursorLine(), weighLine);
      EXPECT_EQ(s.f.ui.Boxes().size(), boxes);
    } else {
      ASSERT_EQ(s.f.ui.Boxes().size(), boxes + 1);
      EXPECT_EQ(s.f.ui.Boxes().back().text, "Source code file containing specified address not found");
      EXPECT_EQ(view->GetTopLine(), top) << "the window stays as it was";
    }
  }
  EXPECT_FALSE(SaveScreenshot(s.frame(), "VexoSourceJumpToAddress").empty());
}
