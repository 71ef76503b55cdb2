// The Communications parameters page: the serial link to the scripted emulator on a
// pseudo-terminal linked again at Apply, a rate the emulator does not take, and the page's
// rules for USB links, the simulator, the high-speed card and the start-up choices.
#include <gtest/gtest.h>

#include "FakeEmulator.h"
#include "SettingsFixture.h"
#include "resources/VexoStrings.h"
#include "settings/PropertyBaudrateDialog.h"
#include "shell/VexoProfile.h"
#include "target/TargetResources.h"

namespace {

// The in-circuit emulator on COM1, linked at 38400 (code 5).
struct SerialBench : EmulatorPages {
  CPropertyBaudrateDialog page;
  CTargetResources* resources = nullptr;
  SerialBench() : EmulatorPages(2) {
    ice.attachSerial(1, 38400);
    app().m_nComMode = 1;
    app().m_nBaudrate = 5;
    app().m_nPort = 1;
    resources = new CTargetResources(2, TRANSPORT_SERIAL, 5, 1, 0);
    connection.reset(resources);
    app().m_pConnection = resources;
    // Shown last, because the page fills its lists from the fields set above: code 5 comes up as
    // 38400 and port 1 as COM1.
    show(page);
  }
  // Runs before the inherited connection member is destroyed, so the application no longer points
  // at the resources by then.
  ~SerialBench() { app().m_pConnection = nullptr; }
  // Picks the row by its exact text, so the tests do not depend on row numbers. The text must be
  // in the list, as a failed search gives -1.
  void chooseRate(const char* text) {
    page.m_comboBaudrate.OnUserSelect(page.m_comboBaudrate.FindStringExact(-1, text));
  }
};

std::vector<std::string> entries(const CComboBox& combo) {
  std::vector<std::string> texts;
  for (const CString& item : combo.Items()) texts.push_back(item.str());
  return texts;
}

}  // namespace

TEST(CommunicationsPage, ApplyLinksAgainAtTheNewRateAndStoresIt) {
  SerialBench b;
  ASSERT_TRUE(b.resources->IsOk());
  EXPECT_EQ(b.page.m_comboBaudrate.GetWindowText(), "38400");
  EXPECT_EQ(b.page.m_comboPort.GetWindowText(), "COM1");
  EXPECT_EQ(entries(b.page.m_comboBaudrate), (std::vector<std::string>{"Auto", "9600", "19200", "38400", "57600", "115200"}));
  b.chooseRate("115200");
  EXPECT_TRUE(b.page.IsModified());
  ASSERT_TRUE(b.sheet.PressButton(PSBTN_APPLYNOW));
  EXPECT_EQ(b.ice.serial()->rate(), 115200u);
  // The application and the profile hold the code of the rate, not the rate itself: 115200 is kept
  // as 8, while the emulator's port reports 115200.
  EXPECT_EQ(b.app().m_nBaudrate, 8);
  EXPECT_EQ(ReadSetting(b.app(), IntSetting::Baudrate), 8u);
  EXPECT_EQ(ReadSetting(b.app(), IntSetting::ComMode), 1u);
  EXPECT_EQ(ReadSetting(b.app(), IntSetting::Port), 1u);
  EXPECT_TRUE(b.boxTexts().empty());
}

TEST(CommunicationsPage, ARateTheEmulatorDoesNotTakeIsToldKeptAndMendedFromThePage) {
  SerialBench b;
  ASSERT_TRUE(b.resources->IsOk());
  // From here on the emulator takes 38400 alone, the rate the link already has.
  b.ice.serial()->setSupportedRates({38400});
  b.chooseRate("115200");
  // Apply succeeds as a button press even though the link fails. The failure is told in one box
  // and the chosen rate is stored all the same.
  ASSERT_TRUE(b.sheet.PressButton(PSBTN_APPLYNOW));
  EXPECT_EQ(b.boxTexts(), std::vector<std::string>{b.text(IDS_COMM_PORT_ERROR)});
  EXPECT_EQ(b.app().m_nBaudrate, 8);  // kept for the next start
  EXPECT_EQ(ReadSetting(b.app(), IntSetting::Baudrate), 8u);
  // The same rate again tries the link again; the right one links.
  b.page.SetModified();
  ASSERT_TRUE(b.sheet.PressButton(PSBTN_APPLYNOW));
  // One box more than before, which shows that the repeated Apply did try the link.
  EXPECT_EQ(b.boxTexts().size(), 2u);
  b.chooseRate("38400");
  ASSERT_TRUE(b.sheet.PressButton(PSBTN_APPLYNOW));
  // Still two boxes, so this Apply linked without a message.
  EXPECT_EQ(b.boxTexts().size(), 2u);
  EXPECT_EQ(b.ice.serial()->rate(), 38400u);
  EXPECT_EQ(b.resources->CheckLink(), 1);
  EXPECT_EQ(ReadSetting(b.app(), IntSetting::Baudrate), 5u);
}

TEST(CommunicationsPage, AUsbLinkStoresOnlyTheStartUpChoices) {
  SettingsFixture f;
  f.app->m_nIceType = 7;
  f.app->m_nComMode = 2;
  f.app->m_bOpenComDialog = 0;
  CPropertyBaudrateDialog page;
  f.show(page);
  for (int id : {1117, 1124, 1158, 1162, 1089}) EXPECT_FALSE(Enabled(page, id)) << id;
  EXPECT_TRUE(Enabled(page, 1111));
  // A flag of 0 ticks 1111. After the click on 1099 below, OK stores the flag as 1.
  EXPECT_TRUE(Checked(page, 1111));
  Click(page, 1100);
  Click(page, 1099);  // the chip dialog's choice goes with the settings dialog's
  EXPECT_FALSE(Checked(page, 1100));
  EXPECT_FALSE(Enabled(page, 1100));
  ASSERT_TRUE(f.sheet.PressButton(PSBTN_OK));
  EXPECT_EQ(f.app->m_bOpenComDialog, 1);
  EXPECT_EQ(ReadSetting(*f.app, IntSetting::OpenComDialog), 1u);
  EXPECT_NE(f.read(kVexoIniName).find("OpenTargetDialog=0"), std::string::npos);
  EXPECT_EQ(f.app->m_nComMode, 2);
  // Searching the file's text for the key name tells a key that was never written from one written
  // with its default value.
  EXPECT_EQ(f.read(kVexoIniName).find("Baudrate"), std::string::npos);
}

TEST(CommunicationsPage, TheHighSpeedCardsRatesOnTheSimulator) {
  SettingsFixture f;
  f.app->m_nIceType = 4;
  f.app->m_nComMode = 1;
  f.app->m_nBaudrate = 9;  // 230400 without the card: an entry the list lacks
  f.app->m_nPort = 3;
  CPropertyBaudrateDialog page;
  f.show(page);
  EXPECT_FALSE(Enabled(page, 1089));
  EXPECT_FALSE(Enabled(page, 1111));
  // Code 9 selects no row at all, rather than the nearest rate.
  EXPECT_EQ(page.m_comboBaudrate.GetCurSel(), -1);
  EXPECT_EQ(page.m_comboPort.GetWindowText(), "COM3");
  Click(page, 1105);
  // The list grows from six entries to nine. There was no selection to carry over, so it lands on
  // Auto.
  EXPECT_EQ(page.m_comboBaudrate.GetCount(), 9);
  EXPECT_EQ(page.m_comboBaudrate.GetWindowText(), "Auto");
  // Switching the list does not count as a change, although the selection moved from none to Auto.
  EXPECT_FALSE(page.IsModified());
  // Row 7 exists only in the list of nine. The next click brings back rows 0 to 5, so the choice
  // falls back to Auto.
  page.m_comboBaudrate.OnUserSelect(7);
  Click(page, 1105);
  EXPECT_EQ(entries(page.m_comboBaudrate), (std::vector<std::string>{"Auto", "9600", "19200", "38400", "57600", "115200"}));
  EXPECT_EQ(page.m_comboBaudrate.GetWindowText(), "Auto");
  ASSERT_TRUE(f.sheet.PressButton(PSBTN_OK));
  // Auto is code 0, which replaces the 9 set at the start.
  EXPECT_EQ(f.app->m_nBaudrate, 0);
  EXPECT_EQ(f.app->m_bHiSpeedSerial, 0);
  EXPECT_EQ(ReadSetting(*f.app, IntSetting::Baudrate), 0u);
}

TEST(CommunicationsPage, WhileTheTargetRunsNothingChangesOrIsStored) {
  SettingsFixture f;
  f.app->m_nIceType = 2;
  f.app->m_nComMode = 1;
  CPropertyBaudrateDialog page;
  f.show(page);
  page.m_comboPort.OnUserSelect(2);  // changed while stopped
  f.app->m_bRunning = 1;
  Click(page, 1099);
  page.m_comboPort.OnUserSelect(3);
  // One box for each of the two attempts made after m_bRunning was set, and none for the port
  // chosen before.
  ASSERT_EQ(f.ui.Boxes().size(), 2u);
  EXPECT_EQ(f.ui.Boxes()[0].text, "Error in settings sent to emulator during emulation.");
  EXPECT_EQ(f.ui.Boxes()[0].type, MB_ICONSTOP | MB_SYSTEMMODAL);
  EXPECT_FALSE(f.sheet.PressButton(PSBTN_OK));
  EXPECT_EQ(f.ui.Boxes().size(), 3u);
  // The port chosen while the target was stopped is held back too: the refused OK leaves the
  // application at 1 and the profile empty.
  EXPECT_EQ(f.app->m_nPort, 1);
  EXPECT_EQ(f.read(kVexoIniName), "");
}
