// The macro run driver on a frame without a window: the echo of each command, the
// refusals, the ends of a run and how a stop is answered. The bodies are recorders, so
// the tests do not change as bodies are built.
#include <gtest/gtest.h>

#include "MacroBench.h"
#include "frame/MainFrame.h"
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroDispatch.h"

namespace {

constexpr int kCodeD = 200, kCodeDpc = 202, kCodeDcm = 300;

// Records each call as "code" into the list and writes "\r\nbody" to the log.
MacroBody recorder(std::vector<int>& calls, int code) {
  return [&calls, code](CMainFrame& frame, MacroInfo&) {
    calls.push_back(code);
    frame.m_pLogView->AppendLogAtCaret("\r\nbody");
  };
}

}  // namespace

TEST(MacroDriver, EchoesEachCommandThenItsOutput) {
  struct Case {
    const char* name;
    const char* script;
    const char* log;
  } cases[] = {
      {"echo on", "DPC\nECHO \"hello\"\n", "\n> DPC\nbody\n> hello"},
      {"echo off", "ECHO OFF\nDPC\nECHO \"quiet\"\nECHO ON\nDPC\n", "\n> \nbody\n> quiet\n> DPC\nbody"},
      {"guarded", "IF LASTLINE != \"x\" THEN ECHO \"yes\"\n", "\n> IF LASTLINE != \"x\" THEN ECHO \"yes\"\n> yes"},
      // The guarded command and a taken GOTO have no line of their own: the IF's stands.
      {"guarded command", "IF LASTLINE != \"x\" THEN DPC\n", "\n> IF LASTLINE != \"x\" THEN DPC\nbody"},
      {"taken GOTO", "IF LASTLINE != \"x\" GOTO done\nDPC\n:done\nDPC\n",
       "\n> IF LASTLINE != \"x\" GOTO done\n> DPC\nbody"},
      {"GOTO", "GOTO done\nDPC\n:done\nDPC\n", "\n> GOTO done\n> DPC\nbody"},
      {"refused", "NSBP\nTIMER\nDPC\n", "\n> NSBP\nInvalid macro command.\n> TIMER\nInvalid macro command.\n> DPC\nbody"},
      {"clear", "ECHO \"gone\"\nCLRLOG\nECHO \"kept\"\n", "\n> kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MacroBench b;
    std::vector<int> calls;
    b.frame.m_macroBodies = {{kCodeDpc, recorder(calls, kCodeDpc)}};
    EXPECT_EQ(b.run(c.script), 1);
    EXPECT_EQ(b.log(), c.log);
    EXPECT_EQ(b.frame.m_nMacroRunEnd, MacroRunEnd::Completed);
    EXPECT_FALSE(b.app->m_bMacroRunning);
    EXPECT_FALSE(FirstLogView()->IsReadOnly());
  }
}

TEST(MacroDriver, LoadErrorsRunNothing) {
  struct Case {
    const char* name;
    const char* script;  // null: no script file
    const char* log;
    const char* box;
  } cases[] = {
      {"syntax", "DPC\nDPC\nDPC\nDPC\nDPC\nDPC\nNO SUCH COMMAND\n", "\nLine 7 : Invalid syntax", ""},
      {"label", "GOTO nowhere\n", "\nLine 1 : Label not found", ""},
      {"missing", nullptr, "", "Error opening script file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MacroBench b;
    std::vector<int> calls;
    b.frame.m_macroBodies = {{kCodeDpc, recorder(calls, kCodeDpc)}};
    const std::string path = c.script ? b.script("bad.mcr", c.script) : b.path("none.mcr");
    EXPECT_EQ(b.frame.RunMacro(path.c_str()), -1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(b.log(), c.log);
    std::string box = b.ui.Boxes().empty() ? "" : b.ui.Boxes().back().text;
    EXPECT_EQ(box, c.box);
    EXPECT_EQ(b.frame.m_nMacroRunEnd, MacroRunEnd::NotStarted);
    EXPECT_FALSE(b.app->m_bMacroRunning);
  }
}

TEST(MacroDriver, AFailingValueEndsTheRunAfterTheCommandsBeforeIt) {
  MacroBench b;
  std::vector<int> calls;
  b.frame.m_macroBodies = {{kCodeDpc, recorder(calls, kCodeDpc)}, {kCodeDcm, recorder(calls, kCodeDcm)}};
  // Without a program nothing evaluates.
  EXPECT_EQ(b.run("DPC\nDPC\nDCM nothing\nDPC\n"), 1);
  EXPECT_EQ(calls, (std::vector<int>{kCodeDpc, kCodeDpc}));
  EXPECT_EQ(b.log(), "\n> DPC\nbody\n> DPC\nbody\nLine 3 : Invalid expression");
  EXPECT_EQ(b.frame.m_nMacroRunEnd, MacroRunEnd::Aborted);
}

TEST(MacroDriver, ASelfIncludingScriptEndsOnTheNestingBound) {
  MacroBench b;
  const std::string path = b.path("self.mcr");
  b.script("self.mcr", "INCLUDE " + path + "\n");
  EXPECT_EQ(b.frame.RunMacro(path.c_str()), 1);
  EXPECT_EQ(b.frame.m_nMacroRunEnd, MacroRunEnd::Aborted);
  EXPECT_TRUE(b.log().ends_with("\nLine 1 : Stack overflow")) << b.log();
}

TEST(MacroDriver, StopMacroAsksBeforeTheNextCommand) {
  struct Case {
    int answer;
    const char* log;
    MacroRunEnd end;
  } cases[] = {
      {IDNO, "\n> D R0\nbody\n> DPC\nbody", MacroRunEnd::Completed},
      {IDYES, "\n> D R0\nbody\n> DPC\nMacro canceled", MacroRunEnd::Aborted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    MacroBench b;
    std::vector<int> calls;
    // The body stands for Stop macro chosen while it pumps.
    b.frame.m_macroBodies = {{kCodeD,
                              [&](CMainFrame& frame, MacroInfo& info) {
                                recorder(calls, kCodeD)(frame, info);
                                frame.OnToolStopMacro();
                              }},
                             {kCodeDpc, recorder(calls, kCodeDpc)}};
    b.ui.QueueAnswer(c.answer);
    EXPECT_EQ(b.run("D R0\nDPC\n"), 1);
    EXPECT_EQ(b.log(), c.log);
    ASSERT_EQ(b.ui.Boxes().size(), 1u);
    EXPECT_EQ(b.ui.Boxes()[0].text, "Terminate macro?");
    EXPECT_EQ(b.frame.m_nMacroRunEnd, c.end);
    EXPECT_FALSE(b.app->m_bMacroRunning);
  }
}

TEST(MacroDriver, ARunIsRefusedWhileAnotherJobRuns) {
  MacroBench b;
  b.app->m_bRunning = 1;
  EXPECT_EQ(b.run("DPC\n"), -1);
  ASSERT_EQ(b.ui.Boxes().size(), 1u);
  EXPECT_EQ(b.ui.Boxes()[0].text, "Cannot accept while other jobs are running.");
  EXPECT_EQ(b.log(), "");
  b.app->m_bRunning = 0;
}

TEST(MacroDriver, DuringARunTheLogIsReadOnlyAndMessagesGoToIt) {
  MacroBench b;
  bool readOnly = false, logFrameEnabled = true;
  b.frame.m_macroBodies = {{kCodeDpc, [&](CMainFrame& frame, MacroInfo&) {
                              readOnly = frame.m_pLogView->IsReadOnly();
                              logFrameEnabled = frame.m_pLogView->GetParentFrame()->IsWindowEnabled();
                              GetNqBaseApp()->ShowMessage("a message", MB_ICONSTOP, static_cast<UINT>(-1));
                            }}};
  EXPECT_EQ(b.run("DPC\n"), 1);
  EXPECT_TRUE(readOnly);
  EXPECT_FALSE(logFrameEnabled);
  EXPECT_TRUE(b.ui.Boxes().empty());
  EXPECT_EQ(b.log(), "\n> DPC\na message");
  EXPECT_EQ(b.frame.m_strMacroFolder.str(), b.dir.string() + "/");
}

TEST(MacroDriver, ExitClearsTheLogAndClosesTheDebugger) {
  MacroBench b;
  std::vector<int> calls;
  b.frame.m_macroBodies = {{kCodeDpc, recorder(calls, kCodeDpc)}};
  b.app->m_bConfirmExit = 0;
  EXPECT_EQ(b.run("DPC\nEXIT\nDPC\n"), 1);
  EXPECT_EQ(calls, std::vector<int>{kCodeDpc});
  EXPECT_EQ(b.log(), "");
  EXPECT_TRUE(FirstLogView()->IsReadOnly());
  EXPECT_EQ(b.frame.m_nMacroRunEnd, MacroRunEnd::Completed);
  EXPECT_TRUE(b.frame.IsWindow());
  AfxPumpPostedMessages();
  EXPECT_FALSE(b.frame.IsWindow());
}
