// The emulator's system services from a script on the scripted in-circuit emulator: the
// pod's ports, the system memory, the self tests under their box and VERSION; and what
// each does on the simulator, where nothing is sent.
#include <gtest/gtest.h>

#include "FakeIceSettings.h"
#include "MacroSession.h"
#include "OnChipSession.h"
#include "files/DclInfo.h"
#include "platform/Text.h"
#include "macrorun/MacroOutputDialogs.h"
#include "status/SelfTestDialog.h"

namespace {

constexpr int kEmulator = 2, kSimulator = 4;

// Runs the lines in the given session and returns its log. Echo is off, so the result is the
// commands' own output after the "\n> " that is left even when they print nothing.
std::string quiet(MacroSession& s, const std::string& script) { return s.run("CLRLOG\nECHO OFF\n" + script + "\n"); }

// Used both ways: tests put in it what the emulator is to answer, and read from it what the host
// has sent.
FakeSettingsModel& settings(MacroSession& s) { return s.ice.model<FakeSettingsModel>(); }

// Gives "0 1 2 ..." with no blank in front. Values wrap after 255, so the 257th is 0 and still a
// valid byte; a list that is too long is therefore refused for its length and not for a value.
std::string values(int n) {
  std::string list;
  for (int i = 0; i < n; ++i) list += (i ? " " : "") + std::to_string(i & 0xFF);
  return list;
}

}  // namespace

TEST(SystemServicesSession, PortsReadWriteAndRefuse) {
  MacroSession s(kEmulator);
  ASSERT_TRUE(s.started);
  settings(s).ports[0x12] = 0x5A;
  settings(s).ports[0x20] = 0xBEEF;
  EXPECT_EQ(quiet(s, "INB 12H"), "\n> \n00012H : 5AH");
  EXPECT_EQ(quiet(s, "INW 20H"), "\n> \n00020H : BEEFH");
  // The fault is set between two reads of the same port: 5AH was shown above, and dashes must now
  // stand in place of that old value.
  s.ice.fail(kFakeIoIn, FakeFault::statusWord(0x6304));
  EXPECT_NE(quiet(s, "INB 12H").find("00012H : --"), std::string::npos) << "no reply carried the byte";

  struct Case {
    const char* script;
    const char* log;
    // One inner list for each message. {{}} means that one message without values was sent, as for
    // "OUTB 30H =", while {} means that nothing was sent.
    std::vector<std::vector<uint16_t>> sent;
  } cases[] = {
      {"OUTB 30H = 1 2 0FFH", "", {{1, 2, 0xFF}}},
      {"OUTB 30H = 100H", "\nOne or more values out of valid range", {}},
      {"OUTB 30H =", "", {{}}},
      {"OUTW 30H = 0FFFFH 1234H", "", {{0xFFFF, 0x1234}}},
      {"OUTW 30H = 10000H", "\nOne or more values out of valid range", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // The cases share one session, so the outputs recorded for the case before have to go first.
    settings(s).portOutputs.clear();
    EXPECT_EQ(quiet(s, c.script), std::string("\n> ") + c.log);
    EXPECT_EQ(settings(s).portOutputs, c.sent);
  }
  // The emulator's buffer holds 256 values: one more is refused whole.
  settings(s).portOutputs.clear();
  EXPECT_EQ(quiet(s, "OUTB 30H = " + values(256)), "\n> ");
  // Asserted because the next line reads element 0. It also shows that the 256 values go in a
  // single message.
  ASSERT_EQ(settings(s).portOutputs.size(), 1u);
  EXPECT_EQ(settings(s).portOutputs[0].size(), 256u);
  settings(s).portOutputs.clear();
  EXPECT_EQ(quiet(s, "OUTB 30H = " + values(257)), "\n> \nSpecified value out of valid range");
  EXPECT_TRUE(settings(s).portOutputs.empty());

  EXPECT_EQ(quiet(s, "RTOS 1234H"), "\n> ");
  EXPECT_EQ(settings(s).rtos, 0x1234);
}

TEST(SystemServicesSession, RepeatedOutputStandsUnderDataWritingUntilStop) {
  MacroSession s(kEmulator);
  ASSERT_TRUE(s.started);
  CMainFrame& frame = s.frame();
  struct Case {
    const char* script;
    std::vector<uint16_t> sent;
  } cases[] = {{"OUTLB 40H = 1 2", {1, 2}}, {"OUTLW 40H = 0FFFFH", {0xFFFF}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    settings(s).portOutputs.clear();
    // Taken anew for each case: the counts are not cleared in this test, so just the growth is
    // compared.
    const int ends = s.ice.count(kFakeIoOut2Trm);
    // Starts as true so that the check fails if the callback below is never run.
    bool endedBeforeStop = true;
    // The box stands through several pumps; the end goes only after Stop.
    s.f.ui.CallAtPump(5, [&] {
      endedBeforeStop = s.ice.count(kFakeIoOut2Trm) != ends;
      // The box pointer is null when no box is up; the click is then left out.
      if (frame.m_pOutDialog) frame.m_pOutDialog->OnControlClicked(COutDialog::IDC_STOP);
    });
    EXPECT_EQ(quiet(s, c.script), "\n> ");
    EXPECT_FALSE(endedBeforeStop);
    // The values are recorded once although the output repeats until Stop: the host sends one
    // start and one end, not a message for each round.
    EXPECT_EQ(settings(s).portOutputs, std::vector<std::vector<uint16_t>>{c.sent});
    EXPECT_EQ(s.ice.count(kFakeIoOut2Trm), ends + 1);
    EXPECT_EQ(frame.m_pOutDialog, nullptr);
  }
  // Stop macro during the output ends it too, and the script with it.
  const int ended = s.ice.count(kFakeIoOut2Trm);
  // Clearing the running flag from inside the message pump is how a stopped macro looks to the
  // command that is waiting.
  s.f.ui.CallAtPump(5, [&] { s.app->m_bMacroRunning = 0; });
  // Queued before the run because the question comes up while the script is still inside run().
  s.f.ui.QueueAnswer(IDYES);  // "Terminate macro?"
  // The ECHO line is a marker: its text in the log would mean that the script went on after the
  // stop.
  const std::string log = quiet(s, "OUTLB 40H = 3\nECHO \"after\"");
  EXPECT_EQ(s.ice.count(kFakeIoOut2Trm), ended + 1);
  EXPECT_NE(log.find("Macro canceled"), std::string::npos) << log;
  EXPECT_EQ(log.find("after"), std::string::npos) << log;
  EXPECT_EQ(frame.m_pOutDialog, nullptr);
  // A value out of range starts nothing and shows no box.
  const int starts = s.ice.count(kFakeIoOut2);
  EXPECT_EQ(quiet(s, "OUTLB 40H = 100H"), "\n> \nOne or more values out of valid range");
  EXPECT_EQ(s.ice.count(kFakeIoOut2), starts);
}

TEST(SystemServicesSession, SystemMemoryDisplayChangeAndVerify) {
  MacroSession s(kEmulator);
  ASSERT_TRUE(s.started);
  // Each cell holds the low byte of its own address, so a displayed value tells which cell it came
  // from: 4003H shows 03.
  for (uint32_t a = 0x4000; a < 0x4010; ++a) settings(s).systemRam[a] = static_cast<uint8_t>(a & 0xFF);
  settings(s).systemRam[0x1FFFF] = 0xA5;
  // The cases share one memory and depend on their order: the display of 4003H to 400AH must come
  // before the changes. Rows start at multiples of 8, and places before the first address stay
  // blank, three columns each: for 4003H that is three blank places after "04000 :".
  struct Case {
    const char* script;
    const char* log;
  } cases[] = {
      {"DSM 3FFFH", "\n03FFFH : Specified address out of valid range"},
      {"DSM 1FFFFH", "\n1FFFF : A5H"},
      {"DSM 20000H", "\n20000H : Specified address out of valid range"},
      {"DSM [4003H 400AH]", "\n04000 :          03 04 05 06 07\n04008 : 08 09 0A"},
      {"DSM [4008H 4000H]", "\nInvalid address range specified\nStarting address greater than end"},
      {"CSM 4000H = 100H", "\nSpecified value out of valid range"},
      {"CSM 4001H = 77H\nDSM 4001H", "\n04001 : 77H"},
      {"CSM [4004H 4006H] = 0EEH\nDSM [4003H 4007H]", "\n04000 :          03 EE EE EE 07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(quiet(s, c.script), std::string("\n> ") + c.log);
  }
  EXPECT_EQ(settings(s).systemRam[0x4000], 0x00) << "the refused value wrote nothing";

  // This answer stands for no difference found; another value is the address of the first
  // difference, as with 4005H below.
  settings(s).compareResult = 0xFFFFFFFF;
  EXPECT_EQ(quiet(s, "VSM [4000H 40FFH] TRACE 100H"), "\n> \nNo error.");
  ASSERT_EQ(settings(s).compares.size(), 1u);
  // Start, length, the number of the other memory and the start over there. 4000H to 40FFH is 100H
  // bytes as both ends count. The third value follows the name: 3B00H for TRACE here, 3B01H for
  // SYSRAM below.
  EXPECT_EQ(settings(s).compares[0], (std::array<uint32_t, 4>{0x4000, 0x100, 0x3B00, 0x100}));
  settings(s).compareResult = 0x4005;
  EXPECT_EQ(quiet(s, "VSM [4000H 40FFH] DRAM 0"), "\n> \nError address : 4005H");

  // The longest compare the other memory's 16-bit address allows goes in pieces that
  // together cover every byte, each against the place as far on over there.
  settings(s).compareResult = 0xFFFFFFFF;
  settings(s).compares.clear();
  EXPECT_EQ(quiet(s, "VSM [4000H 13FFFH] SYSRAM 0"), "\n> \nNo error.");
  // The place where the next piece has to begin. Comparing it with each start rules out gaps and
  // overlaps, and if no piece was sent it stays at 4000H and the check after the loop fails.
  uint32_t next = 0x4000;
  for (const auto& piece : settings(s).compares) {
    EXPECT_EQ(piece[0], next);
    EXPECT_EQ(piece[2], 0x3B01u);
    // The other side starts at 0, so its address equals the distance from 4000H.
    EXPECT_EQ(piece[3], next - 0x4000);
    next += piece[1];
  }
  EXPECT_EQ(next, 0x14000u);
  // One byte more would reach past 64 KB there: refused, nothing compared.
  settings(s).compares.clear();
  // 4000H to 14000H is 10001H bytes, so the last one would lie at 10000H. In the next check 0FF01H
  // plus 0FFH gives the same 10000H, though the range is short: it is the end over there that
  // counts.
  EXPECT_EQ(quiet(s, "VSM [4000H 14000H] SYSRAM 0"), "\n> \n10000H : Specified address out of valid range");
  EXPECT_EQ(quiet(s, "VSM [4000H 40FFH] DRAM 0FF01H"), "\n> \n10000H : Specified address out of valid range");
  EXPECT_TRUE(settings(s).compares.empty());
  // A compare the emulator refused reports its error, never success.
  s.ice.fail(kFakeSysramCmp, FakeFault::statusWord(0x6304));
  EXPECT_EQ(quiet(s, "VSM [4000H 40FFH] TRACE 0").find("No error."), std::string::npos);
}

// Reads show dashes in the usual layout, while the compare is refused outright, since it has no
// result to show.
TEST(SystemServicesSession, OnTheSimulatorNothingIsReadOrCompared) {
  MacroSession s(kSimulator);
  ASSERT_TRUE(s.started);
  EXPECT_EQ(quiet(s, "INB 12H"), "\n> \n00012H : --");
  EXPECT_EQ(quiet(s, "DSM [4006H 4008H]"), "\n> \n04000 :                   -- --\n04008 : --");
  EXPECT_EQ(quiet(s, "VSM [4000H 40FFH] TRACE 0"), "\n> \nInvalid macro command.");
}

TEST(SystemServicesSession, SelfTestsPollUnderTheirBox) {
  MacroSession s(kEmulator);
  ASSERT_TRUE(s.started);
  // 0 and 6 are the values just outside the valid test numbers 1 to 5.
  EXPECT_EQ(quiet(s, "SELFTEST 0"), "\n> \nSpecified value out of valid range");
  EXPECT_EQ(quiet(s, "SELFTEST 6"), "\n> \nSpecified value out of valid range");

  // Test 3 runs for two polls: asked again a second later each time.
  settings(s).selfTestStates = {1, 1, 0};
  const uint64_t start = s.f.ui.NowMs();
  EXPECT_EQ(quiet(s, "SELFTEST 3"), "\n> \nCode memory test : Completed");
  EXPECT_EQ(settings(s).selfTest, 3);
  EXPECT_EQ(s.f.ui.NowMs() - start, 2000u);

  // Six answers for five tests: the fourth test takes two of them, 1 and then 2, and so ends as
  // failed after one wait. The run goes on after a failure, and the last number asked for is 5.
  settings(s).selfTestStates = {0, 2, 0, 1, 2, 0};
  EXPECT_EQ(quiet(s, "SELFTEST"), "\n> \nGA core test : Complete\nGA debug function test : Failed"
                                  "\nCode memory test : Complete\nSystem ram test : Failed\nEEPROM test : Complete");
  EXPECT_EQ(settings(s).selfTest, 5);

  // An answer that is none of the states, for ever: the test gives up after a minute.
  settings(s).selfTestStates.clear();
  settings(s).selfTestState = 7;
  const uint64_t before = s.f.ui.NowMs();
  EXPECT_EQ(quiet(s, "SELFTEST 1"), "\n> \nGA core test : Communications error: timeout error.");
  EXPECT_GE(s.f.ui.NowMs() - before, 60000u);
  // The upper bound leaves less than one more polling second after the minute.
  EXPECT_LT(s.f.ui.NowMs() - before, 61000u);

  // Stop in the box ends the whole run.
  settings(s).selfTestState = 1;
  // Filled while the box stands, because the box is gone by the time the script returns.
  std::string shown;
  s.f.ui.CallAtPump(5, [&] {
    if (CSelfTestDialog* box = s.frame().m_pSelfTestDialog) {
      shown = box->GetDlgItemText(CSelfTestDialog::IDC_TEXT).str();
      box->OnControlClicked(CSelfTestDialog::IDC_STOP);
    }
  });
  // The first test alone appears: Stop ends the run and not just the test in progress.
  EXPECT_EQ(quiet(s, "SELFTEST"), "\n> \nGA core test : \nProcessing canceled");
  EXPECT_EQ(shown, "GA core test");
  EXPECT_EQ(s.frame().m_pSelfTestDialog, nullptr);
}

TEST(SystemServicesSession, VersionNamesTheProgramTheTargetAndTheLink) {
  MacroSession s(kEmulator);
  ASSERT_TRUE(s.started);
  s.app->m_strIceName = "PvICE";
  s.app->m_strHardwareVersion = "1.10";
  s.app->m_strFirmwareVersion = "2.03";
  s.app->m_strTcdFile = "M650.TCD";
  // The high byte is the part before the point and the low byte the two digits after it: 0105H is
  // shown as 1.05.
  s.app->m_wTcdVersion = 0x0105;
  const std::string usb = quiet(s, "VERSION");
  // Searching backwards from position 0 tests that the log begins with this text; what follows the
  // version on that line is left open.
  EXPECT_EQ(usb.rfind("\n> \nVexo         : Ver." J5_FILE_VERSION, 0), 0u) << usb;
  const std::string tail = usb.substr(usb.find("\nTarget"));
  // The DCL version is formatted from the loaded data, so the expectation follows that file. The
  // other values are the ones set above.
  EXPECT_EQ(tail, "\nTarget       : M650\nICE          : PvICE\nICE Version  : 1.10\nFirm Version : 2.03"
                  "\nTCD File     : M650.TCD\nTCD Version  : 1.05\nDCL File     : M650.DCL\nDCL Version  : " +
                      platform::format("%d.%02d", g_pDclInfo->version.major, g_pDclInfo->version.minor) +
                      "\nComm Mode    : USB");

  // A serial link: the COM line is empty for a port number outside 1 to 9.
  s.app->m_nComMode = 1;
  for (const auto& [port, shown] : {std::pair{3, "COM3"}, std::pair{0, ""}}) {
    s.app->m_nPort = port;
    const std::string log = quiet(s, "VERSION");
    EXPECT_NE(log.find(std::string("\nComm Mode    : COM Port\nBaud rate    : ")), std::string::npos) << log;
    // Takes the last line of the log. Port 0 has to leave the label with nothing after it.
    EXPECT_EQ(log.substr(log.rfind("\n")), std::string("\nCOM port     : ") + shown);
  }
  s.app->m_nComMode = 2;
}

TEST(SystemServicesSession, OnChipEmulatorTestsOnlyOnceOpened) {
  OnChipSession s(5);
  // Has to be queued before InitInstance, which brings up the question.
  s.f.ui.QueueAnswer(IDOK);  // the forced break at start-up is agreed to
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
  const std::filesystem::path script = s.folder.folder / "tests.mcr";
  s.folder.names.push_back("tests.mcr");
  auto run = [&](const std::string& lines) {
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before RunMacro reads it.
    std::ofstream(script) << "CLRLOG\nECHO OFF\n" << lines << "\n";
    s.app->GetMainFrame()->RunMacro(script.c_str());
    return FirstLogView() ? FirstLogView()->GetText() : "";
  };
  FakeSettingsModel& results = s.ice.model<FakeSettingsModel>();
  // The result, the minimum and the maximum: 0 is shown as OK and 1 as NG, and the limits as four
  // hexadecimal digits, so 1 becomes 0001.
  results.testResults = {0, 0x0123, 0x0FED};
  EXPECT_EQ(run("VAMRO_T_3"), "\n> \nInvalid syntax");
  // The refused command must also have sent nothing to the target.
  EXPECT_EQ(s.ice.count(0x0F24), 0);
  EXPECT_EQ(run("VAMRO_T_EN\nVAMRO_T_3"), "\n> \nTEST No. : 3     RESULT=OK   MIN:0123   MAX:0FED");
  results.testResults = {1, 0x1, 0x2};
  // Runs without VAMRO_T_EN in its script: the tests stay open from one script to the next until
  // VAMRO_T_DS closes them.
  EXPECT_EQ(run("VAMRO_T_9"), "\n> \nTEST No. : 9     RESULT=NG   MIN:0001   MAX:0002");
  EXPECT_EQ(run("VAMRO_T_DS\nVAMRO_T_1"), "\n> \nInvalid syntax");
}
