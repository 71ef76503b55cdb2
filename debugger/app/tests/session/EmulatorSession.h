// A debug session on the scripted in-circuit emulator (kind 2), started as Vexo starts:
// the emulator's maps are the chip's code, RAM and SFRs unless the test lays out its own
// before the start. Timer ticks are delivered by the test on the scripted clock.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "../SessionApp.h"
#include "FakeIce.h"
#include "FakeIceConnection.h"
#include "FakeIceRun.h"
#include "FakeIceTargetLists.h"
#include "app/VexoApp.h"
#include "log/LogView.h"
#include "target/ExecutionCommand.h"
#include "target/RegisterCommand.h"

// Writes the script to the path, runs it and returns what the log gained.
inline std::string RunScriptForLog(CMainFrame& frame, const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
  CLogView* before = FirstLogView();
  const std::string old = before ? before->GetText() : "";
  frame.RunMacro(path.c_str());
  const std::string now = FirstLogView() ? FirstLogView()->GetText() : "";
  return now.substr(std::min(old.size(), now.size()));
}

struct EmulatorSession {
  SessionFolder folder{std::getenv("VEXO_SIM_TEST_FOLDER"), 2};
  AppFixture f;
  FakeIce ice;
  CVexoApp* app = nullptr;
  explicit EmulatorSession(const std::function<void(FakeTargetListModel&)>& maps = nullptr) {
    ice.attachUsb();
    FakeTargetListModel& lists = ice.model<FakeTargetListModel>();
    lists.maps[kFakeCodeMap] = {{0, 0x7FFF, 1}};
    lists.maps[kFakeDataMap] = {{0xE000, 0xEFFF, 3}, {0xF000, 0xFFFF, 12}};
    if (maps) maps(lists);
    app = MakeSessionApp(f, folder.folder);
    EXPECT_TRUE(app->InitInstance());
    ice.clearCounts();
  }
  ~EmulatorSession() { EndSessionApp(app); }
  CMainFrame& frame() { return *app->GetMainFrame(); }
  FakeRunModel& run() { return ice.model<FakeRunModel>(); }
  void tick() {
    f.ui.WaitMs(PollRunningMs);
    AfxRunDueTimers();
  }
  // The commands that reached the emulator, in order, without the trail's notes.
  std::vector<std::string> commandNames() const {
    std::vector<std::string> names;
    for (const std::string& entry : ice.trail()) names.push_back(entry.substr(0, entry.find(' ')));
    return names;
  }
  DWORD pc() {
    CPcAddress address;
    app->m_pRegisterCmd->GetPC(address);
    return address.GetLinear();
  }
  void setBreakpointsValid(bool valid) {
    app->m_pExecCmd->ReadBreakConditions();
    app->m_pExecCmd->SetBreakConditionBit(BREAK_POINTS_ENABLED, valid ? 1 : 0);
    app->m_pExecCmd->SendBreakConditions();
  }
  // Runs the script and returns what the log gained.
  std::string macro(const std::string& text) { return RunScriptForLog(frame(), f.path("test.mcr"), text); }
};

// Something done while a command waits: a window whose timer runs the action once,
// after the given time on the scripted clock.
class DuringWait : public CWnd {
 public:
  DuringWait(UINT afterMs, std::function<void()> action) : m_action(std::move(action)) {
    MarkCreated();
    SetTimer(1, afterMs);
  }
  void OnTimer(UINT_PTR) override {
    KillTimer(1);
    if (m_action) m_action();
  }

 private:
  std::function<void()> m_action;
};
