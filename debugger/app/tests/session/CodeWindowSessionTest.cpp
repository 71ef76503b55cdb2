// The source window on the simulator with call.c, headless, through the routing a key
// takes: Execute to cursor runs to the line's first address, F10 steps a whole line (weigh
// runs whole), F11 on the call stops at weigh's entry, and Step out from the source
// window is the main frame's. Every step that runs a call whole stops at a breakpoint
// inside it.

#include "CallSession.h"
#include "platform/ui/Dc.h"
#include "quarn/QuarnJ5.h"
#include "source/DasmDoc.h"
#include "source/DasmView.h"
#include "source/SourceDoc.h"
#include "source/SourceView.h"

namespace {

constexpr UINT kViewSource = 32786, kReset = 32799, kExecuteToCursor = 32804, kStepOver = 32806, kStepIn = 32807,
               kStepOut = 32808;

CSourceView* openSource(CallSession& s) {
  // A load opens the first source window itself; View > Source only when none is open.
  if (!g_pSourceTemplate->GetFirstDocPosition() && !s.frame().RunCommand(kViewSource)) return nullptr;
  POSITION pos = g_pSourceTemplate->GetFirstDocPosition();
  CDocument* doc = pos ? g_pSourceTemplate->GetNextDoc(pos) : nullptr;
  POSITION v = doc ? doc->GetFirstViewPosition() : nullptr;
  return v ? dynamic_cast<CSourceView*>(doc->GetNextView(v)) : nullptr;
}

// The first address of the 1-based line that holds the text.
DWORD lineStart(CSourceView& view, const std::string& text) {
  CSourceDoc* doc = view.GetDocument();
  for (int i = 0; i < doc->GetTotalLines(); ++i) {
    CString line;
    doc->GetLine(i, 8, line);
    if (line.str().find(text) == std::string::npos) continue;
    view.ScrollToLine(i + 1, FALSE, TRUE);
    const std::vector<SourceRange> ranges = view.CursorLineRanges();
    return ranges.empty() ? 0 : ranges.front().start;
  }
  ADD_FAILURE() << text << " is not in the file";
  return 0;
}

}  // namespace

TEST(CodeWindowSession, RunsToTheCursorAndStepsByLine) {
  CallSession s;
  CSourceView* view = openSource(s);
  ASSERT_NE(view, nullptr);
  const DWORD main = s.mapped("_main"), weigh = s.mapped("_weigh");
  const auto [callWeigh, afterWeigh] = s.callIn(main, "_weigh");
  const DWORD twice = lineStart(*view, "twice = square(result) + square(3);");
  const DWORD callLine = lineStart(*view, "result = weigh(10, 4, 2);");
  ASSERT_NE(callLine, 0u);
  ASSERT_LE(callLine, callWeigh);

  ASSERT_TRUE(s.frame().RunCommand(kExecuteToCursor));
  s.tickWhile(&CNqBaseApp::m_bRunning);
  EXPECT_EQ(s.pc(), callLine);
  EXPECT_TRUE(CExecutionCommand::GetTmpBrkPointCollection()->IsEmpty()) << "the break took the run-to point";
  ASSERT_TRUE(s.frame().RunCommand(kStepOver));
  EXPECT_FALSE(s.app->m_bStepping);
  EXPECT_EQ(s.pc(), twice) << "weigh ran whole";

  s.command(kReset);
  lineStart(*view, "result = weigh(10, 4, 2);");
  ASSERT_TRUE(s.frame().RunCommand(kExecuteToCursor));
  s.tickWhile(&CNqBaseApp::m_bRunning);
  ASSERT_TRUE(s.frame().RunCommand(kStepIn));
  EXPECT_EQ(s.pc(), weigh);
  s.command(kStepOut);
  EXPECT_EQ(s.pc(), afterWeigh);
}

namespace {

constexpr UINT kViewDisassembly = 32787;

std::string writeScript(CallSession& s, const std::string& text) {
  const std::string path = s.f.path("step.mcr");
  std::ofstream(path) << text << "\n";
  return path;
}

// Every step that runs code the user does not step through, started where it reaches
// weigh's call (or, for Step out, in weigh), with an enabled breakpoint on weigh's body.
struct StepKind {
  const char* name;
  // Brings the program where the step starts and makes it.
  std::function<void(CallSession&, CSourceView&)> step;
};

std::vector<StepKind> stepKinds() {
  auto atCall = [](CallSession& s) { s.runTo(s.callIn(s.mapped("_main"), "_weigh").first); };
  auto atLine = [](CallSession& s, CSourceView& view) { s.runTo(lineStart(view, "result = weigh(10, 4, 2);")); };
  auto macro = [](CallSession& s, const char* text) { s.frame().RunMacro(writeScript(s, text).c_str()); };
  return {
      {"source Step over (F10 in the source window)",
       [=](CallSession& s, CSourceView& view) {
         atLine(s, view);
         ASSERT_TRUE(s.frame().RunCommand(kStepOver));
       }},
      {"Execute to cursor past the call",
       [=](CallSession& s, CSourceView& view) {
         atLine(s, view);
         lineStart(view, "twice = square(result) + square(3);");
         s.command(kExecuteToCursor);
       }},
      {"instruction Step over (F10 in the disassembly window)",
       [=](CallSession& s, CSourceView&) {
         atCall(s);
         ASSERT_TRUE(s.frame().RunCommand(kViewDisassembly));
         s.command(kStepOver);
       }},
      {"Step out of weigh",
       [=](CallSession& s, CSourceView&) {
         s.runTo(s.mapped("_weigh"));
         s.command(kStepOut);
       }},
      {"STPOV on the call", [=](CallSession& s, CSourceView&) { atCall(s), macro(s, "STPOV"); }},
      {"STPOV , 20 from the line's start",
       [=](CallSession& s, CSourceView& view) { atLine(s, view), macro(s, "STPOV , 20"); }},
      {"STP , 20 into the call", [=](CallSession& s, CSourceView&) { atCall(s), macro(s, "STP , 20"); }},
  };
}

DWORD weighBody(CallSession& s) {
  const funcBlkInfo* record = s.app->m_DbgInfo.getFuncInfo(s.mapped("_weigh"));
  blockInfo body;
  if (!record || !record->blocks.Lookup(2, body)) ADD_FAILURE() << "weigh has no body block";
  return body.startAdr;
}

WORD codeWord(CallSession& s, DWORD address) {
  WORD word = 0;
  CDasmVexo(&s.app->m_DbgInfo).ReadCodeWord(address, &word);
  return word;
}

}  // namespace

// Each step ends at the breakpoint, which then holds its code again; the user's list is
// as it was.
TEST(CodeWindowSession, EveryStepThatRunsACallStopsAtABreakpointInsideIt) {
  for (const StepKind& kind : stepKinds()) {
    SCOPED_TRACE(kind.name);
    CallSession s;
    CSourceView* view = openSource(s);
    ASSERT_NE(view, nullptr);
    const DWORD breakpoint = weighBody(s);
    const WORD code = codeWord(s, breakpoint);
    CExecutionCommand::GetPermBrkPoint()->SetAt(CPermBrkPointNode(CCodeAddress(breakpoint), nullptr, 2, 1, 0));
    kind.step(s, *view);
    EXPECT_FALSE(s.app->m_bStepping || s.app->m_bRunning || s.app->m_bMacroRunning);
    EXPECT_EQ(s.pc(), breakpoint);
    EXPECT_EQ(codeWord(s, breakpoint), code) << "no break code left in the program";
    ASSERT_EQ(CExecutionCommand::GetPermBrkPoint()->GetCount(), 1);
    EXPECT_TRUE(CExecutionCommand::GetPermBrkPoint()->GetHead().IsEnabled());
  }
}

// A disabled breakpoint, or breakpoints switched off in the break conditions, leave the
// call to run whole: F10 ends on the next line, STPOV after the call.
TEST(CodeWindowSession, AStepOverACallPassesBreakpointsThatTakeNoPart) {
  for (bool disabled : {true, false}) {
    SCOPED_TRACE(disabled ? "disabled" : "switched off");
    CallSession s;
    CSourceView* view = openSource(s);
    ASSERT_NE(view, nullptr);
    const DWORD breakpoint = weighBody(s);
    CExecutionCommand::GetPermBrkPoint()->SetAt(
        CPermBrkPointNode(CCodeAddress(breakpoint), nullptr, 2, disabled ? 0 : 1, 0));
    if (!disabled) {
      s.app->m_pExecCmd->ReadBreakConditions();
      s.app->m_pExecCmd->SetBreakConditionBit(BREAK_POINTS_ENABLED, 0);
      s.app->m_pExecCmd->SendBreakConditions();
    }
    const DWORD twice = lineStart(*view, "twice = square(result) + square(3);");
    s.runTo(lineStart(*view, "result = weigh(10, 4, 2);"));
    ASSERT_TRUE(s.frame().RunCommand(kStepOver));
    EXPECT_EQ(s.pc(), twice);
    const auto [call, afterCall] = s.callIn(s.mapped("_main"), "_weigh");
    s.command(kReset);
    s.runTo(call);
    s.frame().RunMacro(writeScript(s, "STPOV").c_str());
    EXPECT_EQ(s.pc(), afterCall);
  }
}

namespace {

constexpr UINT kCloseAll = 32817, kReplicate = 32820;

CDasmView* lastDasmView() {
  CDasmView* found = nullptr;
  for (POSITION pos = g_pDasmTemplate->GetFirstDocPosition(); pos;) {
    CDocument* doc = g_pDasmTemplate->GetNextDoc(pos);
    POSITION v = doc->GetFirstViewPosition();
    if (v) found = dynamic_cast<CDasmView*>(doc->GetNextView(v));
  }
  return found;
}

// The window drawn as it stands; whether one of its lines is the address.
bool showsAddress(CDasmView& view, DWORD address) {
  CRecordingDC dc;
  view.OnDraw(&dc);
  const std::vector<DasmLine>& lines = view.Lines();
  return std::any_of(lines.begin(), lines.end(), [&](const DasmLine& l) { return l.address.GetLinear() == address; });
}

}  // namespace

// Reopened after Window > Close all, the disassembly window is the first of its kind again
// ("Disassembly", a replica of it "Disassembly2") and, following the program counter,
// shows the PC line rather than the place it was closed at.
TEST(CodeWindowSession, ADisassemblyWindowReopenedAfterCloseAllIsTheFirstAndShowsThePc) {
  CallSession s;
  s.runTo(s.mapped("_weigh"));
  ASSERT_TRUE(s.frame().RunCommand(kViewDisassembly));
  CDasmView* view = lastDasmView();
  ASSERT_NE(view, nullptr);
  view->OnSize(0, 600, 40 * view->LineHeight());
  EXPECT_TRUE(showsAddress(*view, s.pc()));
  view->JumpToAddress(CCodeAddress(s.pc() + 0x400), TRUE);
  ASSERT_FALSE(showsAddress(*view, s.pc()));

  ASSERT_TRUE(s.frame().RunCommand(kCloseAll));
  EXPECT_EQ(g_nDasmWindows, 0);
  ASSERT_TRUE(s.frame().RunCommand(kViewDisassembly));
  view = lastDasmView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetDocument()->GetTitle().str(), "Disassembly : call");
  view->OnSize(0, 600, 40 * view->LineHeight());
  EXPECT_TRUE(showsAddress(*view, s.pc()));

  ASSERT_TRUE(s.frame().RunCommand(kReplicate));
  EXPECT_EQ(lastDasmView()->GetDocument()->GetTitle().str(), "Disassembly2 : call");
}
