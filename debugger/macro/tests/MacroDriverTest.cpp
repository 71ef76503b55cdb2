// The macro run driver on a frame without a window: the echo of each command, the
// refusals, the ends of a run and how a stop is answered. The bodies are recorders, so
// the tests do not change as bodies are built.
#include <gtest/gtest.h>

#include "MacroBench.h"
#include "frame/MainFrame.h"
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroDispatch.h"
#include "macrorun/MacroLog.h"
#include "macrorun/MacroRun.h"
#include "resources/VexoStrings.h"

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
    MacroRunEnd end = MacroRunEnd::Completed;
  } cases[] = {
      {"echo on", "DPC\nECHO \"hello\"\n", "\n> DPC\nbody\n> hello"},
      {"echo off", "ECHO OFF\nDPC\nECHO \"quiet\"\nECHO ON\nDPC\n", "\n> \nbody\n> quiet\n> DPC\nbody"},
      {"guarded", "IF LASTLINE != \"x\" THEN ECHO \"yes\"\n", "\n> IF LASTLINE != \"x\" THEN ECHO \"yes\"\n> yes"},
      // The guarded command and a taken GOTO have no line of their own: the IF's stands.
      {"guarded command", "IF LASTLINE != \"x\" THEN DPC\n", "\n> IF LASTLINE != \"x\" THEN DPC\nbody"},
      {"taken GOTO", "IF LASTLINE != \"x\" GOTO done\nDPC\n:done\nDPC\n",
       "\n> IF LASTLINE != \"x\" GOTO done\n> DPC\nbody"},
      {"GOTO", "GOTO done\nDPC\n:done\nDPC\n", "\n> GOTO done\n> DPC\nbody"},
      {"refused", "NSBP\nTIMER\nDPC\n", "\n> NSBP\nInvalid macro command.\n> TIMER\nInvalid macro command.\n> DPC\nbody",
       MacroRunEnd::CommandFailed},
      {"clear", "ECHO \"gone\"\nCLRLOG\nECHO \"kept\"\n", "\n> kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MacroBench b;
    std::vector<int> calls;
    b.frame.m_macroBodies = {{kCodeDpc, recorder(calls, kCodeDpc)}};
    EXPECT_EQ(b.run(c.script), 1);
    EXPECT_EQ(b.log(), c.log);
    EXPECT_EQ(b.frame.m_nMacroRunEnd, c.end);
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

namespace {

// The run's error stream, read back as text.
struct ErrorStream {
  std::FILE* file = std::tmpfile();
  ErrorStream() { SetMacroErrorStream(file); }
  ~ErrorStream() {
    SetMacroErrorStream(nullptr);
    std::fclose(file);
  }
  std::string text() const {
    std::fflush(file);
    std::rewind(file);
    std::string written;
    for (int c; (c = std::fgetc(file)) != EOF;) written += static_cast<char>(c);
    return written;
  }
};

std::string withFolder(std::string text, const std::string& folder) {
  for (std::size_t at; (at = text.find("%s")) != std::string::npos;) text.replace(at, 2, folder);
  return text;
}

}  // namespace

// A command's error, in whatever form the log gets it, fails the run and reaches the
// error stream as one "file:line: text" line, at the command that reported it, in the
// file that holds it. An information is no error.
TEST(MacroDriver, ACommandsErrorFailsTheRunAndNamesItsPlace) {
  constexpr UINT kNoHelp = static_cast<UINT>(-1);
  auto message = [](const char* text, UINT type) {
    return [text, type](CMainFrame&, MacroInfo&) { GetNqBaseApp()->ShowMessage(text, type, kNoHelp); };
  };
  struct Case {
    const char* name;
    MacroBody body;      // the body of DPC
    const char* script;  // %s the bench's folder, here and below
    MacroRunEnd end;
    const char* errors;
  } cases[] = {
      {"a body's error", [](CMainFrame& f, MacroInfo&) { MacroLogError(f, "\r\n12345H : ", IDS_VALUE_OUT_OF_RANGE); },
       "ECHO \"x\"\nDPC\n", MacroRunEnd::CommandFailed, "%s/test.mcr:2: 12345H : Specified value out of valid range\n"},
      {"an error box", message("File not found", MB_ICONSTOP), "DPC\n", MacroRunEnd::CommandFailed,
       "%s/test.mcr:1: File not found\n"},
      {"a question nobody answers", message("Error opening project file.\n/w/x.pnq", MB_RETRYCANCEL | MB_ICONQUESTION),
       "DPC\n", MacroRunEnd::CommandFailed, "%s/test.mcr:1: Error opening project file. /w/x.pnq\n"},
      {"an information", message("Done", MB_ICONINFORMATION), "DPC\n", MacroRunEnd::Completed, ""},
      {"a refused command", nullptr, "ECHO \"x\"\nNSBP\n", MacroRunEnd::CommandFailed,
       "%s/test.mcr:2: Invalid macro command.\n"},
      {"a guarded command", message("File not found", MB_ICONSTOP), "ECHO \"x\"\nIF LASTLINE != \"y\" THEN DPC\n",
       MacroRunEnd::CommandFailed, "%s/test.mcr:2: File not found\n"},
      {"in an included file", message("File not found", MB_ICONSTOP), "ECHO \"x\"\nINCLUDE %s/sub.mcr\n",
       MacroRunEnd::CommandFailed, "%s/sub.mcr:3: File not found\n"},
      {"EXIT after the error", message("File not found", MB_ICONSTOP), "DPC\nEXIT\n", MacroRunEnd::CommandFailed,
       "%s/test.mcr:1: File not found\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MacroBench b;
    b.app->m_bConfirmExit = 0;
    if (c.body) b.frame.m_macroBodies = {{kCodeDpc, c.body}};
    b.script("sub.mcr", "ECHO \"one\"\nECHO \"two\"\nDPC\n");
    ErrorStream errors;
    EXPECT_EQ(b.run(withFolder(c.script, b.dir.string())), 1);
    EXPECT_EQ(b.frame.m_nMacroRunEnd, c.end);
    EXPECT_EQ(errors.text(), withFolder(c.errors, b.dir.string()));
    AfxPumpPostedMessages();
  }
}

// A stop after a failed command ends the run as a stop, and says so on the stream too.
TEST(MacroDriver, AStopAfterAFailedCommandEndsTheRunAsAStop) {
  MacroBench b;
  b.frame.m_macroBodies = {{kCodeDpc, [](CMainFrame& frame, MacroInfo&) {
                              GetNqBaseApp()->ShowMessage("File not found", MB_ICONSTOP, static_cast<UINT>(-1));
                              frame.OnToolStopMacro();
                            }}};
  b.ui.QueueAnswer(IDYES);
  ErrorStream errors;
  EXPECT_EQ(b.run("DPC\nDPC\n"), 1);
  EXPECT_EQ(b.frame.m_nMacroRunEnd, MacroRunEnd::Aborted);
  EXPECT_EQ(errors.text(), withFolder("%s/test.mcr:1: File not found\n%s/test.mcr:2: Macro canceled\n", b.dir.string()));
}
