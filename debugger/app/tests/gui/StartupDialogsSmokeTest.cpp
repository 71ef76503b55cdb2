// Vexo started with "OpenComDialog=1" in a program folder with the chips M610 (J5) and
// M620 (W27): "Target Settings" stands on the screen before the main window, lists both
// chips with the profile's preselected and the kinds of its core family; choosing the
// simulator greys Update, and OK starts the simulator session with the choice in
// vexo.ini.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "WhenShown.h"
#include "app/VexoApp.h"
#include "files/ChipDialogs.h"
#include "files/TargetSettingsDialog.h"
#include "platform/ui/ControlTesting.h"
#include "platform/ui/ToolkitTesting.h"
#include "platform/ui/WxBackend.h"
#include "status/ComSettingDialog.h"
#include "status/StartupDialogs.h"

namespace {

std::filesystem::path programFolder() { return std::getenv("VEXO_SIM_TEST_FOLDER"); }

const char* const kChipFiles[] = {"M610.TRG", "M610.DCL", "M620.TRG", "M620.DCL", "vexo.ini"};

void cleanFolder() {
  for (const char* name : kChipFiles) std::filesystem::remove(programFolder() / name);
}

void layChips() {
  namespace fs = std::filesystem;
  cleanFolder();
  fs::copy_file(fs::path(VEXO_SESSION_DATA) / "M610.TRG", programFolder() / "M610.TRG");
  fs::copy_file(fs::path(J5_SOURCE_DIR) / "tests/chips/M610.dcl", programFolder() / "M610.DCL");
  fs::copy_file(fs::path(J5_SOURCE_DIR) / "tests/chips/M620.dcl", programFolder() / "M620.DCL");
  std::ofstream(programFolder() / "M620.TRG") << "[CORE]\nFAMILY_ID=W27\n";
  std::ofstream(programFolder() / "vexo.ini") << "[Settings]\nTargetMCUName=M610\nOpenComDialog=1\n";
}

std::string profile() {
  std::ifstream in(programFolder() / "vexo.ini");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Installed {
  Installed() { InstallStartupDialogs(); }
  ~Installed() {
    SetTargetSettingsDialogFactory(nullptr);
    SetTargetChipDialogRunner(nullptr);
    SetSecurityIdDialogRunner(nullptr);
  }
};

}  // namespace

TEST(StartupDialogsSmoke, TargetSettingsChoosesTheSimulatorAndStartsItsSession) {
  layChips();
  CToolkitSession toolkit;
  AppFixture f;
  Installed dialogs;
  f.app.reset();
  auto vexo = std::make_unique<CVexoApp>(std::vector<std::string>{});
  vexo->m_strProgramFolder = programFolder().string() + "/";
  CVexoApp* app = vexo.get();
  f.app = std::move(vexo);

  NativeControlState chips, kindsBefore, kindsAfter, updateAfter;
  std::string picture;
  WhenShown settings{"Target Settings", [&](CDialog& d) {
                       chips = ReadNativeControlState(*d.GetDlgItem(CComSettingDialog::IDC_CHIP));
                       kindsBefore = ReadNativeControlState(*d.GetDlgItem(CComSettingDialog::IDC_ICE));
                       ChooseNativeEntry(*d.GetDlgItem(CComSettingDialog::IDC_ICE), 3);
                       RunUntil([&] { return !ReadNativeControlState(*d.GetDlgItem(CComSettingDialog::IDC_UPDATE)).enabled; }, 20000);
                       kindsAfter = ReadNativeControlState(*d.GetDlgItem(CComSettingDialog::IDC_ICE));
                       updateAfter = ReadNativeControlState(*d.GetDlgItem(CComSettingDialog::IDC_UPDATE));
                       picture = SaveScreenshot(d, "TargetSettings");
                       ClickNativeButton(*d.GetDlgItem(IDOK));
                     }};
  settings.arm();
  ASSERT_TRUE(app->InitInstance()) << profile();
  ASSERT_TRUE(settings.acted);
  EXPECT_EQ(chips.rows, (std::vector<std::string>{"M610", "M620"}));
  EXPECT_EQ(chips.selection, 0) << "the profile's chip";
  EXPECT_EQ(kindsBefore.rows, (std::vector<std::string>{"Pv.J5ICE", "Vamro", "Belvoran", "Simulator", "Pv. ICE"}));
  EXPECT_EQ(kindsBefore.selection, 4) << "the profile's kind 2 on a J5 chip";
  EXPECT_EQ(kindsAfter.selection, 3);
  EXPECT_FALSE(updateAfter.enabled);
  EXPECT_FALSE(picture.empty());
  EXPECT_EQ(app->m_nIceType, 4);
  EXPECT_TRUE(app->m_pfnSim.SetInterruptSetting) << "the simulator is bound";
  ASSERT_NE(app->m_pMainWnd, nullptr);
  const std::string ini = profile();
  const std::size_t keys[] = {ini.find("OpenComDialog="), ini.find("DebugMode=0"), ini.find("IceType=4"),
                              ini.find("IceName=")};
  for (std::size_t at : keys) EXPECT_NE(at, std::string::npos) << ini;
  EXPECT_TRUE(keys[0] < keys[1] && keys[1] < keys[2] && keys[2] < keys[3]) << ini;
  app->m_pMainWnd->DestroyWindow();
  RunUntilIdle();
  app->ExitInstance();
  cleanFolder();
}
