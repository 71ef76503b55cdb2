// A session on the scripted emulator of kinds 5, 7 and 8 (or 2), the M610 with its flash
// model: the profile names the kind, the application is made but not started.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "AppFixture.h"
#include "../SessionFolder.h"
#include "FakeIce.h"
#include "FakeIceConnection.h"
#include "FakeIceFlash.h"
#include "FakeIceRun.h"
#include "FakeIceTargetLists.h"
#include "app/VexoApp.h"
#include "files/TargetSettingsDialog.h"

// The chip identification of the M610 as the on-chip emulators report it: flash code
// (attribute 1), chip digits 0610, four blocks of 8 KB in the old layout, RAM byte 0EH.
constexpr uint32_t kChipIdHigh = 0x0E044400, kChipIdLow = 0x00010610;

inline const char* emulatorName(int kind) {
  switch (kind) {
    case 5: return "Vamro";
    case 7: return "Pv.J5ICE";
    case 8: return "Pv.W27ICE";
    default: return "Pv.J5ICE";
  }
}

// A target settings dialog that answers as the test says and counts its openings.
struct ScriptedSettings : CTargetSettingsDialogFace {
  std::function<int()> answer;
  bool update = false;
  int DoModal() override { return answer(); }
  CString GetChosenChip() const override { return "M610"; }
  BOOL FoundUnderShortName() const override { return FALSE; }
  BOOL UpdateUsed() const override { return update; }
};

struct OnChipSession {
  SessionFolder folder;
  AppFixture f;
  FakeIce ice;
  CVexoApp* app = nullptr;
  int dialogs = 0;

  explicit OnChipSession(int kind, const std::string& profileExtra = "")
      : folder(std::getenv("VEXO_SIM_TEST_FOLDER"), kind) {
    ice.attachUsb();
    FakeConnectionModel& info = ice.model<FakeConnectionModel>();
    info.items[0x3F00] = emulatorName(kind);
    info.targetId[0] = kChipIdHigh;
    info.targetId[1] = kChipIdLow;
    ice.model<FakeFlashModel>().locked = false;
    ice.model<FakeFlashModel>().blockSize = 0x2000;
    FakeTargetListModel& lists = ice.model<FakeTargetListModel>();
    lists.maps[kFakeCodeMap] = {{0, 0x7FFF, 1}};
    lists.maps[kFakeDataMap] = {{0xE000, 0xEFFF, 3}, {0xF000, 0xFFFF, 12}};
    std::ofstream(folder.folder / "vexo.ini") << "[Settings]\nIceType=" << kind << "\nTargetMCUName=M610\nIceName="
                                              << emulatorName(kind) << "\n"
                                              << (profileExtra.find("OpenComDialog") == std::string::npos
                                                      ? "OpenComDialog=0\n"
                                                      : "")
                                              << profileExtra;
    makeApp({"/NTD"});
  }
  ~OnChipSession() { end(); }
  void makeApp(std::vector<std::string> args) {
    f.app.reset();
    auto vexo = std::make_unique<CVexoApp>(std::move(args));
    vexo->m_strProgramFolder = folder.folder.string() + "/";
    app = vexo.get();
    f.app = std::move(vexo);
  }
  void end() {
    if (!app) return;
    if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
    AfxPumpPostedMessages();
    app->ExitInstance();
    app = nullptr;
    f.app.reset();
  }
  // The settings dialog answers in turn; each opening can change the emulator first.
  void scriptDialog(std::function<int(int opening)> answer, bool update = false) {
    SetTargetSettingsDialogFactory([this, answer, update] {
      auto dialog = std::make_unique<ScriptedSettings>();
      dialog->answer = [this, answer] { return answer(++dialogs); };
      dialog->update = update;
      return dialog;
    });
  }
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : f.ui.Boxes()) texts.push_back(box.text);
    return texts;
  }
  std::string profile() const {
    std::ifstream in(folder.folder / "vexo.ini");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  int countOf(uint16_t code) const { return ice.count(code); }
  FakeRunModel& run() { return ice.model<FakeRunModel>(); }
  void tick() {
    f.ui.WaitMs(PollRunningMs);
    AfxRunDueTimers();
  }
};
