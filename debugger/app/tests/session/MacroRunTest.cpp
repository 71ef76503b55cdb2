// The macro commands that run the program, on the scripted in-circuit emulator (kind 2):
// what G accepts and refuses before anything reaches the emulator, the break conditions
// of one run and what is put back after it, the time-out, Stop macro while the program
// never breaks, the "Emulating" box, and the steps. The waits run on the scripted clock:
// each of the frame's polling ticks is one poll of the emulator.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "EmulatorSession.h"
#include "FakeIceRegisters.h"
#include "frame/EmulationDialog.h"
#include "macro/MacroJ5Base.h"

namespace {

// A run the emulator reports as running for longer than any test waits.
constexpr int kNeverBreaks = 1000000;

// The chip's code as system code up to 3FFFH and as code and data above; segment 1 has
// code and data, then a gap, then system code.
void codeAndDataMaps(FakeTargetListModel& lists) {
  lists.maps[kFakeCodeMap] = {{0, 0x3FFF, 1}, {0x4000, 0x7FFF, 5}};
  lists.maps[kFakeGeneralMap] = {{0x10000, 0x13FFF, 5}, {0x18000, 0x1FFFF, 1}};
}

void defineDataMatch(int channel) {
  CRamDataMatchBrkNode node(CDataAddress(0xE000), 0xFFFFFF, 2, 0, 0, 0, 0, 1);
  (channel == 1 ? CExecutionCommand::GetRamDataMatchBrk1() : CExecutionCommand::GetRamDataMatchBrk2())->AddTail(node);
}

int starts(EmulatorSession& s) { return s.ice.count(kFakeGo) + s.ice.count(kFakeGoBrk); }

// What the run's conditions were while it ran.
struct DuringRun {
  DWORD mode = 0;
  CDataMatchStatusNode record;
  std::optional<CTmpBrkPointNode> addressBreak;
};

}  // namespace

TEST(MacroGo, ParametersAreCheckedBeforeAnythingReachesTheEmulator) {
  struct Case {
    const char* name;
    const char* script;
    bool passCountFeature;
    int dataMatchChannels;  // 0 none, 1 channel 1, 2 both
    const char* log;        // after the echo; null: the program runs
    DWORD mode;             // the break mode while it runs
    DWORD pcMatch, match1, match2, bAnd;
  } cases[] = {
      {"above the code end", "G 20000H", false, 0, "\n20000H : Specified address out of valid range", 0, 0, 0, 0, 0},
      {"code and data in segment 0", "G 4000H", false, 0, "\n00H:4000H : Cannot specify this region", 0, 0, 0, 0, 0},
      {"outside the code map", "G 8000H", false, 0, "\nCannot specify this region", 0, 0, 0, 0, 0},
      {"in no range of segment 1", "G 14000H", false, 0, "\n14000H : Cannot specify this region", 0, 0, 0, 0, 0},
      {"break address in segment 0's code and data", "G , 4000H", false, 0, "\n00H:4000H : Cannot specify this region", 0, 0, 0, 0, 0},
      {"pass count without the feature", "G , 100H [3]", false, 0, "\nCannot specify count value.", 0, 0, 0, 0, 0},
      {"pass count 0", "G , 100H [0]", true, 0, "\nSpecify value between 1 and 65535", 0, 0, 0, 0, 0},
      {"pass count 65536", "G , 100H [65536]", true, 0, "\nSpecify value between 1 and 65535", 0, 0, 0, 0, 0},
      {"data-match count 0", "G DM1 [0]", false, 1, "\nSpecify value between 1 and 65535", 0, 0, 0, 0, 0},
      {"DM1 undefined", "G DM1", false, 0, "\nDatamatch1 not defined.", 0, 0, 0, 0, 0},
      {"DM2 undefined", "G DM2", false, 1, "\nDatamatch2 not defined.", 0, 0, 0, 0, 0},
      {"DMOR with channel 2 undefined", "G DMOR", false, 1, "\nDatamatch2 not defined.", 0, 0, 0, 0, 0},
      {"no parameters", "G", false, 0, nullptr, 0, 0, 0, 0, 0},
      {"code and data in segment 1", "G 10000H", false, 0, nullptr, 0, 0, 0, 0, 0},
      {"break address", "G , 100H", false, 0, nullptr, 1, 1, 0, 0, 0},
      {"break address and DM1", "G , 100H DM1", false, 1, nullptr, 3, 1, 1, 0, 0},
      {"DMAND", "G DMAND", false, 2, nullptr, 2, 0, 1, 1, 1},
      {"DMOR", "G DMOR", false, 2, nullptr, 2, 0, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmulatorSession s(codeAndDataMaps);
    s.app->m_bHasPassCountBreak = c.passCountFeature;
    for (int channel = 1; channel <= c.dataMatchChannels; ++channel) defineDataMatch(channel);
    s.run().script.push_back(FakeRun{3, FakeBreakReport{}});
    DuringRun seen;
    DuringWait look(45, [&] {
      seen.mode = s.app->m_pExecCmd->m_nBreakMode;
      seen.record = CExecutionCommand::GetDataMatchStatus()->GetHead();
    });
    const std::string log = s.macro(std::string(c.script) + "\n");
    EXPECT_EQ(log, "\n> " + std::string(c.script) + (c.log ? c.log : ""));
    if (c.log) {
      EXPECT_EQ(starts(s), 0);
      EXPECT_EQ(s.ice.count(kFakeBrkcondGet) + s.ice.count(kFakeBrkSet) + s.ice.count(kFakeGoBrkchk), 0);
      continue;
    }
    EXPECT_EQ(s.ice.count(kFakeGo), 1);
    EXPECT_EQ(s.ice.count(kFakeGoBrkchk), 4) << "one poll per tick until the break";
    EXPECT_FALSE(s.app->m_bRunning);
    EXPECT_EQ(seen.mode, c.mode);
    EXPECT_EQ(seen.record.m_bPcMatch, c.pcMatch);
    EXPECT_EQ(seen.record.m_bRamMatch1, c.match1);
    EXPECT_EQ(seen.record.m_bRamMatch2, c.match2);
    EXPECT_EQ(seen.record.m_bAnd, c.bAnd);
  }
}

TEST(MacroGo, AStartAddressMovesTheProgramCounterAndABreakAddressTakesItsCount) {
  EmulatorSession s(codeAndDataMaps);
  s.app->m_bHasPassCountBreak = 1;
  s.run().script.push_back(FakeRun{2, FakeBreakReport{}});
  std::optional<DWORD> pcAtStart;
  std::optional<CTmpBrkPointNode> addressBreak;
  DuringWait look(15, [&] {
    pcAtStart = s.ice.model<FakeRegisterModel>().pc;
    addressBreak = CExecutionCommand::GetTmpBrkPoint2()->GetHead();
  });
  EXPECT_EQ(s.macro("G 10000H, 1FF00H [7]\n"), "\n> G 10000H, 1FF00H [7]");
  ASSERT_TRUE(pcAtStart && addressBreak);
  EXPECT_EQ(*pcAtStart, 0x10000u);
  EXPECT_EQ(addressBreak->m_Address.GetLinear(), 0x1FF00u);
  EXPECT_EQ(addressBreak->m_dwPassCount, 7u);
  EXPECT_EQ(addressBreak->m_dwCountValue, 7u);
}

TEST(MacroGo, TheBreakStateOfTheRunIsPutBack) {
  // Lists that held a node get it back; the mode is restored either way.
  {
    EmulatorSession s;
    defineDataMatch(1);
    CExecutionCommand::GetTmpBrkPoint2()->AddTail(CTmpBrkPointNode(CCodeAddress(0x200), 5, 4, 1));
    CExecutionCommand::GetDataMatchStatus()->AddTail(CDataMatchStatusNode(0, 0, 1, 9, 8, 7, 6, 1, 1, 1, 1, 1));
    s.app->m_pExecCmd->SetBreakMode(2);
    s.run().script.push_back(FakeRun{1, FakeBreakReport{0, 0, 0, 0, 3, 3, 0}});
    EXPECT_EQ(s.macro("G , 100H DM1 [2]\n"), "\n> G , 100H DM1 [2]");
    ASSERT_EQ(CExecutionCommand::GetTmpBrkPoint2()->GetCount(), 1);
    const CTmpBrkPointNode node = CExecutionCommand::GetTmpBrkPoint2()->GetHead();
    EXPECT_EQ(node.m_Address.GetLinear(), 0x200u);
    EXPECT_EQ(node.m_dwCountValue, 4u);
    ASSERT_EQ(CExecutionCommand::GetDataMatchStatus()->GetCount(), 1);
    const CDataMatchStatusNode record = CExecutionCommand::GetDataMatchStatus()->GetHead();
    EXPECT_EQ(record.m_bRamMatch1, 0u);
    EXPECT_EQ(record.m_bRamMatch2, 1u);
    EXPECT_EQ(record.m_dwMatchCount[0], 9u);
    EXPECT_EQ(record.m_dwCountValue[0], 7u);
    EXPECT_EQ(s.app->m_pExecCmd->m_nBreakMode, 2u);
  }
  // With both lists empty, the run's address break stays and the mode is restored.
  EmulatorSession s;
  s.run().script.push_back(FakeRun{1, FakeBreakReport{}});
  EXPECT_EQ(s.macro("G , 100H\n"), "\n> G , 100H");
  ASSERT_EQ(CExecutionCommand::GetTmpBrkPoint2()->GetCount(), 1);
  EXPECT_EQ(CExecutionCommand::GetTmpBrkPoint2()->GetHead().m_Address.GetLinear(), 0x100u);
  EXPECT_EQ(s.app->m_pExecCmd->m_nBreakMode, 0u);
}

// The time-out forces the break after its number of polls; the limit goes with its run.
TEST(MacroGo, TheTimeOutForcesABreakAndEndsWithItsRun) {
  struct Case {
    const char* name;
    int runningPolls;
    int polls;
    int forcedBreaks;
  } cases[] = {
      {"never breaks", kNeverBreaks, 11, 1},
      {"breaks first", 2, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmulatorSession s;
    s.run().script.push_back(FakeRun{c.runningPolls, FakeBreakReport{}});
    const uint64_t begin = s.f.ui.NowMs();
    EXPECT_EQ(s.macro("G /TO=10\n"), "\n> G /TO=10");
    EXPECT_EQ(s.ice.count(kFakeGoBrkchk), c.polls);
    EXPECT_EQ(s.ice.count(kFakeTerm), c.forcedBreaks);
    EXPECT_EQ(s.f.ui.NowMs() - begin, static_cast<uint64_t>(c.polls * PollSteppingMs)) << "a poll every 30 ms";
    EXPECT_FALSE(s.app->m_bRunLimit);
    EXPECT_EQ(s.app->m_nRunLimitTicks, 0);
  }
}

TEST(MacroGo, StopMacroWhileTheProgramNeverBreaksForcesTheBreak) {
  EmulatorSession s;
  s.run().script.push_back(FakeRun{kNeverBreaks, FakeBreakReport{}});
  DuringWait stop(100, [&] { s.frame().OnToolStopMacro(); });
  s.f.ui.QueueAnswer(IDYES);
  const std::string log = s.macro("G\nDBS\n");
  EXPECT_EQ(log, "\n> G\n> DBS\nMacro canceled");
  EXPECT_EQ(s.ice.count(kFakeTerm), 1) << "the forced break, sent once: the next poll sees the break";
  EXPECT_FALSE(s.app->m_bRunning);
  ASSERT_EQ(s.f.ui.Boxes().size(), 1u);
  EXPECT_EQ(s.f.ui.Boxes()[0].text, "Terminate macro?");
}

// The forced break of a stop is repeated once per polling period while the target does
// not take it, not on every pass of the wait.
TEST(MacroGo, ARefusedForcedBreakIsRepeatedOncePerPeriod) {
  EmulatorSession s;
  s.run().script.push_back(FakeRun{kNeverBreaks, FakeBreakReport{}});
  s.ice.fail(kFakeTerm, FakeFault::statusWord(0x6001), 2);
  DuringWait stop(100, [&] { s.frame().OnToolStopMacro(); });
  s.f.ui.QueueAnswer(IDYES);
  const uint64_t begin = s.f.ui.NowMs();
  s.macro("G\nDBS\n");
  EXPECT_EQ(s.ice.count(kFakeTerm), 3);
  EXPECT_LE(s.f.ui.NowMs() - begin, 100u + 4 * PollSteppingMs);
  EXPECT_FALSE(s.app->m_bRunning);
}

// The emulators that patch software breakpoints into flash have a G of their own, which
// starts with the plain go, never the go-with-break.
TEST(MacroGo, TheFlashBreakpointKindsTakeTheirOwnBody) {
  for (int kind : {5, 7, 8}) {
    SCOPED_TRACE(kind);
    EmulatorSession s;
    s.app->m_nIceType = kind;
    EXPECT_EQ(s.macro("G\n"), "\n> G");
    EXPECT_EQ(s.ice.count(kFakeGo), 1);
    EXPECT_EQ(s.ice.count(kFakeGoBrk), 0);
    EXPECT_FALSE(s.app->m_bRunning);
    EXPECT_FALSE(s.app->m_bBusy);
  }
}

// With the option set the box stands while G waits; its Stop forces the break.
TEST(MacroGo, TheEmulatingBoxStandsDuringTheRunAndItsStopBreaks) {
  EmulatorSession s;
  s.app->m_bShowEmulationDialog = 1;
  s.run().script.push_back(FakeRun{kNeverBreaks, FakeBreakReport{}});
  bool boxUp = false;
  DuringWait press(100, [&] {
    CEmulationDialog* box = s.app->m_pEmulationDialog;
    boxUp = box && box->IsWindow();
    if (box) box->OnControlClicked(CEmulationDialog::IDC_STOP);
  });
  EXPECT_EQ(s.macro("G\n"), "\n> G");
  EXPECT_TRUE(boxUp);
  EXPECT_EQ(s.ice.count(kFakeTerm), 1);
  EXPECT_FALSE(s.app->m_bRunning);
  EXPECT_EQ(s.app->m_pEmulationDialog, nullptr);
  EXPECT_TRUE(s.app->m_bMacroRunning == 0) << "the run ended";
}

TEST(MacroStep, CountsStartsAndRefusals) {
  struct Case {
    const char* name;
    const char* script;
    const char* log;  // after the echo
    int stepIns, stepOvers;
  } cases[] = {
      {"one step in", "STP", "", 1, 0},
      {"three steps over", "STPOV , 3", "", 0, 3},
      {"count 0", "STP , 0", "", 0, 0},
      {"count above 65535", "STP , 65536", "\nSpecified value out of valid range", 0, 0},
      {"start above the code end", "STPOV 30000H", "\n30000H : Specified address out of valid range", 0, 0},
      {"start outside the code", "STP 14000H", "\nCannot specify this region", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmulatorSession s(codeAndDataMaps);
    for (int i = 0; i < 3; ++i) s.run().script.push_back(FakeRun{1, FakeBreakReport{0x100u + 2u * i}});
    EXPECT_EQ(s.macro(std::string(c.script) + "\n"), "\n> " + std::string(c.script) + c.log);
    EXPECT_EQ(s.ice.count(kFakeStpin), c.stepIns);
    EXPECT_EQ(s.ice.count(kFakeStpover), c.stepOvers);
    EXPECT_EQ(s.ice.count(kFakeStpBrkchk), 2 * (c.stepIns + c.stepOvers)) << "each step waited for";
    EXPECT_FALSE(s.app->m_bStepping);
  }
}

TEST(MacroStep, AStartAddressMovesTheProgramCounterFirst) {
  EmulatorSession s;
  s.run().script.push_back(FakeRun{1, FakeBreakReport{}});
  std::optional<DWORD> pcAtStep;
  DuringWait look(10, [&] { pcAtStep = s.ice.model<FakeRegisterModel>().pc; });
  s.macro("STP 200H\n");
  EXPECT_EQ(pcAtStep, 0x200u);
}

TEST(MacroStep, NothingHappensWhileTheTargetIsBusy) {
  EmulatorSession s;
  s.frame().m_pLogView = nullptr;
  MacroParams none;
  s.app->m_bBusy = 1;
  s.frame().MacroStep(none);
  s.frame().MacroStepOver(none);
  s.app->m_bBusy = 0;
  EXPECT_EQ(s.ice.count(kFakeStpin) + s.ice.count(kFakeStpover), 0);
}

// Stop macro between steps: no further step is made.
TEST(MacroStep, StopMacroEndsTheSteps) {
  for (bool withBox : {false, true}) {
    SCOPED_TRACE(withBox ? "with the box" : "without the box");
    EmulatorSession s;
    s.app->m_bShowEmulationDialog = withBox;
    for (int i = 0; i < 5; ++i) s.run().script.push_back(FakeRun{2, FakeBreakReport{}});
    DuringWait stop(100, [&] {
      if (withBox)
        s.app->m_pEmulationDialog->OnControlClicked(CEmulationDialog::IDC_STOP);
      else
        s.frame().OnToolStopMacro();
    });
    s.f.ui.QueueAnswer(IDYES);
    EXPECT_EQ(s.macro("STP , 5\nDBS\n"), "\n> STP , 5\n> DBS\nMacro canceled");
    EXPECT_LT(s.ice.count(kFakeStpin), 5);
    EXPECT_EQ(s.app->m_pEmulationDialog, nullptr);
  }
}

// What a script's breakpoint, break condition and run send, in the emulator's order: the
// word at once and again with the go, the breakpoints set before it and cleared after
// the break.
TEST(MacroGo, TheBreakpointsAreSetBeforeTheRunAndClearedAfterIt) {
  EmulatorSession s;
  s.run().script.push_back(FakeRun{1, FakeBreakReport{}});
  EXPECT_EQ(s.macro("SBP 200H\nSBC BP\nG\n"), "\n> SBP 200H\n> SBC BP\n> G");
  std::vector<std::string> sent;
  for (const std::string& name : s.commandNames())
    if (name == "brkcond_set" || name == "brk_set" || name == "go" || name == "go_brkchk" || name == "brk_clr")
      sent.push_back(name);
  EXPECT_EQ(sent, (std::vector<std::string>{"brkcond_set", "brk_set", "brkcond_set", "go", "go_brkchk", "go_brkchk",
                                      "brk_clr"}));
  EXPECT_EQ(s.ice.model<FakeTargetListModel>().breaks.size(), 0u) << "none left set";
}

// The call.c session's run and break commands on the emulator: the trail shows the word
// each run sends, the breakpoint set before the run with the number the emulator gave and
// cleared after the break by that number, one poll per tick while the program runs (the
// time-out's run forced to break after ten), and each step waited for.
TEST(MacroGo, TheSessionScriptsRunsAndStepsReachTheEmulatorInOrder) {
  EmulatorSession s;
  s.run().script = {
      FakeRun{2, FakeBreakReport{0x200}},        // G
      FakeRun{1, FakeBreakReport{0x202}},        // STP
      FakeRun{1, FakeBreakReport{0x204}},        // STPOV , 3
      FakeRun{1, FakeBreakReport{0x206}},        //
      FakeRun{1, FakeBreakReport{0x208}},        //
      FakeRun{1, FakeBreakReport{0x300}},        // G , 300H
      FakeRun{kNeverBreaks, FakeBreakReport{}},  // G /TO=10
  };
  // The emulator keeps the breakpoint bit of the word; here it has breakpoints on.
  s.setBreakpointsValid(true);
  s.ice.clearCounts();
  const uint64_t begin = s.f.ui.NowMs();
  EXPECT_EQ(s.macro("SBP 200H\nG\nSTP\nSTPOV , 3\nRBP *\nG , 300H\nG /TO=10\n"),
            "\n> SBP 200H\n> G\n> STP\n> STPOV , 3\n> RBP *\n> G , 300H\n> G /TO=10");
  const std::vector<std::string> sends = {"brkcond_set", "brk_set", "brk_clr", "go",   "go_brkchk",
                                          "term",        "stpin",   "stpover", "stp_brkchk"};
  std::vector<std::string> trail;
  for (const std::string& entry : s.ice.trail())
    if (std::find(sends.begin(), sends.end(), entry.substr(0, entry.find(' '))) != sends.end()) trail.push_back(entry);
  // Each start with what is sent before it, its polls and what follows the break.
  struct Run {
    std::vector<std::string> before;
    const char* start;
    const char* poll;
    int polls;
    std::vector<std::string> after;
  } runs[] = {
      {{"brk_set 0100", "brkcond_set 0008"}, "go", "go_brkchk", 3, {"brk_clr 0100"}},
      {{}, "stpin", "stp_brkchk", 2, {}},
      {{}, "stpover", "stp_brkchk", 2, {}},
      {{}, "stpover", "stp_brkchk", 2, {}},
      {{}, "stpover", "stp_brkchk", 2, {}},
      {{"brkcond_set 0008"}, "go", "go_brkchk", 2, {}},
      {{"brkcond_set 0008"}, "go", "go_brkchk", 10, {"term", "go_brkchk"}},
  };
  std::vector<std::string> expected;
  for (const Run& run : runs) {
    expected.insert(expected.end(), run.before.begin(), run.before.end());
    expected.push_back(run.start);
    expected.insert(expected.end(), run.polls, run.poll);
    expected.insert(expected.end(), run.after.begin(), run.after.end());
  }
  EXPECT_EQ(trail, expected);
  const int allPolls = s.ice.count(kFakeGoBrkchk) + s.ice.count(kFakeStpBrkchk);
  EXPECT_EQ(s.f.ui.NowMs() - begin, static_cast<uint64_t>(allPolls * PollSteppingMs)) << "one poll per tick";
  EXPECT_TRUE(s.ice.model<FakeTargetListModel>().breaks.empty());
}
