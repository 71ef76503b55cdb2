// MMAP, PMAP, GMAP, DSO, SSO, RSO, RST, SRC, URST, OSC and XT in a session on the M650
// test chip: the maps on the simulator and on the scripted emulator, whose maps are the
// chip's; the sync-out points, the reset and the clocks on the scripted emulator (the
// newer in-circuit emulator's kind set after the start).
#include <gtest/gtest.h>

#include "FakeIceRun.h"
#include "FakeIceSettings.h"
#include "FakeIceTrace.h"
#include "FakeIceMemory.h"
#include "MacroSession.h"
#include "macro/MacroJ5Base.h"
#include "status/StatusViews.h"
#include "target/BreakCollections.h"
#include "target/ExecutedMemoryAccess.h"
#include "target/ConditionLists.h"
#include "target/TargetSettingCommand.h"

namespace {

// Handed to MacroSession to choose the target that a test runs on; the map tests that loop over
// both expect the same behaviour from each.
constexpr int kSimulator = 4, kEmulator = 2;

// Clearing the log and turning echo off leaves little but the output of the commands under test. A
// script that prints nothing still leaves "\n> " in the log, which is why the expected texts below
// begin with it.
std::string quiet(const std::string& script) { return "CLRLOG\nECHO OFF\n" + script + "\n"; }

// The listing of the code map before a command has changed it: two ranges. Cases that refuse a
// change append it to their message to show that nothing moved.
const char* const kChipCodeMap =
    "\nCode memory mapping\n0000H - 7FFFH : System Code\n8000H - 8FFFH : CROM";

// Eight ranges of user code inside the system code: with the CROM block after them the
// code map holds 18 ranges, two beyond what the target takes.
std::string eightSplits() {
  // The first split turns the one system range into three and each later split adds two, so eight
  // give 1 + 8 * 2 = 17 ranges, and CROM makes 18. After seven splits the map holds 15 + 1 = 16,
  // exactly the limit, so the eighth command is the one refused.
  std::string script;
  // The decimal digit serves as the hundreds digit of a hexadecimal address: i = 3 gives [300H
  // 301H]. This holds up to 9; 10 would give 1000H, not 0A00H.
  for (int i = 1; i <= 8; ++i) script += "MMAP [" + std::to_string(i) + "00H " + std::to_string(i) + "01H] = UC\n";
  return script;
}

}  // namespace

// Code ranges widen to an even start and an odd end, so 7001H-7002H becomes 7000H-7003H. Data and
// general ranges widen to whole 100H blocks, so 0E010H-0E020H becomes E000H-E0FFH. The order of
// the ends is judged on the rounded values: 7005H-7002H becomes 7004H-7003H and is refused.
TEST(MapSession, ListsAndAddsRangesWithTheRoundingRules) {
  struct Case {
    const char* name;
    std::string script;
    std::string log;
    // Cleared in one case, where an MMAP with a range is answered with "Invalid macro command."
    // while the bare MMAP after it still lists the map.
    bool mapChange = true;
  } cases[] = {
      {"an odd start and an even end round outwards", "MMAP [7001H 7002H] = UC\nMMAP",
       "\n> \nCode memory mapping\n0000H - 6FFFH : System Code\n7000H - 7003H : User Code"
       "\n7004H - 7FFFH : System Code\n8000H - 8FFFH : CROM"},
      {"a data range inside one 100H block adds the block", "PMAP [0E010H 0E020H] = UD\nPMAP",
       "\n> \nData memory mapping\nE000H - E0FFH : User Data\nE100H - EFFFH : System Data"
       "\nF000H - F0FFH : SFR\nFF00H - FFFFH : System Data"},
      {"an end below the start after rounding", "MMAP [7005H 7002H] = UC\nMMAP",
       std::string("\n> \nInvalid address range specified\nStarting address greater than end") + kChipCodeMap},
      {"a start above the chip's code", "MMAP [20000H 20001H] = UC",
       "\n> \n20000H : Specified address out of valid range"},
      {"a general start below the segments, echoed as written", "GMAP [0F001H 10100H] = UC",
       "\n> \n0F001H : Cannot specify this region"},
      {"a 17th range", eightSplits() + "MMAP",
       "\n> \nToo many mapping order.\nReduce the number of mapping ranges to within "
       "the limit (16).\nCode memory mapping\n0000H - 00FFH : System Code\n0100H - 0101H : User Code"
       "\n0102H - 01FFH : System Code\n0200H - 0201H : User Code\n0202H - 02FFH : System Code"
       "\n0300H - 0301H : User Code\n0302H - 03FFH : System Code\n0400H - 0401H : User Code"
       "\n0402H - 04FFH : System Code\n0500H - 0501H : User Code\n0502H - 05FFH : System Code"
       "\n0600H - 0601H : User Code\n0602H - 06FFH : System Code\n0700H - 0701H : User Code"
       "\n0702H - 7FFFH : System Code\n8000H - 8FFFH : CROM"},
      {"maps that may not change", "MMAP [7000H 7001H] = UC\nMMAP",
       std::string("\n> \nInvalid macro command.") + kChipCodeMap, false},
      {"the general map", "GMAP [1E000H 1E001H] = SC\nGMAP",
       "\n> \nGeneral memory mapping\n010000H - 01DFFFH : User Code\n01E000H - 01E0FFH : System Code"
       "\n01E100H - 01EFFFH : User Code\n01F000H - 01FFFFH : CROM"},
  };
  for (int kind : {kSimulator, kEmulator}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << ": " << c.name);
      // A new session for each case, because an accepted range would stay in the map and change
      // the listing of the next case.
      MacroSession s(kind);
      ASSERT_TRUE(s.started);
      s.app->m_bHasMapChange = c.mapChange;
      EXPECT_EQ(s.run(quiet(c.script)), c.log);
    }
  }
}

// Fills the code map to its limit of 16 ranges and then asks for one more. The refusal has to
// leave the host's list, the area checks and the emulator's own map in agreement.
TEST(MapSession, ARangeTheTargetCannotTakeLeavesBothMapsAsTheyWere) {
  for (int kind : {kSimulator, kEmulator}) {
    SCOPED_TRACE(kind);
    MacroSession s(kind);
    ASSERT_TRUE(s.started);
    s.app->m_bHasMapChange = 1;
    std::string script = eightSplits();
    // Each line holds one "MMAP", so the last match is the start of the eighth command. Cutting
    // from there leaves seven splits, and 15 ranges plus CROM make the 16 needed here.
    script.erase(script.rfind("MMAP"));
    const std::string log = s.run(quiet(script));
    // An assertion and not an expectation, since the checks below prove something only if the map
    // is exactly full at this point.
    ASSERT_EQ(g_pCodeMemMap->GetCount(), 16) << log;
    if (kind == kEmulator) ASSERT_EQ(s.ice.model<FakeTargetListModel>().maps[kFakeCodeMap].size(), 16u);
    // The seven accepted ranges have been written to the target already; their messages must not
    // count against the refused one.
    s.ice.clearCounts();
    s.run(quiet("MMAP [800H 801H] = UC"));
    EXPECT_EQ(g_pCodeMemMap->GetCount(), 16);
    // 800H is the start of the refused range. It must still be found as system code, the kind it
    // had before the command; CheckCodeArea leaves the kind it found in the address object passed
    // to it.
    CCodeAddress at(0x800);
    EXPECT_TRUE(s.app->CheckCodeArea(&at));
    EXPECT_EQ(at.m_wKind, MAP_SYSTEM_CODE) << "the area checks see what the target has";
    if (kind == kEmulator) {
      // No map write at all: the host has to notice the excess before it sends anything, not send
      // the map and take it back.
      EXPECT_EQ(s.ice.count(kFakeMiomapWr), 0);
      EXPECT_EQ(s.ice.model<FakeTargetListModel>().maps[kFakeCodeMap].size(), 16u);
    }
  }
}

TEST(MapSession, AWriteTheEmulatorRefusesLeavesTheHostMap) {
  MacroSession s(kEmulator);
  ASSERT_TRUE(s.started);
  s.app->m_bHasMapChange = 1;
  // Set after the start, so the messages of the start-up are not affected and the write made by
  // the next MMAP is the one that meets the error.
  s.ice.fail(kFakeMiomapWr, FakeFault::statusWord(0x6001));
  s.run(quiet("MMAP [7000H 7001H] = UC"));
  // System code and CROM. Had the range been taken, the list would hold four: the system code
  // before 7000H, the user code, the system code after it and CROM. The assertion also keeps
  // GetHead below from being called on an empty list.
  ASSERT_EQ(g_pCodeMemMap->GetCount(), 2);
  EXPECT_EQ(g_pCodeMemMap->GetHead().attribute, MAP_SYSTEM_CODE);
  // A bare MMAP prints the host's map, so this checks through the command itself that the failed
  // write left no trace there.
  EXPECT_EQ(s.run(quiet("MMAP")), std::string("\n> ") + kChipCodeMap);
}

// The simulator takes no code-and-data range in the general map: the target and the host
// keep the map they had.
TEST(MapSession, AMapTheSimulatorRefusesLeavesBothMaps) {
  MacroSession s(kSimulator);
  ASSERT_TRUE(s.started);
  s.app->m_bHasMapChange = 1;
  // The script goes on after the refusal: the error is logged and the second GMAP still runs,
  // listing the two ranges that were there before.
  EXPECT_EQ(s.run(quiet("GMAP [1E000H 1E001H] = UCD\nGMAP")),
            "\n> \nICE error: 6FFAH\nUnexpected error was received from ICE.\nGeneral memory mapping"
            "\n010000H - 01EFFFH : User Code\n01F000H - 01FFFFH : CROM");
  EXPECT_EQ(g_pGeneralMemMap->GetCount(), 2);
}

TEST(MapSession, AUsableRangeInSegmentTwoEndsTheCode) {
  MacroSession s(kEmulator);
  ASSERT_TRUE(s.started);
  s.app->m_bHasMapChange = 1;
  // The chip's segments reach segment 2.
  DclLimits.generalEnd = 0x2FFFF;
  EXPECT_EQ(s.run(quiet("GMAP [20000H 200FFH] = SC")), "\n> ");
  // The code end follows the last usable range: it is now the end of the system code just mapped,
  // the last address included.
  EXPECT_EQ(g_dwCodeEnd, 0x200FFu);
  // CROM is no code: an unusable range at the end leaves the code end where it is.
  s.run(quiet("GMAP [20100H 201FFH] = CROM"));
  EXPECT_EQ(g_dwCodeEnd, 0x200FFu);
}

namespace {

// A session on the scripted emulator answering as the newer in-circuit emulator.
struct NewIceSession : MacroSession {
  // The base class starts the session as kEmulator first, and the kind becomes 8 in the body, when
  // the application object exists. The commands then see kind 8, but the start-up did not.
  NewIceSession() : MacroSession(kEmulator) { app->m_nIceType = 8; }
  FakeSettingsModel& settings() { return ice.model<FakeSettingsModel>(); }
};

// Keeps the order of the list, so the comparisons below check the order of the points too. GetNext
// moves pos on, hence the loop has no step of its own; an empty list gives a null position and an
// empty vector.
std::vector<DWORD> points(const CSyncOutTriggerCollection* list) {
  std::vector<DWORD> addresses;
  for (POSITION pos = list->GetHeadPosition(); pos;) addresses.push_back(list->GetNext(pos).m_Address.GetLinear());
  return addresses;
}

}  // namespace

// The first operand of SSO goes to the start points and the second to the stop points. A command
// with one bad operand is refused as a whole: in "SSO 200H, 9000H" the address 200H is valid, yet
// it is not added either.
TEST(SyncOutSession, PointsAreListedAddedAndRemovedAndEachChangeIsSent) {
  struct Case {
    const char* name;
    const char* script;
    const char* log;
    std::vector<uint32_t> starts, stops;  // in the host's lists and at the emulator
    // Counts messages, not points. Adding 101H when 100H is present changes nothing in the list,
    // since both become 100H, but is still sent, so that case expects 3 sends for 2 points.
    // Refused commands send nothing.
    int sends;
  } cases[] = {
      {"both lists empty", "DSO", "\n> \nNo start syncout point\nNo stop syncout point", {}, {}, 0},
      {"an odd address is made even", "SSO 101H, 203H\nDSO",
       "\n> \nSyncout point start address\n  00100H\nSyncout point stop address\n  00202H", {0x100}, {0x202}, 1},
      {"a point present twice is added once", "SSO 100H\nSSO 101H\nSSO 10010H", "\n> ", {0x100, 0x10010},
       {}, 3},
      {"a refused address commits nothing", "SSO 100H\nSSO 200H, 9000H",
       "\n> \nCannot specify this region", {0x100}, {}, 1},
      {"above the code end", "SSO 30000H", "\n> \nSpecified address out of valid range", {}, {}, 0},
      {"one removed", "SSO 100H, 200H\nSSO 300H\nRSO 301H", "\n> ", {0x100}, {0x200}, 3},
      {"all removed", "SSO 100H, 200H\nRSO *\nDSO",
       "\n> \nNo start syncout point\nNo stop syncout point", {}, {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewIceSession s;
    ASSERT_TRUE(s.started);
    // Drops the messages of the start-up, so that the count below belongs to the script alone.
    s.ice.clearCounts();
    EXPECT_EQ(s.run(quiet(c.script)), c.log);
    EXPECT_EQ(points(CTargetSettingCommand::GetSyncOutTriggers1()), std::vector<DWORD>(c.starts.begin(), c.starts.end()));
    EXPECT_EQ(points(CTargetSettingCommand::GetSyncOutTriggers2()), std::vector<DWORD>(c.stops.begin(), c.stops.end()));
    EXPECT_EQ(s.ice.count(kFakeSyncSet), c.sends);
    // The same expected lists are held against what the emulator received, so host and emulator
    // cannot drift apart unnoticed.
    EXPECT_EQ(s.settings().syncStarts, c.starts);
    EXPECT_EQ(s.settings().syncEnds, c.stops);
  }
}

TEST(SyncOutSession, ASendTheEmulatorRefusesLeavesTheListsAsItHasThem) {
  NewIceSession s;
  ASSERT_TRUE(s.started);
  s.run(quiet("SSO 100H"));
  // The 2 covers one send for each of the next two commands, the add and the removal; the removal
  // of all points gets a fault of its own below.
  s.ice.fail(kFakeSyncSet, FakeFault::statusWord(0x6001), 2);
  s.run(quiet("SSO 200H\nRSO 100H"));
  s.ice.fail(kFakeSyncSet, FakeFault::statusWord(0x6001));
  s.run(quiet("RSO *"));
  // 100H alone proves all three: a kept add would show 200H as well, and a kept removal would
  // leave the list empty.
  EXPECT_EQ(points(CTargetSettingCommand::GetSyncOutTriggers1()), std::vector<DWORD>{0x100});
  EXPECT_EQ(s.settings().syncStarts, std::vector<uint32_t>{0x100});
}

// The driver runs no script while the target runs, steps or is busy: the body is called
// as a command of a running script would find it.
TEST(ResetSession, ResetDoesNothingWhileTheTargetIsBusy) {
  // One flag is raised at a time, each in a new session, so each has to stop the reset by itself.
  for (BOOL CNqBaseApp::*flag : {&CNqBaseApp::m_bRunning, &CNqBaseApp::m_bStepping, &CNqBaseApp::m_bBusy}) {
    NewIceSession s;
    ASSERT_TRUE(s.started);
    s.run(quiet("ECHO ON"));
    const std::string log = FirstLogView()->GetText();
    s.app->*flag = 1;
    s.ice.clearCounts();
    s.frame().MacroReset();
    // The whole trail is checked and not just the reset message: a busy target must not be sent
    // anything, a query included.
    EXPECT_EQ(s.ice.trail().size(), 0u) << testing::PrintToString(s.ice.trail());
    EXPECT_EQ(FirstLogView()->GetText(), log);
    // Lowered before the session is destroyed at the end of the loop body.
    s.app->*flag = 0;
  }
}

TEST(ResetSession, ResetClearsWhatTheConditionSays) {
  struct Case {
    const char* name;
    int kind;
    // Bit 4 asks for the trace to be cleared and bit 2 for the executed marks, so 6 asks for both.
    // The condition alone is not enough: the target must also have the feature, as the two "a
    // target without" cases show, where 6 clears just the one that exists.
    WORD condition;
    BOOL trace, executedMarks;
    int traceClears, markClears;
  } cases[] = {
      {"trace and marks", 8, 6, 1, 1, 1, 1},
      {"the condition without trace", 8, 2, 1, 1, 0, 1},
      {"the condition without marks", 8, 4, 1, 1, 1, 0},
      {"a target without trace memory", 2, 6, 0, 1, 0, 1},
      {"a target without marks", 2, 6, 1, 0, 1, 0},
      {"nothing", 2, 0, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MacroSession s(kEmulator);
    ASSERT_TRUE(s.started);
    s.app->m_nIceType = c.kind;
    s.app->m_wResetOptions = c.condition;
    s.app->m_bHasTrace = c.trace;
    s.app->m_bHasExecutedMemory = c.executedMarks;
    // Start-up makes the marks' object only for a target information with them.
    if (c.executedMarks && !s.app->m_pEmuSystemCmd) s.app->m_pEmuSystemCmd = new CExecutedMemoryAccess(g_dwCodeEnd);
    // The status window of the kind, its coverage counted (kind 8) and a cause to show.
    s.app->OnViewStatus();
    CStatusFormView* status = FirstStatusView();
    ASSERT_NE(status, nullptr);
    // Null when the status window is of another class; the checks on the coverage button are then
    // skipped.
    auto* w27 = dynamic_cast<CStatusDialogViewPvW27ICE*>(status);
    if (w27) w27->CalculateCoverage();
    // A break cause is added and drawn before the reset, so that "Not yet executed" afterwards can
    // come only from a window refreshed by the reset.
    g_pBrkStatList->AddTail(CBrkStatNode{10});
    status->UpdateAll();
    // Has to come after the status window is opened and updated, as messages sent up to here are
    // not part of the reset.
    s.ice.clearCounts();
    EXPECT_EQ(s.run(quiet("RST")), "\n> ");
    EXPECT_EQ(s.ice.count(kFakeReset), 1);
    EXPECT_EQ(s.ice.count(kFakeTpClr), c.traceClears);
    // Marks may be cleared by either of two messages. The sum accepts both ways but fails if both
    // are sent, or if one is sent where none is expected.
    EXPECT_EQ(s.ice.count(kFakeMemClrIe) + s.ice.count(kFakeMemflStrt), c.markClears);
    EXPECT_FALSE(s.app->m_bBusy);
    EXPECT_EQ(status->LineText(StatusLine::BreakStatus).str(), "Not yet executed") << "refreshed after the reset";
    // Windows colour values keep red in the low byte: 0x0000FF is red and 0xFF0000 is blue.
    if (w27) EXPECT_EQ(w27->CalcButton().GetTextColor(), c.markClears ? 0x0000FFu : 0xFF0000u) << "red once cleared";
  }
}

TEST(ResetSession, TheConditionUserResetAndClocks) {
  struct Case {
    const char* name;
    const char* script;
    const char* log;
    // Each case starts from the state opposite to its result where that matters: "URST OFF" begins
    // with 1 so that there is something to switch off. A reported oscillator of 2 is not changed
    // by "OSC OUT" and is shown as "None".
    uint8_t oscillator = 0, userReset = 0;  // what the emulator reports
  } cases[] = {
      {"the condition set and cleared", "SRC TRC\nSRC ~IE\nSRC", "\n> \nReset condition\n Trace : ON\n IE : OFF"},
      {"the condition cleared and set", "SRC ~TRC\nSRC IE\nSRC", "\n> \nReset condition\n Trace : OFF\n IE : ON"},
      {"user reset on", "URST ON\nURST", "\n> \nUser Reset : ON"},
      {"user reset off", "URST OFF\nURST", "\n> \nUser Reset : OFF", 0, 1},
      {"the oscillator switched", "OSC OUT\nOSC", "\n> \nOSC : OUT"},
      {"an oscillator of none stays", "OSC OUT\nOSC", "\n> \nOSC : None", 2},
      {"another oscillator", "OSC", "\n> \nOSC : Aux", 7},
      {"the sub-clock", "XT OUT\nXT IN\nXT", "\n> \nXT : IN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MacroSession s(kEmulator);
    ASSERT_TRUE(s.started);
    s.app->m_bHasUserReset = 1;
    // Both bits set, so that "SRC ~TRC" and "SRC ~IE" each have something to clear and the other
    // bit can be seen to stay.
    s.app->m_wResetOptions = 6;
    FakeSettingsModel& settings = s.ice.model<FakeSettingsModel>();
    settings.oscillator = c.oscillator;
    settings.userReset = c.userReset;
    EXPECT_EQ(s.run(quiet(c.script)), c.log);
  }
}

TEST(ResetSession, UserResetShowsWhatTheTargetReportsAndTheKeptSettingWhileRunning) {
  MacroSession s(kEmulator);
  ASSERT_TRUE(s.started);
  s.app->m_bHasUserReset = 1;
  s.run(quiet("URST ON"));
  EXPECT_EQ(s.ice.model<FakeSettingsModel>().userReset, 1);
  // Changed at the emulator without the host's knowledge. The host still keeps ON, so the OFF
  // shown next must have been read from the target.
  s.ice.model<FakeSettingsModel>().userReset = 0;
  EXPECT_EQ(s.run(quiet("URST")), "\n> \nUser Reset : OFF");
  // Brings the kept setting back to ON; the next line makes the target disagree again, so the two
  // sources can be told apart while it runs.
  s.run(quiet("URST ON"));
  s.ice.model<FakeSettingsModel>().userReset = 0;
  // While the target runs (no script starts then: the body as a running script's command).
  const std::string log = FirstLogView()->GetText();
  s.app->m_bRunning = 1;
  // No parameters, which asks for the setting to be shown and not changed.
  MacroParams none;
  s.frame().MacroUserReset(none);
  s.app->m_bRunning = 0;
  // Only the text added by the direct call is compared. It has no "\n> " in front because no
  // script was started.
  EXPECT_EQ(FirstLogView()->GetText().substr(log.size()), "\nUser Reset : ON");
}

// The message appears twice because the refusal of OSC does not end the script: XT is still run
// and refused in its turn.
TEST(ResetSession, TheSimulatorRefusesTheClocks) {
  MacroSession s(kSimulator);
  ASSERT_TRUE(s.started);
  EXPECT_EQ(s.run(quiet("OSC\nXT IN")), "\n> \nInvalid macro command.\nInvalid macro command.");
}
