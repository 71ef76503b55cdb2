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
#include "breaktrace/SyncOutDialogs.h"
#include "log/LogView.h"
#include "platform/ui/ScriptedUiService.h"
#include "status/SelfTestDialog.h"
#include "target/ExecutionCommand.h"
#include "target/TargetConnection.h"
#include "target/TargetSettingCommand.h"

namespace {

constexpr UINT kValidateBreakpoints = 33013, kDeviceReset = 33111, kClearSyncOut = 32814, kResetSyncOut = 32976,
               kRunDiagnostics = 32783, kReadTcd = 32779;

// The add dialog with the two texts typed before OK.
class CTypedAddDialog : public CSyncOutPointAddDialog {
 public:
  CTypedAddDialog(const char* start, const char* end) : m_start(start), m_end(end) {}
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

std::vector<std::string> rowsOf(const CListCtrl& list) {
  std::vector<std::string> rows;
  for (const auto& row : list.Rows()) rows.push_back(row.texts.empty() ? "" : row.texts[0].str());
  return rows;
}

FakeSettingsModel& settings(OnChipSession& s) { return s.ice.model<FakeSettingsModel>(); }

std::string logText() {
  CLogView* view = FirstLogView();
  return view ? view->GetText() : std::string();
}

}  // namespace

TEST(MaintenanceSession, SyncOutPointsAreAddedListedDeletedAndClearedOnTheEmulator) {
  OnChipSession s(8);
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
  settings(s).syncCapacity = 2;
  CTypedAddDialog both("200H, 100H", "300H");
  AddSyncOutPoints(both);
  EXPECT_EQ(settings(s).syncStarts, (std::vector<uint32_t>{0x100, 0x200})) << "sent in address order";
  EXPECT_EQ(settings(s).syncEnds, std::vector<uint32_t>{0x300});
  // A third start point is more than the emulator takes; a start point as end point is
  // refused; what went before stays and is sent.
  CTypedAddDialog more("400H", "100H");
  AddSyncOutPoints(more);
  EXPECT_EQ(settings(s).syncStarts, (std::vector<uint32_t>{0x100, 0x200}));
  EXPECT_EQ(settings(s).syncEnds, std::vector<uint32_t>{0x300});
  EXPECT_EQ(s.boxTexts(), (std::vector<std::string>{"Address already specified as starting address.",
                                                     "Too many sync out point."}))
      << testing::PrintToString(s.boxTexts());

  CSyncOutPointList1Dialog list;
  ASSERT_TRUE(list.Create(CSyncOutPointList1Dialog::IDD));
  EXPECT_EQ(rowsOf(list.m_lcStart), (std::vector<std::string>{"00:0100H", "00:0200H"}));
  EXPECT_EQ(rowsOf(list.m_lcEnd), std::vector<std::string>{"00:0300H"});
  EXPECT_FALSE(list.GetDlgItem(CSyncOutPointList1Dialog::IDC_DELETE)->IsWindowEnabled());
  list.m_lcStart.OnUserSelect(0, TRUE);
  EXPECT_TRUE(list.GetDlgItem(CSyncOutPointList1Dialog::IDC_DELETE)->IsWindowEnabled());
  const int sends = s.countOf(kFakeSyncSet);
  list.OnControlClicked(CSyncOutPointList1Dialog::IDC_DELETE);
  EXPECT_EQ(s.countOf(kFakeSyncSet), sends + 1) << "a delete is sent at once";
  EXPECT_EQ(settings(s).syncStarts, std::vector<uint32_t>{0x200});
  s.f.ui.QueueAnswer(IDOK);
  list.OnControlClicked(CSyncOutPointList1Dialog::IDC_CLEAR);
  EXPECT_TRUE(settings(s).syncStarts.empty());
  EXPECT_TRUE(settings(s).syncEnds.empty());
  EXPECT_TRUE(list.m_lcStart.Rows().empty());
  list.DestroyWindow();

  // Run > Clear all sync out points asks first.
  CTypedAddDialog again("100H", "");
  AddSyncOutPoints(again);
  s.f.ui.QueueAnswer(IDNO);
  ASSERT_TRUE(s.app->GetMainFrame()->RunCommand(kClearSyncOut));
  EXPECT_EQ(settings(s).syncStarts, std::vector<uint32_t>{0x100});
  s.f.ui.QueueAnswer(IDYES);
  ASSERT_TRUE(s.app->GetMainFrame()->RunCommand(kClearSyncOut));
  EXPECT_TRUE(settings(s).syncStarts.empty());
  ASSERT_TRUE(s.app->GetMainFrame()->RunCommand(kResetSyncOut));
}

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
    const std::size_t before = s.boxTexts().size();
    CTypedAddDialog d(c.start, c.end);
    AddSyncOutPoints(d);
    EXPECT_TRUE(settings(s).syncStarts.empty());
    ASSERT_GT(s.boxTexts().size(), before);
    if (c.message) EXPECT_EQ(s.boxTexts()[before], c.message);
  }
}

TEST(MaintenanceSession, ValidateBreakpointsDeviceResetAndReleaseFuse) {
  OnChipSession s(8);
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
  CMainFrame& frame = *s.app->GetMainFrame();
  s.app->m_pExecCmd->ReadBreakConditions();
  const WORD before = s.app->m_pExecCmd->m_wBreakConditions;
  CCmdUI check;
  check.m_nID = kValidateBreakpoints;
  for (int turn = 1; turn <= 2; ++turn) {
    SCOPED_TRACE(turn);
    ASSERT_TRUE(frame.RunCommand(kValidateBreakpoints));
    EXPECT_EQ(s.run().breakConditions, before ^ (turn == 1 ? 8 : 0)) << "bit 3 alone changes";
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

TEST(MaintenanceSession, DeviceResetOnKind5SaysItIsDone) {
  OnChipSession s(5);
  s.f.ui.QueueAnswer(IDOK);
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
  s.app->GetMainFrame()->OnRunDeviceReset();
  EXPECT_EQ(s.boxTexts().back(), "Target Device Reset is done.");
}

TEST(MaintenanceSession, DiagnosticsRunTheFiveTestsIntoTheLogWindow) {
  OnChipSession s(8);
  s.makeApp({"/NTD", "SELFTEST"});
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
  settings(s).selfTestStates = {0, 2, 0, 0, 2};
  ASSERT_TRUE(s.app->GetMainFrame()->RunCommand(kRunDiagnostics));
  EXPECT_EQ(logText(), "\nGA core test : Complete\nGA debug function test : Failed\nCode memory test : Complete"
                       "\nSystem ram test : Complete\nEEPROM test : Failed");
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
  int presses = 0;
  std::function<void()> press = [&] {
    if (CSelfTestDialog* box = s.app->GetMainFrame()->m_pSelfTestDialog; box && presses < 2) {
      ++presses;
      box->OnControlClicked(CSelfTestDialog::IDC_STOP);
    }
  };
  s.f.ui.QueueAnswer(IDCANCEL);
  s.f.ui.QueueAnswer(IDOK);
  s.f.ui.CallAtPump(3, press);
  // Each look pumps twice: the first test gives up at its 2000th look.
  s.f.ui.CallAtPump(5000, press);
  ASSERT_TRUE(s.app->GetMainFrame()->RunCommand(kRunDiagnostics));
  const std::string log = logText();
  EXPECT_EQ(log.rfind("\nGA core test : Communications error: timeout error.", 0), 0u) << log;
  EXPECT_EQ(s.boxTexts().back(), "Processing canceled");
  EXPECT_LT(settings(s).selfTest, 5) << "the run ended before the last test";
}

TEST(MaintenanceSession, TheSetUpFrameLoadsATcdFileAfterTheVersionsAreShown) {
  OnChipSession s(2);
  s.makeApp({"/NTD", "VOSK"});
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
  const std::string good = (s.folder.folder / "M610.tcd").string();
  // The header line carries the version 1.05 at its positions 13 to 16.
  std::ofstream(good) << "M610 TCD FILE0501\r\n:02001000AABB89\r\n:0100200001DE\r\n";
  s.folder.names.push_back("M610.tcd");
  s.f.ui.QueueFileAnswer(good);
  ASSERT_TRUE(s.app->GetMainFrame()->RunCommand(kReadTcd));
  const auto& events = s.f.ui.Events();
  EXPECT_NE(std::find(events.begin(), events.end(), "dialog 158 Load TCD file"), events.end());
  EXPECT_EQ(s.boxTexts().back(), "Reading of the ICD/TCD file was successful.\nPlease restart Vexo and ICE.");
  EXPECT_EQ(s.ice.model<FakeConnectionModel>().infoWrites.size(), 2u) << "record by record";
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
  s.f.ui.QueueFileAnswer(image.substr(0, image.size() - 4));
  s.ice.fail(kFakeFirmUpdateMode, FakeFault::statusWord(0x630D));
  s.app->GetMainFrame()->OnHelpUpdateFirmware();
  EXPECT_FALSE(s.app->GetMainFrame()->IsWindow()) << "the debugger ends";
  EXPECT_EQ(s.app->m_nIceType, 6);
  EXPECT_FALSE(s.app->m_bConfirmExit);
  EXPECT_NE(s.boxTexts().back().find("restart"), std::string::npos) << s.boxTexts().back();
}
