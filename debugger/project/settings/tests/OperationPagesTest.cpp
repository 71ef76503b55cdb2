// The Operation settings sheet's Clock, Reset and Action pages on the scripted emulator:
// which pages a target gets, what they show, and what reaches the emulator at Apply (its
// command trail).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeIceSettings.h"
#include "SettingsFixture.h"
#include "settings/PropertyClockDialog.h"
#include "settings/PropertyResetDialog.h"
#include "settings/PropertyRunPrgDialog.h"
#include "settings/SettingsSheets.h"
#include "target/TargetSettingCommand.h"

namespace {

// The emulator of the kind with its settings, and the application's setting command.
struct OperationBench : EmulatorPages {
  // The bench owns the command object while the application holds a bare pointer to it, so the
  // constructor sets that pointer and the destructor takes it back.
  std::unique_ptr<CTargetSettingCommand> settings = std::make_unique<CTargetSettingCommand>();
  // The three values are what the scripted emulator will report, and they are placed in the model
  // before a page is built, because the pages take their state from those answers. An oscillator
  // of 0 with an xtClock of 2 therefore gives a Clock page with one usable clock.
  explicit OperationBench(int kind, uint8_t oscillator = 0, uint8_t xtClock = 0, uint8_t userReset = 0)
      : EmulatorPages(kind) {
    // Kind 4 is the simulator of the table below and gets no emulator attached.
    if (kind != 4) useEmulator(kind);
    FakeSettingsModel& m = ice.model<FakeSettingsModel>();
    m.oscillator = oscillator;
    m.xtClock = xtClock;
    m.userReset = userReset;
    app().m_pSettingCmd = settings.get();
  }
  // The destructor body runs before the members are destroyed, so the application never points at
  // a freed command object.
  ~OperationBench() { app().m_pSettingCmd = nullptr; }
  std::vector<std::string> captions(const SettingsSheet& built) {
    std::vector<std::string> texts;
    for (const auto& page : built.pages) texts.push_back(page->GetCaption().str());
    return texts;
  }
};

}  // namespace

// The Clock page appears on the in-circuit kind when at least one clock reads something other than
// 2: 0 and 2 give the page, 2 and 2 do not. Reset follows from trace or user reset, and the action
// page from kinds 7 and 8. The read counts also show that kinds 4, 5, 7 and 8 are not asked for
// their clocks at all.
TEST(OperationSheet, PagesByTargetKindAndWhatTheEmulatorReports) {
  struct Case {
    const char* name;
    int kind;
    uint8_t oscillator, xtClock;
    BOOL trace, userReset;
    std::vector<std::string> pages;
    int clockReads;  // the sheet's two, and the Clock page's own two
  } cases[] = {
      {"simulator: both clocks read 2", 4, 0, 0, 0, 0, {"Mapping", "Simulation"}, 0},
      {"in-circuit with OSC 0, XT 2", 2, 0, 2, 0, 0, {"Mapping", "Clock"}, 4},
      {"in-circuit with both clocks 2", 2, 2, 2, 0, 0, {"Mapping"}, 2},
      {"in-circuit with trace", 2, 2, 1, 1, 0, {"Mapping", "Clock", "Reset"}, 4},
      {"on-chip with user reset", 5, 0, 0, 0, 1, {"Reset"}, 0},
      {"newer emulator 7", 7, 0, 0, 0, 0, {"Action of executed programs"}, 0},
      {"newer emulator 8 with trace", 8, 0, 0, 1, 0, {"Reset", "Action of executed programs"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OperationBench b(c.kind, c.oscillator, c.xtClock);
    // The feature switches have to stand before BuildOperationSheet, which picks the pages from
    // them.
    b.app().m_bHasTrace = c.trace;
    b.app().m_bHasUserReset = c.userReset;
    b.app().m_bClearTimerOnRun = 0;
    SettingsSheet built = BuildOperationSheet();
    EXPECT_EQ(b.captions(built), c.pages);
    for (const auto& page : built.pages)
      if (auto* action = dynamic_cast<CPropertyRunPrgDialog*>(page.get())) EXPECT_EQ(action->m_bClearTimerOnRun, 0);
    // The counters are not cleared after the bench is set up, so a clock read added to the setup
    // would break these numbers. With OSC 0 and XT 2 the sheet and the page read twice each, which
    // makes 4.
    EXPECT_EQ(b.ice.count(kFakeOscGet) + b.ice.count(kFakeXtGet), c.clockReads);
  }
}

// A clock that reads 2 has its controls disabled and neither of its boxes checked; here that is
// XT. For the offered clock, 0 checks box 1053, and a click on 1059 stores 1.
TEST(ClockPage, ShowsWhatTheEmulatorOffersAndSendsOnlyWhatChanged) {
  OperationBench b(2, 0, 2);
  CPropertyClockDialog page;
  b.show(page);
  EXPECT_TRUE(Checked(page, 1053));  // OSC from the emulator
  EXPECT_FALSE(Checked(page, 1059));
  for (int id : {1053, 1059, 1532}) EXPECT_TRUE(Enabled(page, id)) << id;
  for (int id : {1064, 1069, 1533}) EXPECT_FALSE(Enabled(page, id)) << id;
  EXPECT_FALSE(Checked(page, 1064));  // nothing chosen for a clock that is not available
  EXPECT_FALSE(Checked(page, 1069));
  // Showing the page reads the clocks; clearing here leaves only what OK sends in the trail.
  b.ice.clearCounts();

  ASSERT_TRUE(b.sheet.PressButton(PSBTN_OK));
  EXPECT_EQ(b.ice.trail(), std::vector<std::string>{}) << "nothing changed, nothing sent";
  b.sheet.DestroyWindow();

  // A fresh sheet and page repeat the run from the emulator's unchanged state, this time with one
  // change.
  CPropertySheet again("Settings");
  CPropertyClockDialog second;
  again.AddPage(&second);
  ASSERT_TRUE(again.Create());
  b.ice.clearCounts();
  Click(second, 1059);
  EXPECT_TRUE(second.IsModified());
  ASSERT_TRUE(again.PressButton(PSBTN_APPLYNOW));
  // OK follows Apply without a new change, so the single osc_set in the trail proves that an
  // applied value is not sent twice.
  ASSERT_TRUE(again.PressButton(PSBTN_OK));
  EXPECT_EQ(b.ice.trail(), std::vector<std::string>{"osc_set"});
  EXPECT_EQ(b.ice.model<FakeSettingsModel>().oscillator, 1);
  EXPECT_EQ(b.ice.model<FakeSettingsModel>().xtClock, 2) << "the clock it does not offer stays";
  again.DestroyWindow();
}

// Each box needs its own switch: 1113 the trace, 1104 m_bHasExecutedMemory, and 1132 with 1594 the
// user reset. The user reset also needs a setting other than 2, so in the second case the box
// stays disabled although the switch is on.
TEST(ResetPage, FeaturesOfTheTargetDecideWhatIsShownAndStored) {
  struct Case {
    const char* name;
    BOOL trace, ieBit, userReset;
    uint8_t userResetSetting;
    bool traceBox, ieBox, userResetBox, userResetChecked;
  } cases[] = {
      {"trace clear, IEBIT set", 0, 1, 0, 0, false, true, false, false},
      {"user reset not available", 1, 1, 1, 2, true, true, false, false},
      {"user reset on", 1, 0, 1, 1, true, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OperationBench b(2, 2, 2, c.userResetSetting);
    b.app().m_bHasTrace = c.trace;
    b.app().m_bHasExecutedMemory = c.ieBit;
    b.app().m_bHasUserReset = c.userReset;
    // Both bits start set, so a bit that survives OK shows that the page left it alone. In the
    // first case there is no trace: 0x6 becomes 0x4, as only the bit of the available box is
    // cleared.
    b.app().m_wResetOptions = 0x4 | 0x2;
    CPropertyResetDialog page;
    b.show(page);
    EXPECT_EQ(Enabled(page, 1113), c.traceBox);
    EXPECT_EQ(Enabled(page, 1104), c.ieBox);
    EXPECT_EQ(Enabled(page, 1132), c.userResetBox);
    EXPECT_EQ(Enabled(page, 1594), c.userResetBox);
    EXPECT_EQ(Checked(page, 1132), c.userResetChecked);
    // Every box cleared: only what the target has is stored; nothing unavailable is sent.
    for (int id : {1113, 1104, 1132})
      if (Checked(page, id)) Click(page, id);
    b.ice.clearCounts();
    ASSERT_TRUE(b.sheet.PressButton(PSBTN_OK));
    EXPECT_EQ(b.app().m_wResetOptions & 0x4, c.trace ? 0 : 0x4);
    EXPECT_EQ(b.app().m_wResetOptions & 0x2, c.ieBit ? 0 : 0x2);
    EXPECT_EQ(b.ice.count(kFakeUsrresetSet), c.userResetChecked ? 1 : 0);
    // A setting of 2 is kept as read, because the disabled box must not turn it into 0.
    EXPECT_EQ(b.app().m_nUserReset, c.userResetSetting == 2 ? 2 : 0);
  }
}

// A change made while stopped stays in the page through two refused OKs, one while running and one
// while stepping, and is sent once the target stands still.
TEST(OperationPages, WhileTheTargetRunsChangesAreRefusedAndNothingIsSent) {
  OperationBench b(2, 0, 0, 0);
  b.app().m_bHasTrace = 1;
  b.app().m_bHasUserReset = 1;
  CPropertyClockDialog clock;
  CPropertyResetDialog reset;
  b.sheet.AddPage(&clock);
  b.sheet.AddPage(&reset);
  ASSERT_TRUE(b.sheet.Create());
  b.sheet.SetActivePage(1);
  Click(reset, 1132);  // changed while stopped
  b.app().m_bRunning = 1;
  // This click comes while the program runs and raises the first message at once; the OK below
  // adds the second, hence the count of 2.
  Click(reset, 1113);
  EXPECT_EQ(b.boxTexts().back(), "Error in settings sent to emulator during emulation.");
  b.ice.clearCounts();
  EXPECT_FALSE(b.sheet.PressButton(PSBTN_OK));
  EXPECT_EQ(b.boxTexts().size(), 2u);
  EXPECT_EQ(b.ice.trail(), std::vector<std::string>{});
  // The refusal comes before anything is stored, so the earlier click on 1132 has not reached the
  // application yet.
  EXPECT_EQ(b.app().m_nUserReset, 0);
  b.app().m_bRunning = 0;
  // A single step in progress blocks OK just as a free run does.
  b.app().m_bStepping = 1;
  EXPECT_FALSE(b.sheet.PressButton(PSBTN_OK));
  b.app().m_bStepping = 0;
  ASSERT_TRUE(b.sheet.PressButton(PSBTN_OK));
  // The pending user reset goes out exactly once, and the refused attempts leave no extra commands
  // behind.
  EXPECT_EQ(b.ice.trail(), std::vector<std::string>{"usrreset_set"});
}

TEST(ActionPage, TheTimerClearOfRunsIsStored) {
  // Kind 7 without trace or user reset gets the action page alone, which is why pages[0] can be
  // taken below.
  OperationBench b(7);
  b.app().m_bClearTimerOnRun = 1;
  SettingsSheet built = BuildOperationSheet();
  ASSERT_EQ(built.pages.size(), 1u);
  ASSERT_TRUE(built.sheet->Create());
  CPropertyPage& page = *built.pages[0];
  EXPECT_TRUE(Checked(page, 1363));
  // The box starts checked from the 1 set above, so one click clears it and OK must store 0.
  Click(page, 1363);
  ASSERT_TRUE(built.sheet->PressButton(PSBTN_OK));
  EXPECT_EQ(b.app().m_bClearTimerOnRun, 0);
  built.sheet->DestroyWindow();
}
