// The emulator maintenance and sync-out commands on the scripted emulator of kind 8, and
// the special frames' commands (diagnostics, set-up, firmware download) started with
// their mode words.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FakeIceRun.h"
#include "FakeIceSettings.h"
#include "OnChipSession.h"
#include "FakeIceTrace.h"
#include "FakeIceTargetLists.h"
#include "breaktrace/StartTriggerDialog.h"
#include "files/TcdFileLoader.h"
#include "shell/DclLimits.h"
#include "status/EepromDialogs.h"
#include "target/AreaLists.h"
#include "target/TargetResources.h"
#include "breaktrace/SyncOutDialogs.h"
#include "log/LogView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ScriptedUiService.h"
#include "status/SelfTestDialog.h"
#include "target/ExecutionCommand.h"
#include "target/TargetConnection.h"
#include "target/TargetSettingCommand.h"

namespace {

// Menu command ids. Sending them through CMainFrame::RunCommand tests the route from the menu to
// the handler as well as the handler, and the tests assert its result, so an id that no longer
// leads to a command shows up at once.
constexpr UINT kValidateBreakpoints = 33013, kDeviceReset = 33111, kClearSyncOut = 32814, kResetSyncOut = 32976,
               kRunDiagnostics = 32783, kReadTcd = 32779;

// The add dialog with the two texts typed before OK.
class CTypedAddDialog : public CSyncOutPointAddDialog {
 public:
  // The pointers are kept and the texts are not copied, so both strings must outlive the dialog.
  // The literals and case tables used below do.
  CTypedAddDialog(const char* start, const char* end) : m_start(start), m_end(end) {}
  // The base class sets the dialog up first and the texts are typed last, so nothing in its
  // initialisation can replace them. Returning TRUE leaves the initial focus to the framework.
  BOOL OnInitDialog() override {
    CSyncOutPointAddDialog::OnInitDialog();
    m_cbStart.OnUserText(m_start);
    m_cbEnd.OnUserText(m_end);
    return TRUE;
  }

 private:
  const char* m_start;
  const char* m_end;
};

// Takes the first column alone. A row without texts becomes an empty string instead of being
// skipped, so the row count and positions still match the list on screen.
std::vector<std::string> rowsOf(const CListCtrl& list) {
  std::vector<std::string> rows;
  for (const auto& row : list.Rows()) rows.push_back(row.texts.empty() ? "" : row.texts[0].str());
  return rows;
}

// The reference is to the fake emulator's own state. Tests write to it to choose what the emulator
// reports, and read it to see what the application sent.
FakeSettingsModel& settings(OnChipSession& s) { return s.ice.model<FakeSettingsModel>(); }

// Without a log view the result is an empty string, so a test fails on its comparison instead of
// going through a null pointer.
std::string logText() {
  CLogView* view = FirstLogView();
  return view ? view->GetText() : std::string();
}

}  // namespace

TEST(MaintenanceSession, SyncOutPointsAreAddedListedDeletedAndClearedOnTheEmulator) {
  OnChipSession s(8);
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
  // With room for two start points, the pair 100H and 200H just fits and the later 400H is the
  // third.
  settings(s).syncCapacity = 2;
  // One field takes several addresses separated by commas. They are typed in falling order so that
  // the sorted result can't come from the typing order.
  CTypedAddDialog both("200H, 100H", "300H");
  AddSyncOutPoints(both);
  EXPECT_EQ(settings(s).syncStarts, (std::vector<uint32_t>{0x100, 0x200})) << "sent in address order";
  EXPECT_EQ(settings(s).syncEnds, std::vector<uint32_t>{0x300});
  // A third start point is more than the emulator takes; a start point as end point is
  // refused; what went before stays and is sent.
  CTypedAddDialog more("400H", "100H");
  // Both fields are refused in one go: 100H is already a start point and 400H exceeds the
  // capacity. The box about the end point comes first, then the one about the number of points.
  AddSyncOutPoints(more);
  EXPECT_EQ(settings(s).syncStarts, (std::vector<uint32_t>{0x100, 0x200}));
  EXPECT_EQ(settings(s).syncEnds, std::vector<uint32_t>{0x300});
  // The list holds the boxes since the session began, so this also shows that the start and the
  // first add raised none.
  EXPECT_EQ(s.boxTexts(), (std::vector<std::string>{"Address already specified as starting address.",
                                                     "Too many sync out point."}))
      << testing::PrintToString(s.boxTexts());

  CSyncOutPointList1Dialog list;
  ASSERT_TRUE(list.Create(CSyncOutPointList1Dialog::IDD));
  EXPECT_EQ(rowsOf(list.m_lcStart), (std::vector<std::string>{"00:0100H", "00:0200H"}));
  EXPECT_EQ(rowsOf(list.m_lcEnd), std::vector<std::string>{"00:0300H"});
  // Delete is grey until a row is selected, so the order matters: look, select row 0, look again,
  // and then press it.
  EXPECT_FALSE(list.GetDlgItem(CSyncOutPointList1Dialog::IDC_DELETE)->IsWindowEnabled());
  list.m_lcStart.OnUserSelect(0, TRUE);
  EXPECT_TRUE(list.GetDlgItem(CSyncOutPointList1Dialog::IDC_DELETE)->IsWindowEnabled());
  // The adds above have already sent the points, so the delete is measured against a count taken
  // just before it.
  const int sends = s.countOf(kFakeSyncSet);
  list.OnControlClicked(CSyncOutPointList1Dialog::IDC_DELETE);
  EXPECT_EQ(s.countOf(kFakeSyncSet), sends + 1) << "a delete is sent at once";
  EXPECT_EQ(settings(s).syncStarts, std::vector<uint32_t>{0x200});
  // The answer has to be queued before the click, because the question is asked and answered
  // inside it. This button's question is confirmed with OK, while the menu command below takes Yes
  // or No.
  s.f.ui.QueueAnswer(IDOK);
  list.OnControlClicked(CSyncOutPointList1Dialog::IDC_CLEAR);
  EXPECT_TRUE(settings(s).syncStarts.empty());
  EXPECT_TRUE(settings(s).syncEnds.empty());
  EXPECT_TRUE(list.m_lcStart.Rows().empty());
  list.DestroyWindow();

  // Run > Clear all sync out points asks first.
  CTypedAddDialog again("100H", "");
  // An empty end field is accepted as long as there is a start point. The refusal for an empty
  // field needs both to be empty, as the next test shows.
  AddSyncOutPoints(again);
  s.f.ui.QueueAnswer(IDNO);
  ASSERT_TRUE(s.app->GetMainFrame()->RunCommand(kClearSyncOut));
  EXPECT_EQ(settings(s).syncStarts, std::vector<uint32_t>{0x100});
  s.f.ui.QueueAnswer(IDYES);
  ASSERT_TRUE(s.app->GetMainFrame()->RunCommand(kClearSyncOut));
  EXPECT_TRUE(settings(s).syncStarts.empty());
  // Asserts no more than that the command is taken; no effect on the emulator is checked here.
  ASSERT_TRUE(s.app->GetMainFrame()->RunCommand(kResetSyncOut));
}

// The cases share one session and nothing is cleared between them, so a refused case that left a
// start point behind would also fail those after it. The 100H and 101H case shows that an odd
// address counts as the even one below it. A null message means that some box must appear,
// whatever its text.
TEST(MaintenanceSession, TheAddDialogRefusesBeforeItChangesAnything) {
  struct Case {
    const char* name;
    const char* start;
    const char* end;
    const char* message;
  } cases[] = {
      {"both empty", "", "", "This item not optional"},
      {"outside the code map", "9000H", "", "Cannot specify this region"},
      {"an end equal to a start", "100H", "101H", "Same address specified for start and end sync out points."},
      {"not an expression", "(", "", nullptr},
  };
  OnChipSession s(8);
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Index of the first box this case raises. The ASSERT_GT below must pass before it is used,
    // since with no new box it would point past the end of the list.
    const std::size_t before = s.boxTexts().size();
    CTypedAddDialog d(c.start, c.end);
    AddSyncOutPoints(d);
    EXPECT_TRUE(settings(s).syncStarts.empty());
    ASSERT_GT(s.boxTexts().size(), before);
    if (c.message) {
      EXPECT_EQ(s.boxTexts()[before], c.message);
    }
  }
}

TEST(MaintenanceSession, ValidateBreakpointsDeviceResetAndReleaseFuse) {
  OnChipSession s(8);
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
  CMainFrame& frame = *s.app->GetMainFrame();
  // The word is read from the emulator first, so that the copy taken next is the emulator's
  // present state and a sound base for the comparison.
  s.app->m_pExecCmd->ReadBreakConditions();
  const WORD before = s.app->m_pExecCmd->m_wBreakConditions;
  CCmdUI check;
  check.m_nID = kValidateBreakpoints;
  // Two turns show a toggle. If the word starts as 0000H, the first turn gives 0008H and the
  // second 0000H again; if it starts as 0008H, the values come the other way round. The other bits
  // must stay as they were both times.
  for (int turn = 1; turn <= 2; ++turn) {
    SCOPED_TRACE(turn);
    ASSERT_TRUE(frame.RunCommand(kValidateBreakpoints));
    EXPECT_EQ(s.run().breakConditions, before ^ (turn == 1 ? 8 : 0)) << "bit 3 alone changes";
    // Runs the frame's update handler for the menu item, whose tick has to follow bit 3 of the
    // word the emulator now holds.
    check.DoUpdate(&frame, TRUE);
    EXPECT_EQ(check.m_nCheck, (s.run().breakConditions & 8) ? 1 : 0);
  }
  s.f.ui.QueueAnswer(IDNO);
  frame.OnToolReleaseFuse();
  EXPECT_EQ(settings(s).fuseClears, 0) << "No sends nothing";
  s.f.ui.QueueAnswer(IDYES);
  frame.OnToolReleaseFuse();
  EXPECT_EQ(settings(s).fuseClears, 1);
  ASSERT_TRUE(frame.RunCommand(kDeviceReset));
  EXPECT_FALSE(s.app->m_bBusy);
}

// Kind 5 asks about the forced break while it starts, so that answer is queued before
// InitInstance. The message checked is the last box, since the start has raised one of its own.
TEST(MaintenanceSession, DeviceResetOnKind5SaysItIsDone) {
  OnChipSession s(5);
  s.f.ui.QueueAnswer(IDOK);
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
  s.app->GetMainFrame()->OnRunDeviceReset();
  EXPECT_EQ(s.boxTexts().back(), "Target Device Reset is done.");
}

TEST(MaintenanceSession, DiagnosticsRunTheFiveTestsIntoTheLogWindow) {
  OnChipSession s(8);
  // Replaces the session's application with one started with the mode word. This has to come
  // before InitInstance, which would otherwise run without it.
  s.makeApp({"/NTD", "SELFTEST"});
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
  // One state for each test, in running order: 0 is logged as Complete and 2 as Failed. The second
  // and fifth fail here, and the log shows that a failed test doesn't keep the later ones from
  // running.
  settings(s).selfTestStates = {0, 2, 0, 0, 2};
  ASSERT_TRUE(s.app->GetMainFrame()->RunCommand(kRunDiagnostics));
  EXPECT_EQ(logText(), "\nGA core test : Complete\nGA debug function test : Failed\nCode memory test : Complete"
                       "\nSystem ram test : Complete\nEEPROM test : Failed");
  // The number of the last test asked for, so the run reached the end.
  EXPECT_EQ(settings(s).selfTest, 5);
  EXPECT_EQ(s.app->GetMainFrame()->m_pSelfTestDialog, nullptr);
}

TEST(MaintenanceSession, DiagnosticsStopAsksAndAStateThatIsNoneGivesUp) {
  OnChipSession s(8);
  s.makeApp({"/NTD", "SELFTEST"});
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
  // State 7 for ever: each test gives up after a minute; Stop answered Cancel goes on,
  // then Stop answered OK ends the run.
  settings(s).selfTestState = 7;
  // Counts the presses that found a box, so there are at most two, one for each queued answer.
  int presses = 0;
  // The dialog exists just while the diagnostics run, so the pointer is tested at the moment of
  // the press. The function holds references to the session and the counter, and both must live
  // until RunCommand returns.
  std::function<void()> press = [&] {
    if (CSelfTestDialog* box = s.app->GetMainFrame()->m_pSelfTestDialog; box && presses < 2) {
      ++presses;
      box->OnControlClicked(CSelfTestDialog::IDC_STOP);
    }
  };
  // Answers are used in the order they are queued: Cancel goes to the press at pump 3, OK to the
  // one at pump 5000.
  s.f.ui.QueueAnswer(IDCANCEL);
  s.f.ui.QueueAnswer(IDOK);
  s.f.ui.CallAtPump(3, press);
  // Each look pumps twice: the first test gives up at its 2000th look.
  s.f.ui.CallAtPump(5000, press);
  // The first test gives up near pump 4000, which is 2000 looks at two pumps each. Pump 5000
  // therefore falls in a later test, after the first time-out has been logged and before the run
  // could finish.
  ASSERT_TRUE(s.app->GetMainFrame()->RunCommand(kRunDiagnostics));
  const std::string log = logText();
  // rfind with position 0 tests for a prefix. What follows in the log depends on where the stop
  // lands, so it is left open.
  EXPECT_EQ(log.rfind("\nGA core test : Communications error: timeout error.", 0), 0u) << log;
  EXPECT_EQ(s.boxTexts().back(), "Processing canceled");
  EXPECT_LT(settings(s).selfTest, 5) << "the run ended before the last test";
}

TEST(MaintenanceSession, TheSetUpFrameLoadsATcdFileAfterTheVersionsAreShown) {
  OnChipSession s(2);
  // The mode word starts the set-up frame, which takes the command for reading a TCD file.
  s.makeApp({"/NTD", "VOSK"});
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
  const std::string good = (s.folder.folder / "M610.tcd").string();
  // The header line carries the version 1.05 at its positions 13 to 16.
  std::ofstream(good) << "M610 TCD FILE0501\r\n:02001000AABB89\r\n:0100200001DE\r\n";
  s.folder.names.push_back("M610.tcd");
  // The path is queued before the command, because the file dialog opens and closes while
  // RunCommand is running.
  s.f.ui.QueueFileAnswer(good);
  ASSERT_TRUE(s.app->GetMainFrame()->RunCommand(kReadTcd));
  const auto& events = s.f.ui.Events();
  // Looks for the dialog anywhere among the events. It proves that the dialog came up, not at
  // which point.
  EXPECT_NE(std::find(events.begin(), events.end(), "dialog 158 Load TCD file"), events.end());
  EXPECT_EQ(s.boxTexts().back(), "Reading of the ICD/TCD file was successful.\nPlease restart Vexo and ICE.");
  // The file has a header line and two data records. Two writes mean that the header isn't sent as
  // data and that the records aren't joined into one.
  EXPECT_EQ(s.ice.model<FakeConnectionModel>().infoWrites.size(), 2u) << "record by record";
  // The fake goes on collecting writes over both loads, so the second is judged by the count
  // staying the same, not by an empty list.
  const std::size_t written = s.ice.model<FakeConnectionModel>().infoWrites.size();

  // A first line too short to hold the version: nothing goes to the emulator.
  const std::string shortLine = (s.folder.folder / "short.tcd").string();
  std::ofstream(shortLine) << ":0000\r\n";
  s.folder.names.push_back("short.tcd");
  s.f.ui.QueueFileAnswer(shortLine);
  ASSERT_TRUE(s.app->GetMainFrame()->RunCommand(kReadTcd));
  EXPECT_EQ(s.boxTexts().back(), "Error reading file");
  EXPECT_EQ(s.ice.model<FakeConnectionModel>().infoWrites.size(), written) << "nothing sent";
}

// The digits at positions 13 and 14 come after the point and those at 15 and 16 before it. "0501"
// gives 1.05, dropping the leading zero of the first part but keeping that of the second, and
// "0512" gives 12.05. Text after position 16 is ignored. A line that ends at position 14 fails and
// leaves the version empty.
TEST(MaintenanceSession, TheVersionOfATcdFile) {
  struct Case {
    const char* line;
    BOOL read;
    const char* version;
  } cases[] = {
      {"0123456789ABC05012345", TRUE, "1.05"},
      {"0123456789ABC0512", TRUE, "12.05"},
      {"0123456789ABC05", FALSE, ""},
  };
  OnChipSession s(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string path = (s.folder.folder / "v.tcd").string();
    std::ofstream(path) << c.line << "\r\nmore\r\n";
    // A new string for each case, so the empty version expected on failure can't be hidden by the
    // result of the case before.
    CString version;
    EXPECT_EQ(ReadTcdVersion(path, &version), c.read);
    EXPECT_EQ(version.str(), c.version);
    std::filesystem::remove(path);
  }
}

TEST(MaintenanceSession, AFirmwareUpdateWhoseModeSwitchFailsEndsVexo) {
  OnChipSession s(7);
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
  const std::string image = (s.folder.folder / "firm.vmf").string();
  std::ofstream(image) << std::string(32, 'x');
  s.folder.names.push_back("firm.vmf");
  // Cuts the last four characters, ".vmf", so the answer is a name without its extension while the
  // file on disk has one.
  s.f.ui.QueueFileAnswer(image.substr(0, image.size() - 4));
  // Set before the command runs, so that the switch into update mode is what goes wrong.
  s.ice.fail(kFakeFirmUpdateMode, FakeFault::statusWord(0x630D));
  s.app->GetMainFrame()->OnHelpUpdateFirmware();
  EXPECT_FALSE(s.app->GetMainFrame()->IsWindow()) << "the debugger ends";
  // The kind has changed from 7 to 6 although the mode switch failed.
  EXPECT_EQ(s.app->m_nIceType, 6);
  EXPECT_FALSE(s.app->m_bConfirmExit);
  EXPECT_NE(s.boxTexts().back().find("restart"), std::string::npos) << s.boxTexts().back();
}

namespace {

// The trace start trigger with the fields set as the user sets them, then OK.
bool triggerOk(const std::function<void(CTraceModeSettingDialog&)>& set, UINT* refused = nullptr) {
  // The order matters. Create fills the fields from the stored records, then the caller changes
  // members, UpdateData(FALSE) copies these into the controls, and the enable rules are applied to
  // the new values. OK reads the controls, so without the copy it would see the old texts.
  CTraceModeSettingDialog d;
  if (!d.Create(CTraceModeSettingDialog::IDD)) return false;
  set(d);
  d.UpdateData(FALSE);
  d.ApplyEnableRules();
  d.OnControlClicked(IDOK);
  // Read while the dialog still exists. If Create failed, the function has already returned and
  // the caller's variable keeps its value.
  if (refused) *refused = d.RefusedControl();
  const bool closed = d.RefusedControl() == 0;
  d.DestroyWindow();
  return closed;
}

}  // namespace

TEST(MaintenanceSession, TheTraceStartTriggerReachesKind8AndReadsBack) {
  OnChipSession s(8);
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
  // These lists are reached through static functions and belong to no dialog or session, so
  // records from earlier could still be in them. With all three empty, the first dialog shows its
  // defaults.
  CExecutionCommand::GetTraceModeConditionList()->RemoveAll();
  CExecutionCommand::GetTraceModeAddressList()->RemoveAll();
  CExecutionCommand::GetTraceModeStatusList()->RemoveAll();
  {
    CTraceModeSettingDialog first;
    ASSERT_TRUE(first.Create(CTraceModeSettingDialog::IDD));
    // Free run is the default and greys the match fields. Stop on overflow is open in both modes
    // and stays enabled.
    EXPECT_EQ(first.m_bFreeRun, 1);
    for (UINT id : {CTraceModeSettingDialog::IDC_PC_MATCH, CTraceModeSettingDialog::IDC_RAM_MATCH,
                    CTraceModeSettingDialog::IDC_PC_ADDRESS, CTraceModeSettingDialog::IDC_RAM_PASS})
      EXPECT_FALSE(first.GetDlgItem(static_cast<int>(id))->IsWindowEnabled()) << id;
    EXPECT_TRUE(first.GetDlgItem(CTraceModeSettingDialog::IDC_STOP_ON_OVERFLOW)->IsWindowEnabled());
    first.DestroyWindow();
  }
  const int sends = s.countOf(kFakeTrmodeSet);
  // OK with nothing changed still stores a condition record and sends it once.
  ASSERT_TRUE(triggerOk([](CTraceModeSettingDialog&) {}));
  EXPECT_EQ(s.countOf(kFakeTrmodeSet), sends + 1);
  const CTraceModeStatusNode free = CExecutionCommand::GetTraceModeConditionList()->GetTail();
  EXPECT_EQ((std::vector<DWORD>{free.m_bFreeRun, free.m_bPcMatch, free.m_bRamMatch, free.m_dwMatchCount,
                                free.m_dwCountValue, free.m_bPassCount, free.m_bPassCountAvailable, free.m_bStopOnOverflow}),
            (std::vector<DWORD>{1, 0, 0, 1, 1, 0, 0, 0}));
  EXPECT_TRUE(CExecutionCommand::GetTraceModeAddressList()->IsEmpty());

  // A PC match with a pass count, and a RAM match with data and mask, stopping at overflow.
  ASSERT_TRUE(triggerOk([](CTraceModeSettingDialog& d) {
    // Both addresses are odd on purpose: 101H is stored as 100H, and 0E011H as 0E010H because
    // width 1 is a word compare. The data 1234H needs that width. Both masks are left empty, which
    // stores 0FFFFH for the data and 0FFFFFFH for the address.
    d.m_bFreeRun = 0;
    d.m_bPcMatch = 1;
    d.m_strPcAddress = "101H";
    d.m_strPcPassCount = "3";
    d.m_Ram.on = 1;
    d.m_Ram.address = "0E011H";
    d.m_Ram.specifyData = 1;
    d.m_Ram.width = 1;
    d.m_Ram.data = "1234H";
    d.m_Ram.access = 1;
    d.m_bStopOnOverflow = 1;
  })) << testing::PrintToString(s.boxTexts());
  EXPECT_EQ(s.countOf(kFakeTrmodeSet), sends + 2);
  const CTmpBrkPointNode pc = CExecutionCommand::GetTraceModeAddressList()->GetTail();
  EXPECT_EQ(pc.m_Address.GetLinear(), 0x100u) << "made even";
  EXPECT_EQ(pc.m_dwPassCount, 3u);
  const CRamDataMatchBrkNode ram = CExecutionCommand::GetTraceModeStatusList()->GetTail();
  EXPECT_EQ(ram.m_Address.GetLinear(), 0xE010u) << "a word compare is even";
  EXPECT_EQ(ram.m_dwData, 0x1234u);
  EXPECT_EQ(ram.m_dwDataMask, 0xFFFFu) << "an empty data mask is the width's";
  EXPECT_EQ(ram.m_dwAddressMask, 0xFFFFFFu);
  const CTraceModeStatusNode both = CExecutionCommand::GetTraceModeConditionList()->GetTail();
  EXPECT_EQ(both.m_bPassCountAvailable, 0u) << "no pass count for a word compare";
  EXPECT_EQ(both.m_bStopOnOverflow, 1u);
  // A new dialog has nothing but the stored records to fill its fields from, so this checks the
  // way back from numbers to text, such as 1234 hex to "1234H".
  CTraceModeSettingDialog back;
  ASSERT_TRUE(back.Create(CTraceModeSettingDialog::IDD));
  EXPECT_EQ(back.m_bPcMatch, 1);
  EXPECT_EQ(back.m_strPcPassCount.str(), "3");
  EXPECT_EQ(back.m_Ram.data.str(), "1234H");
  EXPECT_EQ(back.m_Ram.access, 1);
  back.DestroyWindow();
}

TEST(MaintenanceSession, TheTraceStartTriggerRefusesAFieldAndKeepsEveryRecord) {
  struct Case {
    const char* name;
    std::function<void(CTraceModeSettingDialog&)> set;
    UINT refused;
    const char* message;
  } cases[] = {
      {"an empty PC address", [](CTraceModeSettingDialog& d) { d.m_bFreeRun = 0; d.m_bPcMatch = 1; },
       CTraceModeSettingDialog::IDC_PC_ADDRESS, "This item not optional"},
      {"a pass count of 0",
       [](CTraceModeSettingDialog& d) { d.m_bFreeRun = 0; d.m_bPcMatch = 1; d.m_strPcAddress = "100H"; d.m_strPcPassCount = "0"; },
       CTraceModeSettingDialog::IDC_PC_PASS_COUNT, "Specified value out of valid range"},
      {"byte data above 0FFH",
       [](CTraceModeSettingDialog& d) {
         // The width is left at its default, a byte, so 100H is one more than fits. In the next
         // case 1000000H is likewise one above the largest mask.
         d.m_bFreeRun = 0; d.m_Ram.on = 1; d.m_Ram.address = "0E010H"; d.m_Ram.specifyData = 1; d.m_Ram.data = "100H";
       },
       CTraceModeSettingDialog::IDC_RAM_DATA, "Specified value out of valid range"},
      {"a mask above 0FFFFFFH",
       [](CTraceModeSettingDialog& d) { d.m_bFreeRun = 0; d.m_Ram.on = 1; d.m_Ram.address = "0E010H"; d.m_Ram.addressMask = "1000000H"; },
       CTraceModeSettingDialog::IDC_RAM_MASK, "Specified value out of valid range"},
  };
  OnChipSession s(8);
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
  // Emptied once for all the cases. A refused OK that stored a condition would be seen in its own
  // case and again in the following ones.
  CExecutionCommand::GetTraceModeConditionList()->RemoveAll();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int sends = s.countOf(kFakeTrmodeSet);
    UINT refused = 0;
    // The PC part passes in the RAM cases: still nothing of it is kept.
    EXPECT_FALSE(triggerOk(c.set, &refused));
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(s.boxTexts().back(), c.message);
    EXPECT_EQ(s.countOf(kFakeTrmodeSet), sends);
    EXPECT_TRUE(CExecutionCommand::GetTraceModeConditionList()->IsEmpty());
  }
}

// A count typed earlier is still checked when its box is grey and free run is chosen: 5 is stored
// as 5, an empty text as 1, while 0 and 65537 keep the dialog open. The stored value of a refused
// case isn't looked at.
TEST(MaintenanceSession, TheRamPassCountIsCheckedAndKeptWhileItsBoxIsGrey) {
  struct Case {
    const char* typed;
    UINT refused;  // 0: OK closes the dialog
    DWORD stored;
  } cases[] = {{"5", 0, 5}, {"", 0, 1}, {"0", CTraceModeSettingDialog::IDC_RAM_PASS_COUNT, 0},
               {"65537", CTraceModeSettingDialog::IDC_RAM_PASS_COUNT, 0}};
  OnChipSession s(8);
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CExecutionCommand::GetTraceModeConditionList()->RemoveAll();
    CTraceModeSettingDialog d;
    ASSERT_TRUE(d.Create(CTraceModeSettingDialog::IDD));
    // Goes through the button's own click, so the enable rules run as they do for a user.
    auto click = [&d](UINT id) { dynamic_cast<CButton*>(d.GetDlgItem(static_cast<int>(id)))->OnUserClicked(); };
    // The count typed with its box open, then the box greyed again and free run chosen.
    click(CTraceModeSettingDialog::IDC_FREE_RUN);
    // Each click opens the next control: with free run off, RAM match can be chosen, then its pass
    // count, and then the count box. The clicks after the typing undo this in reverse order, which
    // leaves the text in a grey box.
    click(CTraceModeSettingDialog::IDC_RAM_MATCH);
    click(CTraceModeSettingDialog::IDC_RAM_PASS);
    auto* count = dynamic_cast<CComboBox*>(d.GetDlgItem(CTraceModeSettingDialog::IDC_RAM_PASS_COUNT));
    ASSERT_TRUE(count->IsWindowEnabled());
    count->OnUserText(c.typed);
    click(CTraceModeSettingDialog::IDC_RAM_PASS);
    click(CTraceModeSettingDialog::IDC_RAM_MATCH);
    click(CTraceModeSettingDialog::IDC_FREE_RUN);
    EXPECT_FALSE(count->IsWindowEnabled());
    const std::size_t boxes = s.boxTexts().size();
    d.OnControlClicked(IDOK);
    EXPECT_EQ(d.RefusedControl(), c.refused);
    if (c.refused) {
      ASSERT_EQ(s.boxTexts().size(), boxes + 1);
      EXPECT_EQ(s.boxTexts().back(), "Specified value out of valid range");
      EXPECT_TRUE(CExecutionCommand::GetTraceModeConditionList()->IsEmpty());
    } else {
      EXPECT_EQ(s.boxTexts().size(), boxes);
      ASSERT_FALSE(CExecutionCommand::GetTraceModeConditionList()->IsEmpty());
      const CTraceModeStatusNode status = CExecutionCommand::GetTraceModeConditionList()->GetTail();
      EXPECT_EQ(status.m_bFreeRun, 1u);
      // The pass count is switched off in the record, yet the number is kept beside it.
      EXPECT_EQ(status.m_bPassCount, 0u);
      EXPECT_EQ(status.m_dwMatchCount, c.stored);
    }
    d.DestroyWindow();
  }
}

// Kind 2 takes the same dialog and keeps the record in the list, but the number of sends must not
// change.
TEST(MaintenanceSession, TheTraceStartTriggerOfKind2IsKeptAndNotSent) {
  OnChipSession s(2);
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
  const int sends = s.countOf(kFakeTrmodeSet);
  ASSERT_TRUE(triggerOk([](CTraceModeSettingDialog& d) { d.m_bStopOnOverflow = 1; }));
  EXPECT_EQ(s.countOf(kFakeTrmodeSet), sends);
  EXPECT_EQ(CExecutionCommand::GetTraceModeConditionList()->GetTail().m_bStopOnOverflow, 1u);
}

namespace {

// The in-circuit emulator with both EEPROM settings and two EEPROM areas of segment 1.
struct EepromSession {
  OnChipSession s{2};
  bool started = false;
  // The result of the start is kept in a member because a gtest ASSERT can't be used in a
  // constructor; each test asserts it first. The features, map and limit are set after
  // InitInstance, so the start can't overwrite them.
  EepromSession() {
    started = s.app->InitInstance();
    s.app->m_bHasEepromSettings1 = s.app->m_bHasEepromSettings2 = s.app->m_bCanAdjustEepromTime = 1;
    g_pEepromMap->RemoveAll();
    // The two areas touch at 10800H. A range across that border is EEPROM throughout and still
    // lies in two areas, which is what the last case of the next test needs.
    g_pEepromMap->AddRange({CGeneralAddress(0x10000), CGeneralAddress(0x107FF)});
    g_pEepromMap->AddRange({CGeneralAddress(0x10800), CGeneralAddress(0x10FFF)});
    // Puts 20000H beyond the valid addresses while 11000H stays valid but outside the EEPROM, so
    // the two refusals can be told apart.
    DclLimits.generalEnd = 0x1FFFF;
  }
  // The map is global, so it is emptied again for the tests that run afterwards.
  ~EepromSession() { g_pEepromMap->RemoveAll(); }
  FakeSettingsModel& settings() { return s.ice.model<FakeSettingsModel>(); }
};

}  // namespace

// An area grows to whole blocks of 80H bytes. 10010H to 10020H becomes 10000H to 1007FH, and
// 10090H with no end becomes its own block, 10080H to 100FFH. 107F0H to 10800H is refused because
// its ends lie in different areas.
TEST(MaintenanceSession, TheAddedEepromAreaIsWholeBlocksOfOneArea) {
  struct Case {
    const char* start;
    const char* end;
    DWORD first, last;
    const char* message;
  } cases[] = {
      {"10010H", "10020H", 0x10000, 0x1007F, nullptr},
      {"10090H", "", 0x10080, 0x100FF, nullptr},
      {"", "", 0, 0, "This item not optional"},
      {"20000H", "", 0, 0, "Specified address out of valid range"},
      {"10100H", "10000H", 0, 0, "Invalid address range specified\r\nStarting address greater than end"},
      {"11000H", "", 0, 0, "Cannot specify this region"},
      {"107F0H", "10800H", 0, 0, "Cannot specify this region"},
  };
  EepromSession e;
  ASSERT_TRUE(e.started) << testing::PrintToString(e.s.boxTexts());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    const std::size_t before = e.s.boxTexts().size();
    CEepromExeAdrsAddDialog d;
    ASSERT_TRUE(d.Create(CEepromExeAdrsAddDialog::IDD));
    EXPECT_EQ(d.Accept(c.start, c.end), c.message == nullptr);
    if (c.message) {
      ASSERT_EQ(e.s.boxTexts().size(), before + 1);
      EXPECT_EQ(e.s.boxTexts().back(), c.message);
    } else {
      EXPECT_EQ(d.m_Start.GetLinear(), c.first);
      EXPECT_EQ(d.m_End.GetLinear(), c.last);
    }
    d.DestroyWindow();
  }
}

TEST(MaintenanceSession, EepromSettingsReadTheEmulatorAndSendBothOnOk) {
  EepromSession e;
  ASSERT_TRUE(e.started) << testing::PrintToString(e.s.boxTexts());
  FakeTargetListModel& lists = e.s.ice.model<FakeTargetListModel>();
  lists.eeprom = {{0x10000, 0x1007F, 1}, {0x10200, 0x102FF, 1}};
  // The dialog's flag is the reverse of the value on the wire, so 0 here must show as a set
  // prohibit box.
  e.settings().apRomAccess = 0;  // on the wire 0 is "prohibited"
  CEepromSettingDialog d;
  ASSERT_TRUE(d.Create(CEepromSettingDialog::IDD));
  EXPECT_EQ(rowsOf(d.m_lcAreas), (std::vector<std::string>{"01:0000H - 01:007FH", "01:0200H - 01:02FFH"}));
  EXPECT_EQ(d.m_bProhibit, 1);
  EXPECT_FALSE(d.GetDlgItem(CEepromSettingDialog::IDC_RELEASE)->IsWindowEnabled());
  // Release with nothing selected deletes nothing; an area over both joins them.
  d.OnRelease();
  EXPECT_EQ(d.m_Areas.size(), 2u);
  // The new area overlaps the first and ends inside the second, 10200H to 102FFH. The joined one
  // therefore keeps the second's end, 102FFH, and not the 1027FH that was added.
  d.AddArea({0x10000, 0x1027F});
  EXPECT_EQ(rowsOf(d.m_lcAreas), std::vector<std::string>{"01:0000H - 01:02FFH"});
  // The click clears the prohibit box. OK then sends both the joined area and the access value,
  // which becomes 1.
  static_cast<CButton*>(d.GetDlgItem(CEepromSettingDialog::IDC_PROHIBIT))->OnUserClicked();
  d.OnControlClicked(IDOK);
  EXPECT_EQ(lists.eeprom, (std::vector<FakeMapRange>{{0x10000, 0x102FF, 1}}));
  EXPECT_EQ(e.settings().apRomAccess, 1) << "access allowed now";
}

TEST(MaintenanceSession, TheEepromWriteTimeIsTenthsOnTheSlider) {
  EepromSession e;
  ASSERT_TRUE(e.started) << testing::PrintToString(e.s.boxTexts());
  // The high byte is the whole part and the low byte the tenths. 0305H is 3.5, which is 3 * 10 + 5
  // = 35 on the slider; position 42 goes back as 0402H.
  e.settings().eepromSpeed = 0x0305;
  CEepromWriteTimeDialog d;
  ASSERT_TRUE(d.Create(CEepromWriteTimeDialog::IDD));
  EXPECT_EQ(d.m_Slider.GetPos(), 35);
  EXPECT_EQ(d.GetDlgItemText(CEepromWriteTimeDialog::IDC_VALUE).str(), "3.5");
  // Cleared after the dialog has read it, so the old value can return only if OK really sends it.
  e.settings().eepromSpeed = 0;
  d.OnControlClicked(IDOK);
  EXPECT_EQ(e.settings().eepromSpeed, 0x0305) << "sent as it was read";
  CEepromWriteTimeDialog moved;
  ASSERT_TRUE(moved.Create(CEepromWriteTimeDialog::IDD));
  moved.m_Slider.OnUserMove(42, TB_THUMBPOSITION);
  EXPECT_EQ(moved.GetDlgItemText(CEepromWriteTimeDialog::IDC_VALUE).str(), "4.2");
  moved.OnControlClicked(IDOK);
  EXPECT_EQ(e.settings().eepromSpeed, 0x0402);
  // A write time that cannot be read starts at the lowest position.
  e.s.ice.fail(kFakeEepromSpeedGet, FakeFault::statusWord(0x6201));
  // The dialog still opens when the read fails. Position 20 stands for 2.0, and the dialog is
  // closed without OK, so nothing is sent from it.
  CEepromWriteTimeDialog unread;
  ASSERT_TRUE(unread.Create(CEepromWriteTimeDialog::IDD));
  EXPECT_EQ(unread.m_Slider.GetPos(), 20);
  unread.DestroyWindow();
}
