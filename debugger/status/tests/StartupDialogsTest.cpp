// The start-up dialogs without a window: where "Target Settings" and "Select target chip"
// find their chips, what the chip's target information offers, and what OK, Update and
// Cancel leave in the application and the profile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StatusFixture.h"
#include "files/ChipFileFolders.h"
#include "files/TargetSettingsDialog.h"
#include "resources/VexoStrings.h"
#include "shell/VexoProfile.h"
#include "status/ChipFileSearch.h"
#include "status/ComSettingDialog.h"
#include "status/StartupDialogs.h"
#include "status/TargetChipDialog.h"

namespace {

constexpr const char* kW27Trg = "[CORE]\nFAMILY_ID=w27\n";

std::vector<std::string> entries(const CComboBox& combo) {
  std::vector<std::string> out;
  for (const CString& item : combo.Items()) out.push_back(item.str());
  return out;
}

std::string selected(const CComboBox& combo) {
  CString entry;
  if (combo.GetCurSel() >= 0) combo.GetLBText(combo.GetCurSel(), entry);
  return entry.str();
}

int indexOf(const CComboBox& combo, const std::string& text) {
  return combo.FindStringExact(-1, text.c_str());
}

void ClickCheck(CDialog& d, int id) { static_cast<CButton*>(d.GetDlgItem(id))->OnUserClicked(); }

// The program folder "bin" with the chips M610 (J5) and M620 (W27).
struct TwoChips : StatusFixture {
  TwoChips() {
    programIn("bin");
    layDcl("bin/", "M610.DCL", "M610");
    layDcl("bin/", "M620.dcl", "m620");
    layTrg("bin/", "M610.TRG", "[VAMRO]\nTARGETID00=610H\n");
    layTrg("bin/", "M620.TRG", kW27Trg);
  }
};

}  // namespace

TEST(ChipFileSearch, TheFirstSourceWithDeviceDefinitionsHidesTheOthers) {
  struct Case {
    const char* name;
    std::vector<std::string> files;  // below the fixture's folder
    const char* registry;            // "DclPath", relative to the fixture's folder
    const char* variable;            // "DCL", the same
    std::vector<std::string> found;
  } cases[] = {
      {"the program folder's", {"tools/bin/A.DCL", "tools/reg/B.DCL", "tools/var/C.DCL", "tools/Dcl/D.DCL"}, "tools/reg",
       "tools/var", {"tools/bin/A.DCL"}},
      {"the registry folder's", {"tools/reg/B.dcl", "tools/var/C.DCL", "tools/Dcl/D.DCL"}, "tools/reg", "tools/var",
       {"tools/reg/B.dcl"}},
      {"then the DCL variable's", {"tools/var/C.DCL", "tools/var/E.Dcl", "tools/Dcl/D.DCL"}, "tools/reg", "tools/var",
       {"tools/var/C.DCL", "tools/var/E.Dcl"}},
      {"then ../Dcl/ beside the program", {"tools/Dcl/D.DCL", "tools/bin/notes.txt"}, nullptr, nullptr,
       {"tools/Dcl/D.DCL"}},
      {"%J5TOOLBASE% is the program folder's parent", {"tools/Chips/F.DCL"}, "%J5TOOLBASE%\\Chips", nullptr,
       {"tools/Chips/F.DCL"}},
      {"none anywhere", {}, "tools/reg", nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StatusFixture s;
    s.programIn("tools/bin");
    for (const std::string& file : c.files) s.lay(file, "#TARGET \"X\"\n");
    if (c.registry) {
      const std::string value = std::string(c.registry).find('%') == 0 ? c.registry : (s.f.dir / c.registry).string();
      StatusFixture::setRegistry("Software\\Vorne\\Dolvo", "DclPath", value);
    }
    std::string variable = c.variable ? (s.f.dir / c.variable).string() : "";
    ScopedEnv dcl("DCL", c.variable ? variable.c_str() : nullptr);
    std::vector<std::string> expected;
    for (const std::string& file : c.found) expected.push_back(std::filesystem::weakly_canonical(s.f.dir / file).string());
    std::vector<std::string> found;
    for (const std::string& path : FindDeviceDefinitionFiles(s.app().m_strProgramFolder.str()))
      found.push_back(std::filesystem::weakly_canonical(path).string());
    EXPECT_EQ(found, expected);
  }
}

TEST(ComSettingDialog, ListsTheChipsWithTargetInformationAndPreselectsTheProfilesChip) {
  TwoChips s;
  s.layDcl("bin/", "M630.DCL", "M630");  // no target information: not offered
  std::ofstream(s.f.dir / "bin/vexo.ini") << "[Settings]\nTargetMCUName=m620\n";
  CComSettingDialog d;
  ASSERT_TRUE(d.Create(CComSettingDialog::IDD));
  EXPECT_EQ(entries(d.m_cbChip), (std::vector<std::string>{"M610", "M620"}));
  EXPECT_EQ(selected(d.m_cbChip), "M620");
  EXPECT_EQ(s.app().m_strTargetMcuName.str(), "") << "the application's chip is not the last file's";
  EXPECT_EQ(s.app().m_nCoreFamily, 5);
  EXPECT_EQ(entries(d.m_cbIce), (std::vector<std::string>{"Pv.W27ICE", "Vamro", "Belvoran", "Simulator"}));
  d.m_cbChip.OnUserSelect(indexOf(d.m_cbChip, "M610"));
  EXPECT_EQ(entries(d.m_cbIce), (std::vector<std::string>{"Pv.J5ICE", "Vamro", "Belvoran", "Simulator", "Pv. ICE"}));
  EXPECT_EQ(s.app().m_nPidInTrg, 1);
}

TEST(ComSettingDialog, TheEmulatorsChipDigitsComeBeforeTheProfile) {
  TwoChips s;
  std::ofstream(s.f.dir / "bin/vexo.ini") << "[Settings]\nTargetMCUName=M610\n";
  g_astrIceInfo[1] = "620";
  CComSettingDialog d;
  ASSERT_TRUE(d.Create(CComSettingDialog::IDD));
  EXPECT_EQ(selected(d.m_cbChip), "M620");
}

TEST(ComSettingDialog, TheKindListFollowsTheTargetKindAndTheCoreFamily) {
  struct Case {
    int kind;
    const char* iceName;
    const char* chip;
    const char* first;  // the kind chosen before the chip changes, or null
    const char* shown;
    bool updateEnabled;
  } cases[] = {
      {7, "", "M610", nullptr, "Pv.J5ICE", true},
      {8, "", "M620", nullptr, "Pv.W27ICE", true},
      {5, "Vamro", "M610", nullptr, "Vamro", true},
      {5, "Belvoran", "M610", nullptr, "Belvoran", true},
      {4, "", "M610", nullptr, "Simulator", false},
      {2, "", "M610", nullptr, "Pv. ICE", false},
      {3, "", "M620", nullptr, "Simulator", false},
      {6, "", "M610", nullptr, "Simulator", false},
      // "Pv. ICE" chosen on the J5 chip, then the W27 chip: the fifth entry is gone.
      {2, "", "M610", "M620", "Simulator", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + c.chip);
    TwoChips s;
    std::ofstream(s.f.dir / "bin/vexo.ini") << "[Settings]\nTargetMCUName=" << c.chip << "\n";
    s.app().m_nIceType = c.kind;
    s.app().m_strIceName = c.iceName;
    CComSettingDialog d;
    ASSERT_TRUE(d.Create(CComSettingDialog::IDD));
    if (c.first) d.m_cbChip.OnUserSelect(indexOf(d.m_cbChip, c.first));
    EXPECT_EQ(selected(d.m_cbIce), c.shown);
    EXPECT_EQ(d.GetDlgItem(CComSettingDialog::IDC_UPDATE)->IsWindowEnabled(), c.updateEnabled);
  }
}

TEST(ComSettingDialog, EachKindEntryGivesItsTargetKindAndName) {
  StatusFixture s;
  struct Case {
    UINT entry;
    BOOL ashling;
    int kind;
    const char* name;
  } cases[] = {
      {IDS_ICE_PVICE, FALSE, 2, "Before"}, {IDS_ICE_PVICE, TRUE, 3, "Before"},  {IDS_ICE_PVJ5ICE, TRUE, 7, "Before"},
      {IDS_ICE_PVW27ICE, FALSE, 8, "Before"}, {IDS_SIMULATOR_NAME, FALSE, 4, "Before"},
      {IDS_ICE_VAMRO, FALSE, 5, "Vamro"}, {IDS_ICE_BELVORAN, FALSE, 5, "Belvoran"}, {0, FALSE, 4, "Before"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const CString entry = c.entry ? s.app().LoadResourceString(c.entry) : CString();
    const TargetKindChoice choice = TargetKindOfEntry(entry, c.ashling, "Before");
    EXPECT_EQ(choice.kind, c.kind);
    EXPECT_EQ(choice.name.str(), c.name);
  }
}

TEST(ComSettingDialog, AKvChipFoundUnderItsShortNameIsOfferedWholeAndChosenShort) {
  StatusFixture s;
  s.programIn("bin");
  s.layDcl("bin/", "Kv900A12.DCL", "Kv900A12");
  s.layTrg("bin/", "K900A12.TRG", "[ICE]\nASHLING=ENABLE\n");
  // The profile keeps the short name; the list's full name is preselected for it.
  std::ofstream(s.f.dir / "bin/vexo.ini") << "[Settings]\nTargetMCUName=K900A12\nIceType=2\n";
  s.app().m_nIceType = 2;
  InstallStartupDialogs();
  ASSERT_TRUE(s.app().RunTargetSettingsDialog());
  EXPECT_EQ(s.app().m_strTargetMcuName.str(), "K900A12");
  EXPECT_EQ(s.app().m_nIceType, 3) << "Pv. ICE with the Ashling emulator enabled";
  EXPECT_FALSE(s.app().m_bUpdateMode);
  SetTargetSettingsDialogFactory(nullptr);
  CComSettingDialog d;
  ASSERT_TRUE(d.Create(CComSettingDialog::IDD));
  EXPECT_EQ(entries(d.m_cbChip), std::vector<std::string>{"KV900A12"});
  EXPECT_EQ(d.m_bPrefixRemoved, 1);
}

TEST(ComSettingDialog, UpdateStoresWhatOkStoresAndAsksForTheUpdate) {
  std::string stored[2];
  for (int update = 0; update < 2; ++update) {
    SCOPED_TRACE(update ? "Update" : "OK");
    TwoChips s;
    std::ofstream(s.f.dir / "bin/vexo.ini") << "[Settings]\nTargetMCUName=M610\n";
    s.app().m_nDebugMode = 1;
    CComSettingDialog d;
    ASSERT_TRUE(d.Create(CComSettingDialog::IDD));
    d.m_cbIce.OnUserSelect(indexOf(d.m_cbIce, "Belvoran"));
    ClickCheck(d, CComSettingDialog::IDC_SHOW_NEXT_TIME);
    d.OnControlClicked(update ? CComSettingDialog::IDC_UPDATE : IDOK);
    EXPECT_EQ(d.m_bUpdateRequest, update);
    EXPECT_EQ(d.m_strChipName.str(), "M610");
    EXPECT_EQ(s.app().m_nIceType, 5);
    EXPECT_EQ(s.app().m_strIceName.str(), "Belvoran");
    EXPECT_EQ(s.app().m_nDebugMode, 0);
    EXPECT_EQ(s.app().m_bOpenComDialog, 0);
    stored[update] = s.profile();
  }
  EXPECT_EQ(stored[0], stored[1]);
  EXPECT_EQ(stored[0], "[Settings]\nTargetMCUName=M610\nPidInTrg=1\nOpenComDialog=0\nDebugMode=0\nIceType=5\nIceName=Belvoran\n");
}

TEST(ComSettingDialog, CancelKeepsTheKindButThePidInTrgIsWrittenAlready) {
  TwoChips s;
  std::ofstream(s.f.dir / "bin/vexo.ini") << "[Settings]\nTargetMCUName=M620\nDebugMode=1\nIceType=8\nIceName=Pv.W27ICE\n";
  CComSettingDialog d;
  ASSERT_TRUE(d.Create(CComSettingDialog::IDD));
  d.m_cbChip.OnUserSelect(indexOf(d.m_cbChip, "M610"));
  d.m_cbIce.OnUserSelect(indexOf(d.m_cbIce, "Simulator"));
  d.OnControlClicked(IDCANCEL);
  EXPECT_EQ(s.profile(), "[Settings]\nTargetMCUName=M620\nDebugMode=1\nIceType=8\nIceName=Pv.W27ICE\nPidInTrg=1\n");
}

TEST(ComSettingDialog, NoTargetInformationFolderSaysWhereItLooked) {
  StatusFixture s;
  s.programIn("bin");
  s.layDcl("bin/", "M610.DCL", "M610");
  CComSettingDialog d;
  ASSERT_TRUE(d.Create(CComSettingDialog::IDD));
  ASSERT_EQ(s.f.ui.Boxes().size(), 1u);
  EXPECT_EQ(s.f.ui.Boxes()[0].text, s.text(IDS_TRG_NOT_FOUND) + "\n" + s.app().m_strProgramFolder.str() + "../Trg/*.TRG");
  EXPECT_EQ(s.f.ui.Boxes()[0].type, static_cast<UINT>(MB_ICONSTOP | MB_SYSTEMMODAL));
  EXPECT_TRUE(entries(d.m_cbIce).empty()) << "the kind list is not filled";
  d.OnControlClicked(IDOK);
  EXPECT_EQ(s.app().m_nIceType, 4) << "no kind chosen: the simulator";
}

TEST(ComSettingDialog, TheTargetInformationFolderComesFromTheRegistryOrBesideTheProgram) {
  struct Case {
    const char* name;
    const char* trg;
    const char* registry;
    const char* folder;
  } cases[] = {
      {"beside the program", "bin/M610.TRG", "reg", "bin/"},
      {"the registry's TrgPath", "reg/M610.TRG", "reg", "reg/"},
      {"../Trg/ beside the program", "Trg/M610.TRG", nullptr, "bin/../Trg/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StatusFixture s;
    s.programIn("bin");
    s.lay(c.trg, "");
    if (c.registry) StatusFixture::setRegistry("Software\\Vorne\\Vexo", "TrgPath", (s.f.dir / c.registry).string());
    EXPECT_EQ(FindTargetInformationFolder(s.app().m_strProgramFolder.str()), (s.f.dir / c.folder).string());
  }
}

TEST(ComSettingDialog, HelpOpensItsTopic) {
  TwoChips s;
  CComSettingDialog d;
  ASSERT_TRUE(d.Create(CComSettingDialog::IDD));
  d.OnControlClicked(CComSettingDialog::IDC_HELP);
  EXPECT_EQ(s.f.ui.Events().back(), "help ::/html/510_HIDD_COM_SETTING.htm");
}

TEST(TargetDialog, PreselectsTheEntryOfTheEmulatorsChipAndReturnsTheTypedName) {
  struct Case {
    const char* initial;
    const char* selected;
  } cases[] = {{"m62", "M620"}, {"M610", "M610"}, {"X", "M610"}, {"", "M610"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.initial);
    TwoChips s;
    CTargetDialog d;
    d.m_strInitialName = c.initial;
    ASSERT_TRUE(d.Create(CTargetDialog::IDD));
    EXPECT_EQ(entries(d.m_cbChip), (std::vector<std::string>{"M610", "M620"})) << "the file titles";
    EXPECT_EQ(selected(d.m_cbChip), c.selected);
  }
  TwoChips s;
  CTargetDialog d;
  ASSERT_TRUE(d.Create(CTargetDialog::IDD));
  d.m_cbChip.OnUserText("M999");
  d.OnControlClicked(IDOK);
  EXPECT_EQ(d.m_strChosenName.str(), "M999");
}
