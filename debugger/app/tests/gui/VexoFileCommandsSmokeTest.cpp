// The File menu's program commands under the test display, as a user meets them: Vexo
// started with call.abs on its command line, the program saved and compared from the
// real menu, a changed byte listed in the log, the program's file touched while Vexo is
// in the background and reloaded after "Reload", the recent-file entry chosen, and a
// change during a run asked about at the break.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "../../../files/tests/SrecCat.h"
#include "AppFixture.h"
#include "../SessionFolder.h"
#include "app/VexoApp.h"
#include "log/LogView.h"
#include "platform/Text.h"
#include "platform/ui/RecentFileList.h"
#include "platform/ui/ToolkitTesting.h"
#include "platform/ui/WxBackend.h"
#include "target/CodeMemoryAccess.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kLoadProgram = 32773, kSaveProgram = 32774, kCompareProgram = 32775, kExecute = 32802,
               kForceBreak = 32803;

struct StartedWithProgram {
  SessionFolder folder{std::getenv("VEXO_SIM_TEST_FOLDER"), 4, true, true, "M610", {"call.abs", "call.c", "call.hex"}};
  CToolkitSession toolkit;
  AppFixture f;
  CVexoApp* app = nullptr;
  std::string program = (folder.folder / "call.abs").string();
  StartedWithProgram() {
    fs::copy_file(VEXO_CALL_PROGRAM, program);
    fs::copy_file(fs::path(VEXO_CALL_PROGRAM).parent_path() / "call.c", folder.folder / "call.c");
    f.ui.SetSysColor(COLOR_WINDOWTEXT, 0x000000);
    f.ui.SetSysColor(COLOR_WINDOW, 0xFFFFFF);
    f.app.reset();
    auto vexo = std::make_unique<CVexoApp>(std::vector<std::string>{"/NTD", program});
    vexo->m_strProgramFolder = folder.folder.string() + "/";
    app = vexo.get();
    f.app = std::move(vexo);
  }
  ~StartedWithProgram() {
    if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
    RunUntilIdle();
    app->ExitInstance();
  }
  CMainFrame& frame() { return *app->GetMainFrame(); }
  bool choose(UINT id) {
    ChooseNativeMenuItem(frame(), id);
    return RunUntilIdle(&frame());
  }
  BYTE codeByte(DWORD address) {
    CCodeByteCell cells[1];
    app->m_pCodeMem->ReadBlock(CCodeAddress(address), 1, cells, 0, TRUE);
    return cells[0].m_nValue;
  }
  std::string log() { return FirstLogView() ? FirstLogView()->GetText() : ""; }
  // The program's file a little newer than the load recorded, its size unchanged.
  void touchProgram(int seconds) {
    const auto when = std::chrono::system_clock::from_time_t(static_cast<std::time_t>(g_LoadedProgram.timeModified + seconds));
    fs::last_write_time(program, fs::file_time_type::clock::from_sys(when));
  }
};

}  // namespace

TEST(VexoFileCommandsSmoke, SaveCompareReloadAndRecentFromTheFileMenu) {
  StartedWithProgram s;
  ASSERT_TRUE(s.app->InitInstance());
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  // The command line's program is loaded at start, its first source window open.
  ASSERT_EQ(s.frame().m_nLoadResult, 1);
  EXPECT_EQ(g_LoadedProgram.strPath, s.program);
  EXPECT_EQ(g_nSourceWindows, 1);

  const std::string hex = (s.folder.folder / "call.hex").string();
  s.f.ui.QueueFileAnswer(hex, "0", "0FFH");
  ASSERT_TRUE(s.choose(kSaveProgram));
  const std::map<uint32_t, uint8_t> back = ReadBackBySrecCat(hex, "-Intel");
  ASSERT_EQ(back.size(), 0x100u);
  for (const auto& [address, value] : back) ASSERT_EQ(value, s.codeByte(address)) << std::hex << address;

  const BYTE old = s.codeByte(0x12);
  s.app->m_pCodeMem->Seek(CCodeAddress(0x12)).PokeByte(CCodeByteCell(static_cast<BYTE>(old ^ 0x5A), 0x20));
  s.f.ui.QueueFileAnswer(hex, "0", "0FFH");
  ASSERT_TRUE(s.choose(kCompareProgram));
  const std::string listed = platform::format("00:0012  :   %02X   -   %02X", old, old ^ 0x5A);
  EXPECT_NE(s.log().find(listed), std::string::npos) << s.log();

  // Touched while Vexo is in the background: "Reload" when it is active again.
  SendAppActivation(false);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  s.touchProgram(100);
  // The question's own loop runs the click: it looks at each turn until the box stands.
  bool offered = false;
  int turns = 0;
  std::function<void()> clickOk = [&] {
    if (ReadNativeBox("Reload").shown) offered = ClickNativeBoxButton("Reload", "OK");
    else if (++turns < 100000) CallSoon(clickOk);
  };
  const int64_t before = g_LoadedProgram.timeModified;
  SendAppActivation(true);
  CallSoon(clickOk);
  ASSERT_TRUE(RunUntil([&] { return g_LoadedProgram.timeModified != before; }));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_TRUE(offered);
  EXPECT_EQ(s.codeByte(0x12), old) << "the reload wrote the program again";
  const std::size_t compared = s.log().size();
  s.f.ui.QueueFileAnswer(hex, "0", "0FFH");
  ASSERT_TRUE(s.choose(kCompareProgram));
  EXPECT_NE(s.log().substr(compared).find("Complete"), std::string::npos) << s.log().substr(compared);

  // Loaded from the File menu, the program is the first recent entry; choosing it loads
  // it again.
  s.f.ui.QueueFileAnswer(s.program);
  ASSERT_TRUE(s.choose(kLoadProgram));
  ASSERT_EQ((*s.app->m_pRecentFileList)[0].str(), s.program);
  OpenNativeMenu(s.frame(), 0);
  bool listedInMenu = false;
  const std::vector<NativeMenu> menus = ReadNativeMenuBar(s.frame());
  for (const NativeMenuItem& item : menus.at(0).items)
    listedInMenu |= item.id == ID_FILE_MRU_FILE1 && item.label.find("call.abs") != std::string::npos;
  EXPECT_TRUE(listedInMenu);
  s.frame().m_nLoadResult = 0;
  ASSERT_TRUE(s.choose(ID_FILE_MRU_FILE1));
  EXPECT_EQ(s.frame().m_nLoadResult, 1);

  // Touched during a run: nothing until the break, then "Reloading?".
  ASSERT_TRUE(s.choose(kExecute));
  ASSERT_TRUE(s.app->m_bRunning);
  SendAppActivation(false);
  s.touchProgram(200);
  SendAppActivation(true);
  ASSERT_TRUE(RunUntil([] { return g_LoadedProgram.bReloadPending != 0; }));
  s.f.ui.QueueAnswer(IDYES);
  const int64_t running = g_LoadedProgram.timeModified;
  ASSERT_TRUE(s.choose(kForceBreak));
  ASSERT_TRUE(RunUntil([&] { return !s.app->m_bRunning && g_LoadedProgram.timeModified != running; }));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  const auto& boxes = s.f.ui.Boxes();
  EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](const auto& box) { return box.text == "Reloading?"; }));
  // The log with the compares' lines above the source window.
  if (g_pLogFrame) s.frame().MDIActivate(g_pLogFrame);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_FALSE(SaveScreenshot(s.frame(), "VexoFileCommands").empty());
}
