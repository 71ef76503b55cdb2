// The fixture of the smoke tests on the scripted emulator of kind 8 (or of kind 2 or 7):
// Vexo under the test display with the session's target information (granting the fuse
// and EEPROM-time items), the M610 and its flash model, made but not started.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "AppFixture.h"
#include "FakeIce.h"
#include "FakeIceConnection.h"
#include "FakeIceFlash.h"
#include "app/VexoApp.h"
#include "platform/ui/ToolkitTesting.h"
#include "platform/ui/WxBackend.h"

namespace fs = std::filesystem;

inline fs::path programFolder() { return std::getenv("VEXO_SIM_TEST_FOLDER"); }

struct OnChipOnScreen {
  CToolkitSession toolkit;
  AppFixture f;
  FakeIce ice;
  CVexoApp* app = nullptr;
  explicit OnChipOnScreen(int kind = 8) {
    const char* name = kind == 8 ? "Pv.W27ICE" : "Pv.J5ICE";
    // The fixture's system colours are near-black markers; on screen the windows take
    // the usual ones, or the log's text would stand black on black.
    f.ui.SetSysColor(COLOR_WINDOWTEXT, 0x000000);
    f.ui.SetSysColor(COLOR_WINDOW, 0xFFFFFF);
    cleanFolder();
    // The session's target information, granting the fuse and EEPROM-time items.
    std::ifstream in(fs::path(VEXO_SESSION_DATA) / "M610.TRG");
    std::string trg((std::istreambuf_iterator<char>(in)), {});
    trg.replace(trg.find("[PVICEFUNC]\n"), 12, "[PVICEFUNC]\nFUSE=ENABLE\nEEPROMWR=ENABLE\n");
    std::ofstream(programFolder() / "M610.TRG") << trg;
    fs::copy_file(fs::path(J5_SOURCE_DIR) / "tests/chips/M610.dcl", programFolder() / "M610.DCL");
    std::ofstream(programFolder() / "vexo.ini")
        << "[Settings]\nIceType=" << kind << "\nIceName=" << name << "\nTargetMCUName=M610\nOpenComDialog=0\n";
    ice.attachUsb();
    FakeConnectionModel& info = ice.model<FakeConnectionModel>();
    info.items[0x3F00] = name;
    info.targetId[0] = 0x0E044400;  // four flash blocks of 8 KB
    info.targetId[1] = 0x00010610;  // flash code, chip digits 0610
    ice.model<FakeFlashModel>().locked = false;
    f.app.reset();
    auto vexo = std::make_unique<CVexoApp>(std::vector<std::string>{"/NTD"});
    vexo->m_strProgramFolder = programFolder().string() + "/";
    app = vexo.get();
    f.app = std::move(vexo);
  }
  ~OnChipOnScreen() {
    if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
    RunUntilIdle();
    app->ExitInstance();
    cleanFolder();
  }
  static void cleanFolder() {
    for (const char* name : {"M610.TRG", "M610.DCL", "vexo.ini"}) fs::remove(programFolder() / name);
  }
  CMainFrame& frame() { return *app->GetMainFrame(); }
};

