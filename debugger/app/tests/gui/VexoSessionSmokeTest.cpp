// A user's debug session on the simulator under the test display: File > Load program
// file from the real menu, F5, Shift+F5, F11 and Ctrl+F5 pressed as keys, the widgets
// read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "AppFixture.h"
#include "../SessionFolder.h"
#include "app/VexoApp.h"
#include "frame/EmulationDialog.h"
#include "log/LogView.h"
#include "shell/VexoProfile.h"
#include "platform/ui/ToolkitTesting.h"
#include "platform/ui/WxBackend.h"
#include "target/AnlyExpVexo.h"
#include "target/CodeMemoryAccess.h"
#include "target/DasmVexo.h"
#include "target/DataMemoryAccess.h"
#include "target/ExecutionCommand.h"
#include "target/RegisterCommand.h"

namespace {

namespace fs = std::filesystem;

fs::path folder() { return std::getenv("VEXO_SIM_TEST_FOLDER"); }

struct SessionOnScreen {
  SessionFolder folder{::folder(), 4, true, true, "M610", {"call.abs"}};
  CToolkitSession toolkit;
  AppFixture f;
  CVexoApp* app = nullptr;
  SessionOnScreen() {
    fs::copy_file(VEXO_CALL_PROGRAM, folder.folder / "call.abs");
    // The log's colours come from the system's: a screenshot that can be read.
    f.ui.SetSysColor(COLOR_WINDOWTEXT, 0x000000);
    f.ui.SetSysColor(COLOR_WINDOW, 0xFFFFFF);
    makeApp();
  }
  // A new application object in the folder, as the next start of the program makes it.
  void makeApp() {
    f.app.reset();
    auto vexo = std::make_unique<CVexoApp>(std::vector<std::string>{"/NTD"});
    vexo->m_strProgramFolder = folder.folder.string() + "/";
    app = vexo.get();
    f.app = std::move(vexo);
  }
  ~SessionOnScreen() {
    if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
    RunUntilIdle();
    app->ExitInstance();
  }
  CMainFrame& frame() { return *app->GetMainFrame(); }
  // Start-up, then call.abs through File > Load program file from the real menu.
  bool startAndLoad() {
    if (!app->InitInstance() || !RunUntilIdle(&frame())) return false;
    f.ui.QueueFileAnswer((::folder() / "call.abs").string());
    ChooseNativeMenuItem(frame(), 32773);
    return RunUntilIdle(&frame()) && frame().m_nLoadResult == 1;
  }
  std::string pane() { return ReadNativeStatusBar(frame()).at(1); }
  // The Run menu's items and the tool bar's buttons as the widgets show them.
  bool menuEnabled(int id) {
    for (int m = 0; m < frame().GetMenu().GetMenuItemCount(); ++m) OpenNativeMenu(frame(), m);
    for (const NativeMenu& menu : ReadNativeMenuBar(frame()))
      for (const NativeMenuItem& item : menu.items)
        if (item.id == id) return item.enabled;
    ADD_FAILURE() << "no menu item " << id;
    return false;
  }
  bool toolEnabled(int id) {
    for (const NativeTool& tool : ReadNativeToolBar(frame()))
      if (tool.id == id) return tool.enabled;
    ADD_FAILURE() << "no tool button " << id;
    return false;
  }
  DWORD pc() {
    CPcAddress address;
    app->m_pRegisterCmd->GetPC(address);
    return address.GetLinear();
  }
  DWORD dataAddress(const char* symbol) {
    EXPECT_TRUE(g_pAnlyExp->ExpAddress(symbol, pc())) << symbol;
    return static_cast<DWORD>(g_pAnlyExp->GetAddress());
  }
  // The simulator answers memory reads while it runs, too.
  WORD dataWord(const char* symbol) { return dataWordAt(dataAddress(symbol)); }
  WORD dataWordAt(DWORD at) {
    CDataAddress address(at);
    CByteCell low = app->m_pDataMem->ReadByteAt(address);
    CByteCell high = app->m_pDataMem->ReadByteAt(CDataAddress(address.GetLinear() + 1));
    return static_cast<WORD>(low.m_nValue | high.m_nValue << 8);
  }
};

}  // namespace

TEST(VexoSessionSmoke, LoadExecuteBreakStepAndResetFromTheMenusAndKeys) {
  SessionOnScreen s;
  ASSERT_TRUE(s.startAndLoad());

  s.app->m_bLogEmulationTime = 1;  // as the Others page sets it
  const DWORD result = s.dataAddress("_result");
  PressKey(s.frame(), VK_F5, 0);
  ASSERT_TRUE(RunUntil([&] { return s.pane() == "Emulating..."; }));
  for (int id : {32802, 32807, 32799}) {
    EXPECT_FALSE(s.menuEnabled(id)) << id;
    EXPECT_FALSE(s.toolEnabled(id)) << id;
  }
  EXPECT_TRUE(s.menuEnabled(32803));
  EXPECT_TRUE(s.toolEnabled(32803));

  // Break only once call.c has done its work, however slowly this machine runs it.
  ASSERT_TRUE(RunUntil([&] { return s.dataWordAt(result) == 32; }));
  PressKey(s.frame(), VK_F5, FSHIFT);
  ASSERT_TRUE(RunUntil([&] { return !s.app->m_bRunning && s.pane().empty(); }));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_NE(g_pLogFrame, nullptr);
  const std::string stamp = "\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d";
  const std::string log = ReadNativeChildText(*g_pLogFrame);
  EXPECT_TRUE(std::regex_match(log, std::regex("\nEmulation start : " + stamp + "\nEmulation break : " + stamp)))
      << log;
  // The shown log window's project record: its frame at 0,0, 620 by 400.
  std::ostringstream record;
  ASSERT_EQ(FirstLogView()->WriteProjectRecord(record), 1);
  const std::string bytes = record.str();
  ASSERT_EQ(bytes.size(), 48u);
  EXPECT_EQ(bytes.substr(0, 3), std::string("\x16\x2D\x00", 3));
  auto field = [&](int n) {
    return static_cast<BYTE>(bytes[3 + n * 4]) | static_cast<BYTE>(bytes[4 + n * 4]) << 8;
  };
  EXPECT_EQ(field(7), 0) << "left";
  EXPECT_EQ(field(8), 620) << "right";
  EXPECT_EQ(field(9), 0) << "top";
  EXPECT_EQ(field(10), 400) << "bottom";
  EXPECT_EQ(s.dataWord("_result"), 32) << "weigh(10, 4, 2)";
  EXPECT_FALSE(SaveScreenshot(s.frame(), "VexoSessionAfterBreak").empty());

  // The run ended in the start-up code's closing branch to itself; Reset puts the
  // program counter on the reset vector, where a step moves it on.
  PressKey(s.frame(), VK_F5, FCONTROL);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  CMemWord vector;
  s.app->m_pCodeMem->Seek(CCodeAddress(2)).ReadWord(vector);
  EXPECT_EQ(s.pc(), vector.m_wValue);

  CDasmVexo dasm(&s.app->m_DbgInfo);
  const DWORD before = s.pc();
  const DWORD next = dasm.GetNextAdrs(before);
  bool stepShown = false;
  PressKey(s.frame(), VK_F11, 0);
  ASSERT_TRUE(RunUntil([&] {
    stepShown = stepShown || s.pane() == "STEP";
    return stepShown && !s.app->m_bStepping && s.pane().empty();
  }));
  EXPECT_EQ(s.pc(), next);

  s.app->OnViewLog();  // hidden
  std::ostringstream hidden;
  FirstLogView()->WriteProjectRecord(hidden);
  EXPECT_TRUE(hidden.str().empty()) << "a hidden log window has no record";
  // The keys still reach the frame once the window that had them is hidden.
  const DWORD after = dasm.GetNextAdrs(next);
  PressKey(s.frame(), VK_F11, 0);
  ASSERT_TRUE(RunUntil([&] { return s.pc() == after && !s.app->m_bStepping; })) << std::hex << s.pc();

  // A close that goes through keeps the window's place, and the next start puts the
  // window there.
  WINDOWPLACEMENT moved;
  ASSERT_TRUE(s.frame().GetWindowPlacement(&moved));
  moved.rcNormalPosition = RECT{64, 48, 64 + 900, 48 + 640};
  ASSERT_TRUE(s.frame().SetWindowPlacement(&moved));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  s.f.ui.QueueAnswer(IDOK);
  s.f.ui.QueueAnswer(IDNO);  // the project is not saved
  s.frame().SendMessage(WM_CLOSE);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_FALSE(s.frame().IsWindow());
  auto expectPlace = [&](const WINDOWPLACEMENT& wp, const char* what) {
    const RECT& r = wp.rcNormalPosition;
    EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}), std::vector<LONG>({64, 48, 964, 688})) << what;
  };
  WINDOWPLACEMENT kept;
  ASSERT_TRUE(ReadViewPosition(*s.app, &kept));
  expectPlace(kept, "kept");
  s.app->ExitInstance();
  s.makeApp();
  ASSERT_TRUE(s.app->InitInstance());
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  WINDOWPLACEMENT placed;
  ASSERT_TRUE(s.frame().GetWindowPlacement(&placed));
  expectPlace(placed, "at the next start");
}

// A script's G run from Tool > Run macro with "Display dialog box while executing program"
// on: the "Emulating" box stands while the program runs (its closing endless loop), and
// its Stop forces the break, after which the script goes on.
TEST(VexoSessionSmoke, AMacroRunShowsTheEmulatingBoxWhoseStopBreaks) {
  SessionOnScreen s;
  ASSERT_TRUE(s.startAndLoad());

  s.app->m_bShowEmulationDialog = 1;  // as the Others page sets it
  const std::string script = s.f.path("run.mcr");
  std::ofstream(script) << "G\nDBS\n";
  bool boxShown = false;
  std::string title, picture;
  std::function<void()> pressStop = [&] {
    CEmulationDialog* box = s.app->m_pEmulationDialog;
    if (!box || !IsNativeDialogShown(*box) || !s.app->m_bRunning) {
      CallSoon(pressStop);  // until the run stands with its box
      return;
    }
    boxShown = true;
    title = ReadNativeDialogTitle(*box);
    picture = SaveScreenshot(*box, "VexoMacroEmulatingBox");
    ClickNativeButton(*box->GetDlgItem(CEmulationDialog::IDC_STOP));
  };
  CallSoon(pressStop);
  s.f.ui.QueueFileAnswer(script);
  ChooseNativeMenuItem(s.frame(), 32821);
  ASSERT_TRUE(RunUntil([&] { return s.frame().m_nMacroRunEnd != MacroRunEnd::NotStarted && !s.app->m_bMacroRunning; }));
  EXPECT_TRUE(boxShown);
  EXPECT_EQ(title, "Emulating");
  EXPECT_FALSE(picture.empty());
  EXPECT_EQ(s.app->m_pEmulationDialog, nullptr);
  EXPECT_FALSE(s.app->m_bRunning);
  EXPECT_EQ(s.frame().m_nMacroRunEnd, MacroRunEnd::Completed);
  const std::string log = FirstLogView()->GetText();
  EXPECT_NE(log.find("\n> G\n> DBS\nBreak status\n Force break"), std::string::npos) << log;
}

// Step out from the real Run menu after a step into weigh: the run ends on the
// instruction after the call in main, the pane shows the run and empties again.
TEST(VexoSessionSmoke, StepOutFromTheMenuReturnsToTheCaller) {
  SessionOnScreen s;
  ASSERT_TRUE(s.startAndLoad());
  auto symbol = [&](const char* name) {
    EXPECT_TRUE(g_pAnlyExp->ExpAddress(name, s.pc())) << name;
    return static_cast<DWORD>(g_pAnlyExp->GetAddress());
  };
  const DWORD weigh = symbol("_weigh");
  // The call of weigh in main, as the disassembly shows it.
  CDasmVexo dasm(&s.app->m_DbgInfo);
  DWORD call = symbol("_main");
  for (int n = 0; n < 100; ++n, call = dasm.GetNextAdrs(call)) {
    CString text;
    if (dasm.Disassemble(call)) dasm.GetDasmStr(text);
    if (text.str().rfind("BL _weigh", 0) == 0) break;
  }
  const DWORD after = dasm.GetNextAdrs(call);

  CExecutionCommand::GetTmpBrkPointCollection()->AddTail(CTmpBrkPointNode(CCodeAddress(call), 1, 1, 1));
  PressKey(s.frame(), VK_F5, 0);
  ASSERT_TRUE(RunUntil([&] { return !s.app->m_bRunning && s.pc() == call; })) << std::hex << s.pc();
  EXPECT_FALSE(s.menuEnabled(32808)) << "main is not left";
  PressKey(s.frame(), VK_F11, 0);
  ASSERT_TRUE(RunUntil([&] { return !s.app->m_bStepping && s.pc() == weigh; })) << std::hex << s.pc();
  ASSERT_TRUE(s.menuEnabled(32808));

  bool runShown = false;
  ChooseNativeMenuItem(s.frame(), 32808);
  ASSERT_TRUE(RunUntil([&] {
    runShown = runShown || s.pane() == "Emulating...";
    return runShown && !s.app->m_bRunning && s.pane().empty();
  }));
  EXPECT_EQ(s.pc(), after);
  EXPECT_FALSE(s.menuEnabled(32808)) << "back in main";
  EXPECT_FALSE(SaveScreenshot(s.frame(), "VexoStepOutFromTheMenu").empty());
}
