#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "AppFixture.h"
#include "FakeIce.h"
#include "app/VexoApp.h"
#include "frame/AboutDialog.h"
#include "log/LogView.h"
#include "macrorun/MacroDispatch.h"
#include "platform/ui/DocView.h"
#include "platform/ui/RecentFileList.h"
#include "platform/ui/ToolPictures.h"
#include "platform/ui/ToolkitTesting.h"
#include "platform/ui/WxBackend.h"
#include "resources/VexoFrames.h"
#include "shell/ProgressBoxes.h"

namespace {

// The folder SimMain runs the tests in: the simulator's libraries beside the program.
std::filesystem::path programFolder() { return std::getenv("VEXO_SIM_TEST_FOLDER"); }

// Vexo's start-up in the test's program folder with the M610 chip's files and a profile
// without the settings dialog, the scripted service, on the real toolkit; the in-circuit
// emulator is the scripted one behind the USB device.
struct VexoOnScreen {
  CToolkitSession toolkit;
  AppFixture f;
  FakeIce ice;
  CVexoApp* app = nullptr;
  explicit VexoOnScreen(int iceType) {
    namespace fs = std::filesystem;
    cleanFolder();
    fs::copy_file(fs::path(VEXO_SESSION_DATA) / "M610.TRG", programFolder() / "M610.TRG");
    fs::copy_file(fs::path(J5_SOURCE_DIR) / "tests/chips/M610.dcl", programFolder() / "M610.DCL");
    std::ofstream(programFolder() / "vexo.ini") << "[Settings]\nTargetMCUName=M610\nOpenComDialog=0\n";
    if (iceType != 4) ice.attachUsb();
    f.app.reset();
    auto vexo = std::make_unique<CVexoApp>(std::vector<std::string>{"/NTD"});
    vexo->m_strProgramFolder = programFolder().string() + "/";
    app = vexo.get();
    f.app = std::move(vexo);
    app->SetProfileName(VexoProfilePath(app->m_strProgramFolder.str()).c_str());
    app->WriteProfileInt("Settings", "IceType", iceType);
  }
  ~VexoOnScreen() {
    if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
    RunUntilIdle();
    app->ExitInstance();
    cleanFolder();
  }
  static void cleanFolder() {
    for (const char* name : {"M610.TRG", "M610.DCL", "vexo.ini", "call.abs", "prog.abs", "session.mcr"})
      std::filesystem::remove(programFolder() / name);
  }
  CMainFrame& frame() { return *app->GetMainFrame(); }

  bool enabledByRule(UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(&frame(), TRUE);
    return ui.m_bEnabled;
  }
  // Every menu as the widgets show it equals the frame's resource table, each item
  // enabled as its rule says in the current state.
  void expectMenusMatchResources(int frameId) {
    const MenuDef* def = FindVexoMenu(static_cast<UINT>(frameId));
    for (int m = 0; m < def->count; ++m) OpenNativeMenu(frame(), m);
    std::vector<NativeMenu> menus = ReadNativeMenuBar(frame());
    ASSERT_EQ(static_cast<int>(menus.size()), def->count);
    for (int m = 0; m < def->count; ++m) {
      const MenuItemDef& popup = def->items[m];
      EXPECT_EQ(menus[m].title, popup.text);
      ASSERT_EQ(static_cast<int>(menus[m].items.size()), popup.count) << popup.text;
      for (int i = 0; i < popup.count; ++i) {
        const NativeMenuItem& item = menus[m].items[i];
        UINT id = popup.items[i].id;
        EXPECT_EQ(item.id, static_cast<int>(id)) << popup.text << " " << i;
        if (id == 0 || id == ID_FILE_MRU_FILE1) continue;
        EXPECT_EQ(item.label, popup.items[i].text);
        EXPECT_EQ(item.enabled, enabledByRule(id)) << id;
      }
    }
  }
};

}  // namespace

TEST(VexoFrameSmoke, TheEmulatorFrameStandsUpWithItsMenusInTheIdleAndTheRunningState) {
  VexoOnScreen vexo(2);
  ASSERT_TRUE(vexo.app->InitInstance());
  ASSERT_TRUE(RunUntilIdle(&vexo.frame()));
  EXPECT_EQ(vexo.app->m_nFrameResourceId, 104);
  EXPECT_EQ(ReadNativeTitle(vexo.frame()), "VEXO");
  vexo.expectMenusMatchResources(104);
  // Some items the idle state enables, for the record.
  EXPECT_TRUE(vexo.enabledByRule(32802));
  EXPECT_EQ(ReadNativeToolBar(vexo.frame()).size(), static_cast<size_t>(FindVexoToolBar(104)->count));
  std::vector<std::string> panes = ReadNativeStatusBar(vexo.frame());
  ASSERT_EQ(panes.size(), 2u);
  EXPECT_EQ(panes[1], "");
  EXPECT_FALSE(SaveScreenshot(vexo.frame(), "VexoFrame104").empty());

  vexo.app->m_bRunning = 1;
  vexo.frame().PostMessage(StatusPaneId);  // as the run commands wake the idle update
  ASSERT_TRUE(RunUntil([&] { return ReadNativeStatusBar(vexo.frame()).at(1) == "Emulating..."; }));
  vexo.expectMenusMatchResources(104);
  EXPECT_FALSE(vexo.enabledByRule(32802));
  bool executeButtonEnabled = true;
  for (const NativeTool& tool : ReadNativeToolBar(vexo.frame()))
    if (tool.id == 32802) executeButtonEnabled = tool.enabled;
  EXPECT_FALSE(executeButtonEnabled);
  vexo.app->m_bRunning = 0;
}

// The placement of a child frame on the desktop, as "left,top right,bottom" and its show
// state.
std::string placementOf(CMDIChildWnd& child) {
  WINDOWPLACEMENT wp;
  if (!child.GetWindowPlacement(&wp)) return "none";
  const RECT& r = wp.rcNormalPosition;
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + " " + std::to_string(wp.showCmd);
}

std::vector<std::string> windowMenuOf(const CFrameWnd& frame) {
  for (const NativeMenu& menu : ReadNativeMenuBar(frame))
    if (menu.title == "&Window") {
      std::vector<std::string> items;
      for (const NativeMenuItem& item : menu.items) items.push_back(item.label + (item.checked ? " *" : ""));
      return items;
    }
  return {};
}

TEST(VexoFrameSmoke, TheSimulatorFrameStandsUpWithItsOwnMenuAndChildFramesOnItsDesktop) {
  VexoOnScreen vexo(4);
  ASSERT_TRUE(vexo.app->InitInstance());
  ASSERT_TRUE(RunUntilIdle(&vexo.frame()));
  EXPECT_EQ(vexo.app->m_nFrameResourceId, 279);
  vexo.expectMenusMatchResources(279);

  // Three windows of the base template, as view management opens them.
  std::vector<CMDIChildWnd*> children;
  for (const char* title : {"Source", "Data", "Register"}) {
    CDocument* doc = g_pBaseTemplate->CreateNewDocument();
    auto* child = static_cast<CMDIChildWnd*>(g_pBaseTemplate->CreateNewFrame(doc));
    ASSERT_TRUE(child->LoadFrame(static_cast<UINT>(vexo.app->m_nFrameResourceId)));
    child->SetWindowText(title);
    g_pBaseTemplate->InitialUpdateFrame(child, doc);
    children.push_back(child);
  }
  g_nSourceWindows = 3;  // the arrangement commands need windows that view management counts
  ASSERT_TRUE(RunUntilIdle(&vexo.frame()));
  EXPECT_EQ(vexo.frame().MDIGetActive(), children[2]);
  std::vector<std::string> fixed = {"Cl&ose active window\tCtrl+F4", "Close &all", "&Replicate window", "",
                                    "&Cascade windows", "Tile &vertically", "Tile &horizontally", "", "&Update"};
  std::vector<std::string> listed = fixed;
  listed.insert(listed.end(), {"", "&1 Source", "&2 Data", "&3 Register *"});
  EXPECT_EQ(windowMenuOf(vexo.frame()), listed);

  ChooseNativeMenuItem(vexo.frame(), ID_WINDOW_TILE_HORZ);  // "Tile vertically": side by side
  ASSERT_TRUE(RunUntilIdle(&vexo.frame()));
  WINDOWPLACEMENT first, second;
  ASSERT_TRUE(children[2]->GetWindowPlacement(&first));
  ASSERT_TRUE(children[1]->GetWindowPlacement(&second));
  EXPECT_EQ(first.rcNormalPosition.left, 0);  // the active one first
  EXPECT_EQ(second.rcNormalPosition.left, first.rcNormalPosition.right);
  EXPECT_EQ(second.rcNormalPosition.top, 0);

  ChooseNativeMenuItem(vexo.frame(), ID_WINDOW_CASCADE);
  ASSERT_TRUE(RunUntilIdle(&vexo.frame()));
  EXPECT_EQ(placementOf(*children[0]).substr(0, 4), "0,0 ");
  ASSERT_TRUE(children[2]->GetWindowPlacement(&first));
  EXPECT_EQ(first.rcNormalPosition.left, 48);  // the active one on top, at the end of the run

  // Minimised to a caption at the foot; maximised, its title joins the frame's.
  children[0]->ShowWindow(SW_SHOWMINIMIZED);
  ASSERT_TRUE(RunUntilIdle(&vexo.frame()));
  // The screen grab of the toolkit shows the screen of its first use in a process only,
  // so each case takes one picture.
  EXPECT_FALSE(SaveScreenshot(vexo.frame(), "VexoFrame279Children").empty());
  children[1]->MDIActivate();
  children[1]->ShowWindow(SW_SHOWMAXIMIZED);
  ASSERT_TRUE(RunUntilIdle(&vexo.frame()));
  EXPECT_TRUE(children[0]->IsIconic());
  BOOL maximized = FALSE;
  EXPECT_EQ(vexo.frame().MDIGetActive(&maximized), children[1]);
  EXPECT_TRUE(maximized);
  EXPECT_EQ(ReadNativeTitle(vexo.frame()), "VEXO - [Data]");

  // Choosing a window of the list restores and activates it; closing one drops its entry.
  children[1]->ShowWindow(SW_RESTORE);
  ChooseNativeMenuItem(vexo.frame(), AFX_IDM_FIRST_MDICHILD);
  ASSERT_TRUE(RunUntilIdle(&vexo.frame()));
  EXPECT_EQ(vexo.frame().MDIGetActive(), children[0]);
  EXPECT_FALSE(children[0]->IsIconic());
  EXPECT_EQ(ReadNativeTitle(vexo.frame()), "VEXO");
  children[2]->SendMessage(WM_CLOSE);
  ASSERT_TRUE(RunUntilIdle(&vexo.frame()));
  listed = fixed;
  listed.insert(listed.end(), {"", "&1 Source *", "&2 Data"});
  EXPECT_EQ(windowMenuOf(vexo.frame()), listed);
  g_nSourceWindows = 0;
}

TEST(VexoDialogSmoke, TheAboutBoxAndTheProgressBoxesStandUpOverTheFrame) {
  VexoOnScreen vexo(4);
  ASSERT_TRUE(vexo.app->InitInstance());
  ASSERT_TRUE(RunUntilIdle(&vexo.frame()));
  // The libraries of the build stand beside the program.
  vexo.app->m_strProgramFolder = std::string(J5_BIN_DIR) + "/";

  CVexoAboutDialog about(&vexo.frame());
  std::vector<std::string> rows, version;
  std::string title, shot;
  CallSoon([&] {
    if (!RunUntil([&] { return IsNativeDialogShown(about); })) return;
    title = ReadNativeDialogTitle(about);
    rows = ReadNativeControl(about.m_list);
    version = ReadNativeControl(*about.GetDlgItem(1470));
    shot = SaveScreenshot(about, "VexoAboutBox");
    ClickNativeButton(*about.GetDlgItem(IDOK));
  });
  EXPECT_EQ(about.DoModal(), IDOK);
  EXPECT_EQ(title, "About Vexo");
  EXPECT_EQ(version, std::vector<std::string>{J5_FILE_VERSION});
  const std::string v = std::string(" | ") + J5_FILE_VERSION;
  EXPECT_EQ(rows, (std::vector<std::string>{"AMBREL.DLL" + v, "QUARN.DLL" + v, "LUMEVO.DLL" + v, "TAVIKA.DLL" + v,
                                            "GAMTEL.DLL" + v, "HOLVET.DLL" + v, "SIVRO.DLL" + v,
                                            "SIVROENGINE.DLL" + v, "MACROJ5BASE.DLL" + v, "MACROVEXOBASE.DLL" + v}));
  EXPECT_FALSE(shot.empty());

  CUiService* scripted = InstallToolkitUiService();
  {
    CLoadingDialog loading("Loading program file...");
    ASSERT_TRUE(loading.Create(CLoadingDialog::IDD));
    // Its own timer moves the bar while the operation gives no percentage.
    EXPECT_TRUE(RunUntil([&] { return loading.m_nPos >= 30 && ReadNativeBox("Loading...").bar >= 30; }));
    loading.DestroyWindow();
    CSavingDialog saving("Saving program file...");
    ASSERT_TRUE(saving.Create(CSavingDialog::IDD));
    saving.SetPercentText("0%");
    ASSERT_TRUE(saving.ContinueWork(42));
    ASSERT_TRUE(RunUntil([] { return ReadNativeBox("Saving").shown; }));
    NativeBox box = ReadNativeBox("Saving");
    EXPECT_EQ(box.labels, (std::vector<std::string>{"Saving program file...", "42%", "Stop"}));
    EXPECT_EQ(box.bar, 42);
    saving.DestroyWindow();
    EXPECT_FALSE(ReadNativeBox("Saving").shown);
  }
  SetUiService(scripted);
}

// Each button shows a picture of its own from the icon theme, not letters of its tip;
// buttons of one command (run and reset in normal and debug mode) share theirs.
TEST(VexoFrameSmoke, ToolButtonsShowThemedPicturesOfTheirOwn) {
  for (int iceType : {2, 4}) {
    SCOPED_TRACE(iceType);
    VexoOnScreen vexo(iceType);
    ASSERT_TRUE(vexo.app->InitInstance());
    ASSERT_TRUE(RunUntilIdle(&vexo.frame()));
    std::map<std::string, std::string> commandOfPicture;
    for (const NativeTool& tool : ReadNativeToolBar(vexo.frame())) {
      if (tool.id == 0) continue;
      SCOPED_TRACE(tool.tip);
      const char* name = ToolPictureName(static_cast<UINT>(tool.id));
      ASSERT_NE(name, nullptr);
      EXPECT_EQ(tool.picture, ThemedToolPictureDigest(name));
      EXPECT_NE(tool.picture, "");
      auto [it, fresh] = commandOfPicture.emplace(tool.picture, tool.tip);
      EXPECT_TRUE(fresh) << "the picture of " << it->second;
    }
    EXPECT_FALSE(SaveScreenshot(vexo.frame(), "VexoToolBar" + std::to_string(vexo.app->m_nFrameResourceId)).empty());
  }
}

// The labels of the File menu as the widgets hold them, the menu not opened.
std::vector<std::string> fileMenuLabels(const CFrameWnd& frame) {
  std::vector<NativeMenu> menus = ReadNativeMenuBar(frame);
  std::vector<std::string> labels;
  if (!menus.empty())
    for (const NativeMenuItem& item : menus[0].items) labels.push_back(item.label);
  return labels;
}

bool hasEntry(const std::vector<std::string>& labels, const std::string& number, const std::string& name) {
  return std::any_of(labels.begin(), labels.end(), [&](const std::string& label) {
    return label.rfind(number + " ", 0) == 0 && label.size() > name.size() + 3 &&
           label.substr(label.size() - name.size()) == name;
  });
}

// The recent files are in the File menu before it opens, the remembered ones from the
// start and a loaded program's from the load on: a menu that grows while it opens is
// drawn cut off.
TEST(VexoFrameSmoke, RecentFilesAreInTheFileMenuBeforeItOpens) {
  VexoOnScreen vexo(4);
  const std::string blink = vexo.f.path("blink.abs");
  vexo.app->WriteProfileString("Recent File List", "File1", blink.c_str());
  ASSERT_TRUE(vexo.app->InitInstance());
  ASSERT_TRUE(RunUntilIdle(&vexo.frame()));
  const MenuItemDef& file = FindVexoMenu(279)->items[0];
  std::vector<std::string> labels = fileMenuLabels(vexo.frame());
  ASSERT_EQ(labels.size(), static_cast<std::size_t>(file.count)) << "the entry in place of the remembered item";
  EXPECT_TRUE(hasEntry(labels, "&1", "blink.abs")) << testing::PrintToString(labels);
  EXPECT_EQ(labels.back(), file.items[file.count - 1].text);

  const std::filesystem::path program = programFolder() / "prog.abs";
  std::filesystem::copy_file(VEXO_ABS_PROGRAM, program);
  vexo.f.ui.QueueFileAnswer(program.string());
  ASSERT_TRUE(vexo.frame().RunCommand(32773));  // File > Load program file
  ASSERT_EQ(vexo.frame().m_nLoadResult, 1);
  ASSERT_TRUE(RunUntilIdle(&vexo.frame()));
  labels = fileMenuLabels(vexo.frame());
  ASSERT_EQ(labels.size(), static_cast<std::size_t>(file.count + 1));
  EXPECT_TRUE(hasEntry(labels, "&1", "prog.abs")) << testing::PrintToString(labels);
  EXPECT_TRUE(hasEntry(labels, "&2", "blink.abs")) << testing::PrintToString(labels);
  EXPECT_EQ(labels.back(), file.items[file.count - 1].text);
}

// What the widgets show while a script runs.
struct MacroRunState {
  std::string pane;
  bool logEditable = true, logEnabled = true, execute = true, runMacro = true, stopMacro = false;
};

bool menuItemEnabled(CFrameWnd& frame, int id) {
  for (int m = 0; m < frame.GetMenu().GetMenuItemCount(); ++m) OpenNativeMenu(frame, m);
  for (const NativeMenu& menu : ReadNativeMenuBar(frame))
    for (const NativeMenuItem& item : menu.items)
      if (item.id == id) return item.enabled;
  ADD_FAILURE() << "no menu item " << id;
  return false;
}

// Tool > Run macro from the real menu, the file dialog answering the script's name
// without its extension: while the script runs the widgets show the run, afterwards the
// script is a recent file and the log window holds the transcript.
TEST(VexoFrameSmoke, RunMacroFromTheMenuShowsTheRunAndLeavesItsTranscript) {
  constexpr int kExecute = 32802, kRunMacro = 32821, kStopMacro = 32822, kDcm = 300;
  VexoOnScreen vexo(4);
  // The log's colours come from the system's: a screenshot that can be read.
  vexo.f.ui.SetSysColor(COLOR_WINDOWTEXT, 0x000000);
  vexo.f.ui.SetSysColor(COLOR_WINDOW, 0xFFFFFF);
  ASSERT_TRUE(vexo.app->InitInstance());
  ASSERT_TRUE(RunUntilIdle(&vexo.frame()));
  std::filesystem::copy_file(VEXO_CALL_PROGRAM, programFolder() / "call.abs");
  const std::filesystem::path script = programFolder() / "session.mcr";
  std::ofstream(script) << "LOD call.abs\nDCM [0 1FH]\nECHO \"done\"\n";

  // The state is read where a long display lets the interface run between its lines.
  MacroRunState during;
  vexo.frame().m_macroBodies = DefaultMacroBodies();
  vexo.frame().m_macroBodies[kDcm] = [&](CMainFrame& frame, MacroInfo&) {
    during.pane = ReadNativeStatusBar(frame).at(1);
    during.logEditable = IsNativeChildTextEditable(*g_pLogFrame);
    during.logEnabled = IsNativeChildEnabled(*g_pLogFrame);
    during.execute = menuItemEnabled(frame, kExecute);
    during.runMacro = menuItemEnabled(frame, kRunMacro);
    during.stopMacro = menuItemEnabled(frame, kStopMacro);
  };
  vexo.f.ui.QueueFileAnswer((programFolder() / "session").string());
  ChooseNativeMenuItem(vexo.frame(), kRunMacro);
  ASSERT_TRUE(RunUntilIdle(&vexo.frame()));

  EXPECT_EQ(vexo.frame().m_nMacroRunEnd, MacroRunEnd::Completed);
  EXPECT_EQ(vexo.frame().m_nLoadResult, 1);
  EXPECT_EQ(during.pane, "MACRO");
  EXPECT_FALSE(during.logEditable);
  EXPECT_FALSE(during.logEnabled);
  EXPECT_FALSE(during.execute);
  EXPECT_FALSE(during.runMacro);
  EXPECT_TRUE(during.stopMacro);

  ASSERT_NE(g_pLogFrame, nullptr);
  EXPECT_EQ(ReadNativeChildText(*g_pLogFrame), "\n> LOD call.abs\n> DCM [0 1FH]\n> done");
  EXPECT_TRUE(IsNativeChildTextEditable(*g_pLogFrame));
  EXPECT_TRUE(IsNativeChildEnabled(*g_pLogFrame));
  EXPECT_TRUE(menuItemEnabled(vexo.frame(), kRunMacro));
  EXPECT_EQ(ReadNativeStatusBar(vexo.frame()).at(1), "");
  EXPECT_EQ((*vexo.app->m_pRecentFileList)[0].str(), script.string());
  EXPECT_TRUE(hasEntry(fileMenuLabels(vexo.frame()), "&1", "session.mcr"))
      << testing::PrintToString(fileMenuLabels(vexo.frame()));
  EXPECT_FALSE(SaveScreenshot(vexo.frame(), "VexoMacroRun").empty());
}
