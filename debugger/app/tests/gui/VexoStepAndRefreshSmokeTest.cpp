// The windows a step, a load and Close all leave under the test display, on the simulator
// with call.c: F10 over weigh's call stops at the breakpoint inside weigh and the source
// window shows it; the call stack at pair's first instruction names main; the register
// window shows the reset's values after a load from the recent-file list; the disassembly
// window reopened after Window > Close all is "Disassembly" with the PC line in view; a
// script's log has no empty line for a taken IF ... GOTO and DBS the last break alone.
#include "SimulatorOnScreen.h"

#include "log/LogView.h"
#include "memory/RegisterForms.h"
#include "memory/RegisterViews.h"
#include "platform/ui/ControlTesting.h"
#include "platform/ui/Dc.h"
#include "platform/ui/RecentFileList.h"
#include "platform/ui/ViewTesting.h"
#include "source/DasmDoc.h"
#include "source/DasmView.h"
#include "stack/ChildFrmStack.h"
#include "stack/StackView.h"

namespace {

// The View ids and kCloseAll are chosen from the native menu; kExecuteToCursor and kStepOver go
// straight to the frame's RunCommand.
constexpr UINT kViewDisassembly = 32787, kViewRegister = 32792, kViewStack = 32795, kExecuteToCursor = 32804,
               kStepOver = 32806, kCloseAll = 32817;

// Reads the program counter afresh at each call, as a linear address that compares directly with
// startAdr and the addresses of disassembly lines.
DWORD pc(SimulatorOnScreen& s) {
  CPcAddress at;
  s.app->m_pRegisterCmd->GetPC(at);
  return at.GetLinear();
}

// Block 2 of the function's debug information. A function that returns a value cannot use
// ASSERT_*, so a failed lookup marks the test failed and still returns body as it was constructed;
// the caller runs on with it.
blockInfo bodyOf(SimulatorOnScreen& s, const char* function) {
  blockInfo body;
  const funcBlkInfo* info = s.app->m_DbgInfo.getFuncInfo(function);
  if (!info || !info->blocks.Lookup(2, body)) ADD_FAILURE() << function << " has no body block";
  return body;
}

}  // namespace

TEST(VexoStepAndRefreshSmoke, F10OverACallStopsAtTheBreakpointInsideIt) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  auto* source = dynamic_cast<CSourceView*>(s.OpenCallSource());
  ASSERT_NE(source, nullptr);
  const DWORD inWeigh = bodyOf(s, "weigh").startAdr;
  CExecutionCommand::GetPermBrkPoint()->SetAt(CPermBrkPointNode(CCodeAddress(inWeigh), nullptr, 2, 1, 0));
  // The cursor has to stand on the call before Execute to cursor, so that the step over starts at
  // the call with weigh not yet entered.
  source->ScrollToLine(SimulatorOnScreen::LineOf(*source, "result = weigh(10, 4, 2);") + 1, FALSE, TRUE);
  ASSERT_TRUE(s.frame().RunCommand(kExecuteToCursor));
  ASSERT_TRUE(RunUntil([&] { return !s.app->m_bRunning; }) && RunUntilIdle(&s.frame()));
  ASSERT_TRUE(s.frame().RunCommand(kStepOver));
  // A step is awaited through m_bStepping, the run above through m_bRunning. Only then is the
  // message queue drained, so that the windows have caught up before they are read.
  ASSERT_TRUE(RunUntil([&] { return !s.app->m_bStepping; }) && RunUntilIdle(&s.frame()));
  EXPECT_EQ(pc(s), inWeigh);
  // The source window marks the breakpoint's line as the program counter's.
  const std::vector<SourceRow> rows = source->Rows();
  const auto marked = std::find_if(rows.begin(), rows.end(), [](const SourceRow& row) { return row.pcLine; });
  ASSERT_NE(marked, rows.end());
  EXPECT_NE(marked->text.str().find("return a * 3 + b - c;"), std::string::npos) << marked->text.str();
  EXPECT_FALSE(SaveScreenshot(s.frame(), "VexoStepOverStopsInsideTheCall").empty());
}

TEST(VexoStepAndRefreshSmoke, TheCallStackAtAFunctionsFirstInstruction) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  ASSERT_TRUE(s.RunToFunction("pair"));
  ChooseNativeMenuItem(s.frame(), kViewStack);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  auto* child = dynamic_cast<CChildFrmStack*>(s.frame().MDIGetActive());
  ASSERT_NE(child, nullptr);
  ASSERT_TRUE(ClickNativeChildBarButton(*child, "Function"));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  auto* view = dynamic_cast<CStackView*>(child->GetActiveView());
  ASSERT_NE(view, nullptr);
  CRecordingDC dc;
  view->OnDraw(&dc);
  // Rows are asked for by their vertical position: 0 is the innermost function, one kLineHeight
  // down its caller. Seven characters cover the blank and "pair()", and leave the rest of the row
  // out of the comparison.
  EXPECT_EQ(dc.Record().TextAtRow(0).substr(0, 7), " pair()");
  EXPECT_EQ(dc.Record().TextAtRow(CStackView::kLineHeight).substr(0, 7), " main()");
  EXPECT_FALSE(SaveScreenshot(s.frame(), "VexoCallStackAtTheEntry").empty());
}

TEST(VexoStepAndRefreshSmoke, TheRegisterWindowShowsTheResetAfterALoadFromTheRecentFileList) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  ChooseNativeMenuItem(s.frame(), kViewRegister);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  auto* view = dynamic_cast<CRegisterFormView*>(SimulatorOnScreen::FirstViewOf(g_pRegisterTemplate));
  ASSERT_NE(view, nullptr);
  auto shown = [&](int id) {
    const std::vector<std::string> rows = ReadNativeControl(*view->Cell(id));
    return rows.empty() ? std::string() : rows.front();
  };
  // The expected text comes from the simulator's register at the moment of the call, through
  // RegisterCellText. Values needed after a run must therefore be saved first, as resetSp and
  // resetLr are.
  auto value = [&](int id) {
    ULONGLONG v = 0;
    s.app->m_pRegisterCmd->GetById(id, &v);
    return RegisterCellText(id, v).str();
  };
  const std::string resetSp = value(REGID_SP), resetLr = value(REGID_LR);
  ASSERT_TRUE(s.RunToFunction("weigh"));
  // If LR still showed its reset value here, the comparison with resetLr after the load would pass
  // even on a window that was never refreshed.
  ASSERT_NE(shown(REGID_LR), resetLr) << "the call set LR";

  s.app->m_pRecentFileList->Add((s.folder.folder / "call.abs").string().c_str());
  s.app->RebuildRecentFileMenu();
  // Adds the reset to the load options already set; the comparisons with resetSp and resetLr rely
  // on it.
  s.app->m_wLoadOptions |= LOAD_RESET;
  ChooseNativeMenuItem(s.frame(), ID_FILE_MRU_FILE1);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_EQ(s.frame().m_nLoadResult, 1);
  // A braced list in a range-for needs one element type, so int{...} and + 0 make each id an int.
  for (int id : {int{REGID_PSW}, int{REGID_LR}, int{REGID_SP}, REGID_R0 + 0}) EXPECT_EQ(shown(id), value(id)) << id;
  EXPECT_EQ(shown(REGID_SP), resetSp);
  EXPECT_EQ(shown(REGID_LR), resetLr);
  if (auto* frame = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame())) s.frame().MDIActivate(frame);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_FALSE(SaveScreenshot(s.frame(), "VexoRegistersAfterARecentFileLoad").empty());
}

TEST(VexoStepAndRefreshSmoke, TheDisassemblyReopenedAfterCloseAllShowsThePc) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  ASSERT_TRUE(s.RunToFunction("weigh"));
  ChooseNativeMenuItem(s.frame(), kViewDisassembly);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  auto* view = dynamic_cast<CDasmView*>(SimulatorOnScreen::FirstViewOf(g_pDasmTemplate));
  ASSERT_NE(view, nullptr);
  view->JumpToAddress(CCodeAddress(pc(s) + 0x400), TRUE);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  // Takes the view as a parameter because the test asks this of two views, one before Close all
  // and one after.
  auto showsPc = [&](CDasmView& v) {
    const std::vector<DasmLine>& lines = v.Lines();
    const DWORD at = pc(s);
    return std::any_of(lines.begin(), lines.end(), [&](const DasmLine& l) { return l.address.GetLinear() == at; });
  };
  // With the PC line moved out of view first, finding it later shows that the reopened window went
  // to it by itself.
  ASSERT_FALSE(showsPc(*view));

  ChooseNativeMenuItem(s.frame(), kCloseAll);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ChooseNativeMenuItem(s.frame(), kViewDisassembly);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  // Closing a frame destroys its view, so the earlier pointer is dead and the new view must be
  // looked up.
  view = dynamic_cast<CDasmView*>(SimulatorOnScreen::FirstViewOf(g_pDasmTemplate));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetParentFrame()->GetWindowText().str(), "Disassembly : call");
  EXPECT_TRUE(showsPc(*view));
  EXPECT_FALSE(SaveScreenshot(s.frame(), "VexoDisassemblyAfterCloseAll").empty());
}

TEST(VexoStepAndRefreshSmoke, AScriptsLogHasNoLineForATakenGotoAndDbsTheLastBreak) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  const std::string script = s.f.path("walk.mcr");
  // The temporary stream closes at the end of this statement, so the script is completely on disk
  // before RunMacro opens it.
  std::ofstream(script) << "SBP weigh\nG\nDBS\nSTP\nDBS\nIF LASTLINE != \"x\" GOTO done\nECHO \"skipped\"\n:done\n"
                           "ECHO \"done\"\n";
  s.frame().RunMacro(script.c_str());
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  const std::string log = FirstLogView() ? FirstLogView()->GetText() : "";
  // The match is one unbroken piece of text: after STP the second DBS must give "Step" directly
  // under its heading, so a "Breakpoint" left from the run by G would fail it.
  EXPECT_NE(log.find("\n> DBS\nBreak status\n Breakpoint\n> STP\n> DBS\nBreak status\n Step\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("GOTO done\n> done"), std::string::npos) << log;
  // An empty log would pass this check, but the two searches above already fail on one.
  EXPECT_EQ(log.find("skipped"), std::string::npos) << log;
  if (g_pLogFrame) s.frame().MDIActivate(g_pLogFrame);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_FALSE(SaveScreenshot(s.frame(), "VexoScriptLogAfterGotoAndDbs").empty());
}
