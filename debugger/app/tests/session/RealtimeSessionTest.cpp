// The real-time windows in whole sessions: on the scripted emulator of kind 8 the monitor
// and the watch window's real-time tab follow RAM that changes while the program runs
// (the test changes the emulator's RAM between the polling ticks, as a counting program
// would), Execute and G switch the watch window to the real-time tab, and the break
// refills every cell; on the simulator the real-time tab takes 32 addresses and reads
// data memory while the program runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "EmulatorSession.h"
#include "FakeIceMemory.h"
#include "FakeIceRealtime.h"
#include "OnChipSession.h"
#include "frame/MainFrame.h"
#include "memory/RealTimeRamView.h"
#include "target/ExecutionCommand.h"
#include "watch/RealTimeWatchView.h"
#include "watch/WatchMainView.h"

namespace {

namespace fs = std::filesystem;

constexpr DWORD kAreaStart = 0xE000, kAreaEnd = 0xE9C3;  // 2,500 bytes of data RAM
constexpr DWORD kCounter = 0xE010;
constexpr uint16_t kFakeDataKind = 0x3011;

// One text of the session folder's target information replaced.
void editTrg(const fs::path& folder, const std::string& from, const std::string& to) {
  std::ifstream in(folder / "M610.TRG");
  std::string trg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_NE(trg.find(from), std::string::npos) << from;
  trg.replace(trg.find(from), from.size(), to);
  std::ofstream(folder / "M610.TRG") << trg;
}

template <class View>
View* firstView(CMultiDocTemplate* docTemplate) {
  POSITION pos = docTemplate ? docTemplate->GetFirstDocPosition() : nullptr;
  if (!pos) return nullptr;
  CDocument* doc = docTemplate->GetNextDoc(pos);
  POSITION v = doc->GetFirstViewPosition();
  return v ? dynamic_cast<View*>(doc->GetNextView(v)) : nullptr;
}

// A session of kind 8 whose data RAM is the 2,500 bytes, the program loaded at start.
struct RealtimeSession : OnChipSession {
  RealtimeSession() : OnChipSession(8) {
    editTrg(folder.folder, "ENDADRS1=0EFFFH", "ENDADRS1=0E9C3H");
    const fs::path path = folder.folder / "run.abs";
    fs::copy_file(VEXO_ABS_PROGRAM, path, fs::copy_options::overwrite_existing);
    folder.names.push_back("run.abs");
    makeApp({"/NTD", path.string()});
    EXPECT_TRUE(app->InitInstance()) << testing::PrintToString(boxTexts());
    for (DWORD a = kAreaStart; a <= kAreaEnd; ++a) setRam(a, static_cast<uint8_t>(a));
  }
  CMainFrame& frame() { return *app->GetMainFrame(); }
  // The emulator's RAM as the real-time reads and the plain reads of a stopped target
  // see it.
  void setRam(DWORD address, uint8_t value) {
    ice.model<FakeRealtimeModel>().ram[address] = value;
    ice.model<FakeMemoryModel>().set(kFakeDataKind, address, value);
  }
  CWatchMainView* watch() { return firstView<CWatchMainView>(g_pWatchTemplate); }
  CRealTimeRamView* monitor() { return firstView<CRealTimeRamView>(g_pRealTimeRamTemplate); }
  // The watch window with the counter on its real-time tab, left on Watch 1.
  void watchCounter() {
    app->m_bActivateRealtimeWatch = 1;
    app->OnViewWatch();
    ASSERT_NE(watch(), nullptr);
    ASSERT_TRUE(watch()->SelectPage(4));
    ASSERT_TRUE(watch()->ActiveRealTimeView()->AddWatchItemCopy(
        CWatchItemNode("0E010H", nullptr, 1, 1, 1, 0, 0, EXP_MODE_ASM)));
    ASSERT_TRUE(watch()->SelectPage(0));
  }
  void runFor(int polls) {
    FakeRun r;
    r.runningPolls = polls;
    run().script.push_back(r);
  }
  uint32_t lastBlock() const {
    const FakeBytes r = ice.lastRequest(kFakeRealramRd);
    return r.size() >= 4 ? uint32_t{r[2]} << 8 | r[3] : 0;
  }
  std::string cell(DWORD address) {
    const int i = static_cast<int>(address - kAreaStart);
    return monitor()->List().GetItemText(i / 16, i % 16 + 1).str();
  }
  std::string watchValue() { return watch()->ActiveRealTimeView()->List().GetItemText(0, 2).str(); }
};

TEST(RealtimeSession, WhileKindEightRunsTheMonitorAndTheRealTimeTabFollowTheRam) {
  RealtimeSession s;
  s.watchCounter();
  s.app->OnViewRealTimeRam();
  ASSERT_NE(s.monitor(), nullptr);
  EXPECT_EQ(s.monitor()->List().GetItemCount(), (2500 + 15) / 16);
  EXPECT_EQ(s.cell(kCounter), "10");

  s.setRam(kCounter, 1);
  s.setRam(kCounter + 1, 0);
  s.runFor(30);
  s.frame().OnRunExecute();
  ASSERT_TRUE(s.app->m_bRunning);
  EXPECT_EQ(g_nActiveWatchTab, 4) << "the option switches the window to the real-time tab";
  std::vector<uint32_t> blocks;
  for (int i = 0; i < 4; ++i) {
    s.tick();
    blocks.push_back(s.lastBlock());
  }
  EXPECT_EQ(blocks, (std::vector<uint32_t>{1024, 1024, 452, 1024})) << "the area in blocks, wrapping to its start";
  s.tick();
  EXPECT_EQ(s.cell(kCounter), "01");
  EXPECT_EQ(s.watchValue(), "0001H");

  // The program counts: the next pass over the first block brings the new value.
  s.setRam(kCounter, 2);
  for (int i = 0; i < 4; ++i) s.tick();
  EXPECT_EQ(s.cell(kCounter), "02");
  EXPECT_EQ(s.watchValue(), "0002H");

  // At the break a full pass refreshes every cell.
  for (DWORD a = kAreaStart; a <= kAreaEnd; ++a) s.setRam(a, static_cast<uint8_t>(~a));
  s.run().pollsLeft = 0;
  for (int i = 0; i < 40 && s.app->m_bRunning; ++i) s.tick();
  ASSERT_FALSE(s.app->m_bRunning);
  for (DWORD a = kAreaStart; a <= kAreaEnd; a += 97) {
    SCOPED_TRACE(a);
    EXPECT_EQ(s.cell(a), RealtimeCellText(static_cast<BYTE>(~a)).str());
  }
  EXPECT_EQ(s.cell(kAreaEnd), RealtimeCellText(static_cast<BYTE>(~kAreaEnd)).str());
}

TEST(RealtimeSession, AStepEndOnKindEightReadsTheWholeAreaFromItsStart) {
  RealtimeSession s;
  s.app->OnViewRealTimeRam();
  ASSERT_NE(s.monitor(), nullptr);
  s.frame().m_dwRealtimeSampleAddr = 0xE400;
  s.setRam(kAreaEnd, 0x3C);
  s.ice.clearCounts();
  FakeRun step;
  step.runningPolls = 1;
  s.run().script.push_back(step);
  s.frame().OnRunStepIn();
  for (int i = 0; i < 10 && s.app->m_bStepping; ++i) s.tick();
  ASSERT_FALSE(s.app->m_bStepping);
  EXPECT_EQ(s.ice.count(kFakeRealramRd), 3) << "a pass of three blocks";
  EXPECT_EQ(s.frame().m_dwRealtimeSampleAddr, kAreaStart);
  EXPECT_EQ(s.cell(kAreaEnd), "3C");
}

TEST(RealtimeSession, GOnKindEightSwitchesToTheRealTimeTabAndSamplesBeforeTheRun) {
  RealtimeSession s;
  s.watchCounter();
  s.app->OnViewRealTimeRam();
  s.setRam(kCounter, 0x44);
  s.runFor(2);
  s.ice.clearCounts();
  RunScriptForLog(s.frame(), s.f.path("go.mcr"), "G\n");
  EXPECT_EQ(g_nActiveWatchTab, 4);
  EXPECT_GE(s.ice.count(kFakeRealramRd), 3) << "the whole area before the run";
  EXPECT_EQ(s.cell(kCounter), "44");
  EXPECT_FALSE(s.app->m_bRunning);
}

// The simulator's session: M610 whose target information reads RAM while running,
// prog.abs, which never writes its communal area BUF.
struct SimulatorSession {
  AppFixture f;
  SessionFolder folder{std::getenv("VEXO_SIM_TEST_FOLDER"), 4};
  CVexoApp* app = nullptr;
  SimulatorSession() {
    editTrg(folder.folder, "[SIMFUNC]\n", "[SIMFUNC]\nRTRAMREAD=ENABLE\n");
    app = MakeSessionApp(f, folder.folder);
    EXPECT_TRUE(app->InitInstance());
    f.ui.QueueFileAnswer(folder.layProgram("prog.abs"));
    EXPECT_TRUE(app->GetMainFrame()->RunCommand(32773));
  }
  ~SimulatorSession() { EndSessionApp(app); }
  CWatchMainView* watch() { return firstView<CWatchMainView>(g_pWatchTemplate); }
  void tick() {
    f.ui.WaitMs(PollRunningMs);
    AfxRunDueTimers();
  }
};

TEST(RealtimeSession, OnTheSimulatorTheRealTimeTabTakes32AddressesAndReadsDataMemoryWhileRunning) {
  SimulatorSession s;
  ASSERT_TRUE(s.app->m_bHasRealtimeRamRead) << "the target information's RTRAMREAD";
  s.app->OnViewWatch();
  ASSERT_NE(s.watch(), nullptr);
  ASSERT_EQ(s.watch()->GetTabCtrl().GetItemCount(), 5);
  ASSERT_TRUE(s.watch()->SelectPage(4));
  CRealTimeWatchView& tab = *s.watch()->ActiveRealTimeView();
  for (int i = 0; i < 33; ++i) {
    char expression[16];
    std::snprintf(expression, sizeof expression, "0%04XH", 0xEFFC - 2 * i);
    tab.AddWatchItemCopy(CWatchItemNode(expression, nullptr, 1, 0, 1, 0, 0, EXP_MODE_ASM));
  }
  EXPECT_EQ(tab.GetItemCount(), 32);
  ASSERT_EQ(s.f.ui.Boxes().size(), 1u);
  EXPECT_EQ(s.f.ui.Boxes()[0].text, "Too many RAM address.");

  ASSERT_TRUE(s.app->GetMainFrame()->RunCommand(32802));
  ASSERT_TRUE(s.app->m_bRunning);
  for (BYTE value : {0x5A, 0x5B}) {
    SCOPED_TRACE(int{value});
    ASSERT_EQ(s.app->m_pfnSim.WriteDataMemory(0xEFFC, 1, &value), 0);
    s.tick();
    EXPECT_EQ(tab.List().GetItemText(0, 2).str(), RealtimeValueText(0, 2, value).str());
  }
  ASSERT_TRUE(s.app->GetMainFrame()->RunCommand(32803));
  for (int i = 0; i < 100000 && s.app->m_bRunning; ++i) {
    s.tick();
    std::this_thread::yield();
  }
  EXPECT_FALSE(s.app->m_bRunning);
}

}  // namespace
