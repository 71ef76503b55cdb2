// The source window on the simulator with call.c, headless, through the routing a key
// takes: Execute to cursor runs to the line's first address, F10 steps a whole line (weigh
// runs whole), F11 on the call stops at weigh's entry, and Step out from the source
// window is the main frame's.

#include "CallSession.h"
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
