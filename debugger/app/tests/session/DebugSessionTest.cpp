// A debug session on the simulator through the routing a menu click or key takes, with
// the scripted service answering and the scripted clock moving the polling timer: the
// start-up that binds the simulator, File > Load program file, Execute, Force break, Step
// in and Reset; the ways a load fails, the ways start-up stops and the close.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <thread>

#include "AppFixture.h"
#include "CountingWindow.h"
#include "../SessionFolder.h"
#include "app/VexoApp.h"
#include "shell/VexoProfile.h"
#include "platform/Text.h"
#include "platform/ui/RecentFileList.h"
#include "target/ExecutionCommand.h"
#include "target/RegisterCommand.h"

namespace {

namespace fs = std::filesystem;

// The folder SimMain runs the tests in.
fs::path sessionFolder() { return std::getenv("VEXO_SIM_TEST_FOLDER"); }

constexpr UINT kLoadProgram = 32773, kReset = 32799, kExecute = 32802, kForceBreak = 32803, kStepIn = 32807;

struct Session {
  AppFixture f;
  SessionFolder folder;
  CVexoApp* app = nullptr;
  // The program folder is the session's, with the simulator's libraries, or with
  // ownFolder a fresh one that holds the chip's files, the profile and the simulator's
  // plug-ins but not the simulator.
  explicit Session(bool trg = true, bool dcl = true, std::vector<std::string> args = {"/NTD"},
                   std::string chip = "M610", bool ownFolder = false)
      : folder(ownFolder ? f.dir : sessionFolder(), 4, trg, dcl, chip) {
    if (ownFolder)
      for (const char* plugIn : {"Fennet.so", "Grisk.so"}) fs::create_symlink(sessionFolder() / plugIn, f.dir / plugIn);
    f.app.reset();
    auto vexo = std::make_unique<CVexoApp>(std::move(args));
    vexo->m_strProgramFolder = folder.folder.string() + "/";
    app = vexo.get();
    f.app = std::move(vexo);
  }
  ~Session() {
    if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
    AfxPumpPostedMessages();
    app->ExitInstance();
  }
  CMainFrame& frame() { return *app->GetMainFrame(); }
  bool enabled(UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(&frame(), TRUE);
    return ui.m_bEnabled;
  }
  std::string statusPane() {
    CCmdUI ui;
    ui.m_nID = StatusPaneId;
    ui.DoUpdate(&frame(), FALSE);
    return ui.m_strText.str();
  }
  // One polling period passes on the scripted clock.
  void tick(int ms = PollRunningMs) {
    f.ui.WaitMs(ms);
    AfxRunDueTimers();
  }
  // The simulator stops on its own thread: polling periods pass until the flag clears
  // (the count only bounds a target that never stops). The ticks it took.
  int tickWhile(BOOL CNqBaseApp::*flag, int ms) {
    int ticks = 0;
    for (; app->*flag && ticks < 100000; ++ticks) {
      tick(ms);
      std::this_thread::yield();
    }
    return ticks;
  }
  DWORD pc() {
    CPcAddress address;
    app->m_pRegisterCmd->GetPC(address);
    return address.GetLinear();
  }
  void load() {
    f.ui.QueueFileAnswer(folder.layProgram("prog.abs"));
    ASSERT_TRUE(frame().RunCommand(kLoadProgram));
    ASSERT_EQ(frame().m_nLoadResult, 1) << testing::PrintToString(boxTexts());
  }
  std::vector<std::string> recentFiles() const {
    std::vector<std::string> files;
    for (int i = 0; i < app->m_pRecentFileList->GetSize(); ++i)
      if (!(*app->m_pRecentFileList)[i].IsEmpty()) files.push_back((*app->m_pRecentFileList)[i].str());
    return files;
  }
  std::string log() {
    CLogView* view = FirstLogView();
    return view ? view->GetText() : "";
  }
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : f.ui.Boxes()) texts.push_back(box.text);
    return texts;
  }
};

}  // namespace

// One text of the session's target information replaced.
static void replaceInTrg(const fs::path& folder, const std::string& from, const std::string& to) {
  std::ifstream in(folder / "M610.TRG");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  text.replace(text.find(from), from.size(), to);
  std::ofstream(folder / "M610.TRG") << text;
}

TEST(DebugSession, LoadRunBreakStepAndResetOnTheSimulator) {
  Session s;
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
  EXPECT_EQ(s.app->m_nFrameResourceId, 279);
  EXPECT_TRUE(s.app->m_bStartupDone);
  s.load();
  const DWORD resetPc = s.pc();

  s.app->m_bLogEmulationTime = 1;  // as the Others page sets it
  ASSERT_TRUE(s.frame().RunCommand(kExecute));
  EXPECT_TRUE(s.app->m_bRunning);
  EXPECT_EQ(s.statusPane(), "Emulating...");
  for (UINT id : {kExecute, kStepIn, kReset}) EXPECT_FALSE(s.enabled(id)) << id;
  EXPECT_TRUE(s.enabled(kForceBreak));
  s.tick();
  EXPECT_TRUE(s.app->m_bRunning) << "the program loops";

  ASSERT_TRUE(s.frame().RunCommand(kForceBreak));
  EXPECT_TRUE(s.app->m_bForcedBreak);
  s.tickWhile(&CNqBaseApp::m_bRunning, PollRunningMs);
  EXPECT_FALSE(s.app->m_bRunning);
  EXPECT_EQ(s.statusPane(), "");
  EXPECT_FALSE(s.app->m_bForcedBreak);
  const std::string stamp = "\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d";
  EXPECT_TRUE(std::regex_match(s.log(), std::regex("\nEmulation start : " + stamp + "\nEmulation break : " + stamp)))
      << s.log();

  // Ticks while stopped ask the target nothing: the timer is gone.
  EXPECT_EQ(AfxRunDueTimers(), 0);
  s.tick();
  EXPECT_EQ(AfxRunDueTimers(), 0);

  const DWORD before = s.pc();
  ASSERT_TRUE(s.frame().RunCommand(kStepIn));
  EXPECT_EQ(s.statusPane(), "STEP");
  s.tickWhile(&CNqBaseApp::m_bStepping, PollSteppingMs);
  EXPECT_FALSE(s.app->m_bStepping);
  EXPECT_EQ(s.statusPane(), "");
  EXPECT_NE(s.pc(), before);

  ASSERT_TRUE(s.frame().RunCommand(kReset));
  EXPECT_EQ(s.pc(), resetPc);
  EXPECT_TRUE(s.boxTexts().empty()) << testing::PrintToString(s.boxTexts());
}

// The simulator's engine reads its description once, when start-up loads the library, and
// takes its plug-ins and the chip's SWI vector area from it: start-up writes it from the
// target information's simulator section and the device definition.
// (Here the library stays loaded for the whole test program, so the engine itself is not
// the one made at this start.)
TEST(DebugSession, StartUpWritesTheSimulatorDescriptionFromTheChipsFiles) {
  Session s(true, true, {"/NTD"}, "M630");
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
  std::ifstream description(sessionFolder() / "_default.cs8", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(description)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("[CORE]\r\nFAMILY_ID=J5\r\nSWI_VECTOR=0x80\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[MEMORY]\r\nNAME=FENNET.DLL\r\n\r\n[DEBUG]\r\nNAME=GRISK.DLL\r\n"), std::string::npos) << text;
  EXPECT_TRUE(s.boxTexts().empty()) << testing::PrintToString(s.boxTexts());
}

TEST(DebugSession, CommandsWhileRunningSteppingOrBusyDoNothing) {
  Session s;
  ASSERT_TRUE(s.app->InitInstance());
  s.load();
  struct Case {
    const char* name;
    BOOL CNqBaseApp::*flag;
  } cases[] = {{"running", &CNqBaseApp::m_bRunning}, {"stepping", &CNqBaseApp::m_bStepping},
               {"busy", &CNqBaseApp::m_bBusy}, {"macro", &CNqBaseApp::m_bMacroRunning}};
  const DWORD pc = s.pc();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.app->*c.flag = 1;
    for (UINT id : {kExecute, kStepIn, kReset}) EXPECT_FALSE(s.frame().RunCommand(id)) << id;
    // As a view calls it: the handler's own guard, which a macro does not pass (the
    // macro's own run commands call it).
    if (c.flag != &CNqBaseApp::m_bMacroRunning) s.frame().OnRunExecute();
    s.app->*c.flag = 0;
    EXPECT_EQ(s.pc(), pc);
    EXPECT_EQ(AfxRunDueTimers(), 0);
  }
}

// A damaged file shows the reader's message and leaves the session as it was: not busy,
// the windows enabled and not refreshed, the target not reset, the recent-file list as it
// was and no load image.
TEST(DebugSession, ADamagedProgramFileLeavesTheSessionAsItWas) {
  Session s;
  ASSERT_TRUE(s.app->InitInstance());
  s.load();
  CountingWindow window(*s.app, g_pCodeTemplate);
  ASSERT_TRUE(s.frame().RunCommand(kStepIn));
  s.tickWhile(&CNqBaseApp::m_bStepping, PollSteppingMs);
  const DWORD pc = s.pc();
  const std::vector<std::string> recent = s.recentFiles();
  ASSERT_EQ(recent.size(), 1u);
  ASSERT_TRUE(s.app->m_wLoadOptions & LOAD_RESET) << "Reset system is on";

  s.f.ui.QueueFileAnswer(s.folder.layProgram("damaged.abs", true));
  ASSERT_TRUE(s.frame().RunCommand(kLoadProgram));
  EXPECT_EQ(s.boxTexts(), std::vector<std::string>{"Error reading file"});
  EXPECT_EQ(s.frame().m_nLoadResult, 0);
  EXPECT_FALSE(s.app->m_bBusy);
  EXPECT_TRUE(window.frame().IsWindowEnabled());
  EXPECT_EQ(window.updates(), 0);
  EXPECT_EQ(s.pc(), pc) << "no reset";
  EXPECT_EQ(s.recentFiles(), recent);
  EXPECT_EQ(s.app->m_nImageBufferTop, 0);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(s.app->m_apImageBuffer[i], nullptr) << i;
    EXPECT_EQ(s.app->m_anImageOfSegment[i], -1) << i;
  }

  // The good file again: reset, refreshed, the windows enabled.
  s.f.ui.QueueFileAnswer(s.folder.layProgram("prog.abs"));
  ASSERT_TRUE(s.frame().RunCommand(kLoadProgram));
  EXPECT_EQ(s.frame().m_nLoadResult, 1);
  EXPECT_EQ(window.updates(), 1);
  EXPECT_TRUE(window.frame().IsWindowEnabled());
  EXPECT_NE(s.pc(), pc);
}

// An address range the load cannot take shows why and opens the dialog again, with what
// was typed still in its fields; nothing is loaded until a range is taken.
TEST(DebugSession, ARefusedAddressRangeShowsWhyAndAsksAgain) {
  Session s;
  ASSERT_TRUE(s.app->InitInstance());
  const std::string beyond = platform::format("0%XH", static_cast<unsigned>(g_dwCodeEnd + 1));
  struct Case {
    const char* name;
    std::string start, end;
    const char* message;
  } cases[] = {
      {"start above end", "200H", "100H", "Invalid address range specified\r\nStarting address greater than end"},
      {"end above the code end", "0", beyond, "Specified address out of valid range"},
      {"start above the code end, and above end", beyond, "100H", "Specified address out of valid range"},
  };
  const std::string path = s.folder.layProgram("prog.abs");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.f.ui.QueueFileAnswer(path, c.start, c.end);
    s.f.ui.QueueFileAnswer("");
    const std::size_t boxes = s.f.ui.Boxes().size(), events = s.f.ui.Events().size();
    ASSERT_TRUE(s.frame().RunCommand(kLoadProgram));
    ASSERT_EQ(s.f.ui.Boxes().size(), boxes + 1);
    EXPECT_EQ(s.f.ui.Boxes().back().text, c.message);
    EXPECT_EQ(std::vector<std::string>(s.f.ui.Events().begin() + static_cast<long>(events), s.f.ui.Events().end()),
              std::vector<std::string>(2, "file Load program file"));
    EXPECT_TRUE(s.recentFiles().empty()) << "nothing loaded";
  }
  // A range inside the code loads.
  s.f.ui.QueueFileAnswer(path, "0", platform::format("0%XH", static_cast<unsigned>(g_dwCodeEnd)));
  ASSERT_TRUE(s.frame().RunCommand(kLoadProgram));
  EXPECT_EQ(s.frame().m_nLoadResult, 1);
  EXPECT_EQ(s.recentFiles(), std::vector<std::string>{path});
}

// Each way start-up stops tells why and leaves no window; the simulator's library is
// not kept loaded.
TEST(DebugSession, StartUpStopsWithAClearMessageAndNoWindow) {
  const fs::path stub = fs::path(VEXO_SIVRO_STUB_DIR) / "libSivro.so";
  struct Case {
    const char* name;
    bool trg, dcl, ownFolder;
    std::function<void(const fs::path& programFolder)> prepare;
    std::vector<std::string> message;  // the parts the message holds
  } cases[] = {
      {"no target information", false, true, false, nullptr,
       {"Target information file(.TRG) not found.", "Trg/M610.TRG"}},
      {"a memory map of more than 4096 ranges", true, true, false,
       [](const fs::path& folder) {
         std::ifstream in(folder / "M610.TRG");
         std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
         text.replace(text.find("[MMAP]\nNUMBER=1"), 15, "[MMAP]\nNUMBER=4097");
         std::ofstream(folder / "M610.TRG") << text;
       },
       {"Invalid TRG file format. Terminate VEXO debugger.\n[MMAP] NUMBER=4097"}},
      {"a memory-model rule neither TRUE nor FALSE", true, true, false,
       [](const fs::path& folder) {
         replaceInTrg(folder, "MEMMODEL_NOTDEPEND_ON_MEMSIZE=FALSE", "MEMMODEL_NOTDEPEND_ON_MEMSIZE=YES");
       },
       {"Invalid TRG file format. Terminate VEXO debugger."}},
      {"an independent memory model neither SMALL nor LARGE", true, true, false,
       [](const fs::path& folder) {
         replaceInTrg(folder, "MEMMODEL_NOTDEPEND_ON_MEMSIZE=FALSE", "MEMMODEL_NOTDEPEND_ON_MEMSIZE=TRUE");
         replaceInTrg(folder, "MEMMODEL=SMALL", "MEMMODEL=MEDIUM");
       },
       {"Invalid TRG file format. Terminate VEXO debugger."}},
      {"no device definition", true, false, false, nullptr, {"DCL file not found."}},
      {"no simulator library", true, true, true, nullptr, {"Sivro.dll not found.", "library not found: Sivro.dll"}},
      {"a simulator library that does not load", true, true, true,
       [](const fs::path& folder) { std::ofstream(folder / "libSivro.so") << "not a library\n"; },
       {"Sivro.dll not found.", "libSivro.so"}},
      {"a simulator library without one entry point", true, true, true,
       [&stub](const fs::path& folder) { fs::create_symlink(stub, folder / "libSivro.so"); },
       {"Invalid simulator DLL."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s(c.trg, c.dcl, {"/NTD"}, "M610", c.ownFolder);
    if (c.prepare) c.prepare(s.folder.folder);
    EXPECT_FALSE(s.app->InitInstance());
    EXPECT_EQ(s.app->m_pMainWnd, nullptr);
    EXPECT_FALSE(s.frame().IsWindow());
    EXPECT_FALSE(s.app->m_SimulatorLibrary.isLoaded());
    EXPECT_FALSE(s.app->m_bStartupDone);
    ASSERT_EQ(s.f.ui.Boxes().size(), 1u) << testing::PrintToString(s.boxTexts());
    for (const std::string& part : c.message)
      EXPECT_NE(s.f.ui.Boxes()[0].text.find(part), std::string::npos) << s.f.ui.Boxes()[0].text;
  }
}

// Restricts the size of the files this process writes for a scope: a write beyond it
// fails (as on a full disk) instead of ending the process.
struct FileSizeLimit {
  rlimit old{};
  void (*oldHandler)(int);
  explicit FileSizeLimit(rlim_t bytes) : oldHandler(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit limit = old;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
  }
};

TEST(DebugSession, ADescriptionThatCannotBeWrittenStopsStartUpAndKeepsTheOldOne) {
  Session s;
  const fs::path description = sessionFolder() / "_default.cs8";
  const std::string old = "[CORE]\r\nFAMILY_ID=J5\r\n";
  std::ofstream(description, std::ios::binary) << old;
  BOOL started;
  {
    FileSizeLimit limit(old.size());
    started = s.app->InitInstance();
  }
  EXPECT_FALSE(started);
  EXPECT_EQ(s.app->m_pMainWnd, nullptr);
  EXPECT_FALSE(s.app->m_SimulatorLibrary.isLoaded());
  std::ifstream in(description, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), old);
  ASSERT_EQ(s.f.ui.Boxes().size(), 1u) << testing::PrintToString(s.boxTexts());
  EXPECT_EQ(s.f.ui.Boxes()[0].text.rfind("Cannot open _default.cs8 file.", 0), 0u) << s.f.ui.Boxes()[0].text;
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(sessionFolder()))
    if (entry.path().filename().string().find("_default.cs8") != std::string::npos) left.push_back(entry.path());
  EXPECT_EQ(left, std::vector<std::string>{description.string()}) << "no temporary file stays";
}

TEST(DebugSession, ClosingWhileTheSimulatorRunsStopsItFirst) {
  Session s;
  ASSERT_TRUE(s.app->InitInstance());
  s.load();
  ASSERT_TRUE(s.frame().RunCommand(kExecute));
  WriteSetting(*s.app, IntSetting::ExitOnEmulation, 1);
  s.f.ui.QueueAnswer(IDCANCEL);
  s.frame().SendMessage(WM_CLOSE);
  EXPECT_TRUE(s.frame().IsWindow()) << "Cancel keeps Vexo open";
  EXPECT_TRUE(s.app->m_bRunning);

  // A stop the simulator refuses keeps Vexo open, and running.
  const auto simStop = s.app->m_pfnSim.SimStop;
  s.app->m_pfnSim.SimStop = [] { return int32_t{-1}; };
  s.f.ui.QueueAnswer(IDOK);
  s.frame().SendMessage(WM_CLOSE);
  s.app->m_pfnSim.SimStop = simStop;
  EXPECT_TRUE(s.frame().IsWindow());
  EXPECT_TRUE(s.app->m_bRunning);
  EXPECT_FALSE(s.app->m_bForceBreakDone);
  EXPECT_EQ(ReadSetting(*s.app, IntSetting::ExitOnEmulation), 1u) << "not written";

  s.f.ui.QueueAnswer(IDOK);
  s.f.ui.QueueAnswer(IDNO);  // the project is not saved
  s.frame().SendMessage(WM_CLOSE);
  EXPECT_FALSE(s.frame().IsWindow());
  EXPECT_FALSE(s.app->m_bRunning);
  EXPECT_TRUE(s.app->m_bForceBreakDone);
  EXPECT_EQ(ReadSetting(*s.app, IntSetting::ExitOnEmulation), 0u);
  EXPECT_EQ(AfxRunDueTimers(), 0) << "no timer outlives the frame";
  ASSERT_EQ(s.f.ui.Boxes().size(), 5u) << testing::PrintToString(s.boxTexts());
  EXPECT_EQ(s.f.ui.Boxes()[4].text, "Save current settings to project file?");
  for (std::size_t i : {0, 1, 3}) EXPECT_EQ(s.f.ui.Boxes()[i].text, "Terminate Vexo debugger?") << i;
  EXPECT_EQ(s.f.ui.Boxes()[2].text.rfind("ICE error", 0), 0u) << "the refusal's own message: " << s.f.ui.Boxes()[2].text;
}
