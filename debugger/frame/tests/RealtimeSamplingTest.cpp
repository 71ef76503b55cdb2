// The frame's real-time RAM sampling and LCD picture on the scripted emulator of kind 8:
// the block and chunk plans, what one step and a full pass read and keep, what a failure
// leaves, and the LCD monitor command with the image-check program it starts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FakeIceMemory.h"
#include "FakeIceRealtime.h"
#include "MapFixtures.h"
#include "TargetBench.h"
#include "frame/MainFrame.h"
#include "frame/RealtimeSampling.h"
#include "lcdreader/LcdImage.h"
#include "resources/VexoResourceSet.h"
#include "resources/VexoStrings.h"
#include "target/ExecutionCommand.h"
#include "target/TargetResources.h"

namespace {

TEST(RealtimePlans, BlocksOfAPassAndWhereTheNextStarts) {
  struct Case {
    const char* name;
    DWORD start, end, position;
    RealtimeBlock block;
  } cases[] = {
      {"a small area in one block", 0xE000, 0xE3FF, 0, {0xE000, 0x400, 0xE000}},
      {"one byte", 0xE010, 0xE010, 0, {0xE010, 1, 0xE010}},
      {"2,500 bytes: first", 0xE000, 0xE9C3, 0, {0xE000, 0x400, 0xE400}},
      {"second", 0xE000, 0xE9C3, 0xE400, {0xE400, 0x400, 0xE800}},
      {"the short last one wraps", 0xE000, 0xE9C3, 0xE800, {0xE800, 452, 0xE000}},
      {"a position of another area starts afresh", 0xE000, 0xE9C3, 0xF000, {0xE000, 0x400, 0xE400}},
      {"an area from offset 0", 0x0000, 0x07FF, 0, {0x0000, 0x400, 0x0400}},
      {"a range that runs backwards gives its start", 0xE010, 0xE000, 0, {0xE010, 1, 0xE010}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RealtimeBlock b = PlanRealtimeBlock(c.position, DATARANGE(CDataAddress(c.start), CDataAddress(c.end)));
    EXPECT_EQ(b.start, c.block.start);
    EXPECT_EQ(b.length, c.block.length);
    EXPECT_EQ(b.next, c.block.next);
  }
}

TEST(RealtimePlans, LcdSizesChunksAndWhereTheirBytesLand) {
  EXPECT_EQ(LcdDataSize(24, 64), 256);
  EXPECT_EQ(LcdDataSize(16, 64), 128);
  EXPECT_EQ(LcdDataSize(0, 64), 0);
  EXPECT_EQ(LcdDataSize(17, 0x4000), 0) << "four times 16 K wraps to 0 in 16 bits";

  const std::vector<LcdChunk> chunks = PlanLcdChunks(2500);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].offset, 0);
  EXPECT_EQ(chunks[1].offset, 1024);
  EXPECT_EQ(chunks[2].offset, 2048);
  EXPECT_EQ(chunks[2].length, 452);
  EXPECT_TRUE(PlanLcdChunks(0).empty());

  std::vector<BYTE> image(kLcdImageBytes, 0xEE);
  std::vector<BYTE> reply(11 + 1024 + 8, 0);
  for (std::size_t i = 0; i < 11; ++i) reply[i] = static_cast<BYTE>(0xA0 + i);
  for (std::size_t i = 0; i < 1024 + 8; ++i) reply[11 + i] = static_cast<BYTE>(i);
  PlaceLcdChunk(image, 2500, chunks[0], reply.data(), 1024);
  EXPECT_EQ(image[0], 2500 & 0xFF);
  EXPECT_EQ(image[1], 2500 >> 8);
  EXPECT_EQ(image[2], 0xA0);
  EXPECT_EQ(image[12], 0xAA);
  EXPECT_EQ(image[13], 0);
  reply[11] = 0x77;
  // A later chunk's reply also starts with the information block, which is not taken;
  // a reply counting more bytes than were asked for gives only those.
  PlaceLcdChunk(image, 2500, chunks[1], reply.data(), 1024 + 8);
  EXPECT_EQ(image[1037], 0x77) << "data byte 1,024 at offset 1,037";
  EXPECT_EQ(image[2], 0xA0);
  EXPECT_EQ(image[13 + 2048], 0xEE) << "the third chunk's place is not touched";
  PlaceLcdChunk(image, 2500, chunks[2], reply.data(), 1024);
  EXPECT_EQ(image[13 + 2500], 0xEE) << "nothing past the picture";
}

// The frame with the execution command on the emulator, an area, two watch entries and
// the picture's shared memory of the test's own.
struct SamplerBench : TargetBench {
  CVexoResourceSet resources{StringLanguage::English};
  ScopedEnv suffix{"J5_LCD_NAME_SUFFIX", ("-" + std::to_string(::getpid())).c_str()};
  CExecutionCommand exec;
  CMainFrame frame;
  explicit SamplerBench(DWORD start = 0xE000, DWORD end = 0xE9C3) : TargetBench(8) {
    AfxSetResourceSet(&resources);
    useEmulator(8);
    app().m_pExecCmd = &exec;
    app().m_pMainWnd = &frame;
    app().m_RealTimeRange = DATARANGE(CDataAddress(start), CDataAddress(end));
    app().m_bRunning = 1;
    g_pWatchRamList = new CWatchRamCollection;
    g_pWatchRamList->AddTail(CWatchRamNode(0, CDataAddress(0xE100), 2));
    g_pWatchRamList->AddTail(CWatchRamNode(2, CDataAddress(0xE200), 1));
    for (DWORD a = start; a <= end; ++a) ram()[a] = static_cast<BYTE>(a * 7);
  }
  ~SamplerBench() {
    app().m_pExecCmd = nullptr;
    app().m_pMainWnd = nullptr;
    delete g_pWatchRamList;
    g_pWatchRamList = nullptr;
    app().m_lcdMapping.close();
    app().m_lcdLock.close();
    AfxSetResourceSet(nullptr);
  }
  std::map<uint32_t, uint8_t>& ram() { return ice.model<FakeRealtimeModel>().ram; }
  uint32_t lastBlockLength() const {
    const FakeBytes r = ice.lastRequest(kFakeRealramRd);
    return r.size() >= 4 ? uint32_t{r[2]} << 8 | r[3] : 0;
  }
  bool imageMatchesRam() {
    for (const auto& [address, value] : ram())
      if (app().m_abRealTimeSample[address] != value) return false;
    return true;
  }
  void makePicture() {
    ASSERT_TRUE(app().m_lcdLock.create(lcdimage::lockName())) << app().m_lcdLock.error();
    ASSERT_TRUE(app().m_lcdMapping.create(lcdimage::memoryName(), lcdimage::kMemorySize)) << app().m_lcdMapping.error();
  }
};

TEST(RealtimeSampling, AStepReadsOneBlockAndTheWatchValuesAndAPassWrapsToTheStart) {
  SamplerBench b;
  std::vector<uint32_t> lengths;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(b.frame.SampleRealtimeRamBlock());
    lengths.push_back(b.lastBlockLength());
  }
  EXPECT_EQ(lengths, (std::vector<uint32_t>{1024, 1024, 452, 1024})) << "the fourth starts the area again";
  EXPECT_EQ(b.frame.m_dwRealtimeSampleAddr, 0xE400u);
  EXPECT_TRUE(b.imageMatchesRam());
  // The watch values by entry: size code, then the value in bytes 4 to 7.
  const BYTE(&values)[8][8] = b.app().m_RealtimeWatchValues;
  EXPECT_EQ(values[0][0], 2);
  EXPECT_EQ(values[0][4], static_cast<BYTE>(0xE100 * 7));
  EXPECT_EQ(values[1][0], 1);
  EXPECT_EQ(values[1][4] | values[1][5] << 8, static_cast<BYTE>(0xE200 * 7) | static_cast<BYTE>(0xE201 * 7) << 8);
  EXPECT_FALSE(b.app().m_bBusy);

  // A full pass from wherever the position stood ends at the start, every byte fresh.
  for (auto& [address, value] : b.ram()) value = static_cast<BYTE>(~value);
  b.ice.clearCounts();
  ASSERT_TRUE(b.frame.RefreshRealtimeRamAll());
  EXPECT_EQ(b.ice.count(kFakeRealramRd), 3);
  EXPECT_EQ(b.frame.m_dwRealtimeSampleAddr, 0xE000u);
  EXPECT_TRUE(b.imageMatchesRam());
}

TEST(RealtimeSampling, AFailedReadKeepsImageValuesAndPositionAndBusyKeepsOut) {
  struct Case {
    const char* name;
    bool running;
    uint16_t failing;
  } cases[] = {
      {"the real-time read of a running target", true, kFakeRealramRd},
      {"the plain read of a stopped one", false, kFakeMemRd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SamplerBench b;
    b.app().m_bRunning = c.running;
    ASSERT_TRUE(b.frame.SampleRealtimeRamBlock());
    const std::vector<BYTE> image(b.app().m_abRealTimeSample, b.app().m_abRealTimeSample + 0x10000);
    const std::vector<BYTE> values(&b.app().m_RealtimeWatchValues[0][0], &b.app().m_RealtimeWatchValues[0][0] + 64);
    for (auto& [address, value] : b.ram()) value = static_cast<BYTE>(value + 1);
    b.ice.fail(c.failing, FakeFault::statusWord(0x6001));
    EXPECT_FALSE(b.frame.SampleRealtimeRamBlock());
    EXPECT_EQ(b.frame.m_dwRealtimeSampleAddr, 0xE400u) << "the block is read again next time";
    EXPECT_TRUE(std::equal(image.begin(), image.end(), b.app().m_abRealTimeSample));
    EXPECT_TRUE(std::equal(values.begin(), values.end(), &b.app().m_RealtimeWatchValues[0][0]));
    EXPECT_FALSE(b.app().m_bBusy);
    // A pass stops at the first failure.
    b.ice.fail(c.failing, FakeFault::statusWord(0x6001));
    EXPECT_FALSE(b.frame.RefreshRealtimeRamAll());
  }
  SamplerBench b;
  b.app().m_bBusy = 1;
  EXPECT_TRUE(b.frame.SampleRealtimeRamBlock());
  EXPECT_TRUE(b.frame.RefreshRealtimeRamAll());
  b.frame.WriteLcdSharedMemory();
  EXPECT_EQ(b.ice.count(kFakeRealramRd), 0) << "nothing while another exchange runs";
  EXPECT_EQ(b.frame.m_dwRealtimeSampleAddr, 0u);
}

TEST(RealtimeSampling, ANewMonitoredAreaStartsTheNextPassAtItsStart) {
  SamplerBench b;
  ASSERT_TRUE(b.frame.SampleRealtimeRamBlock());
  ASSERT_NE(b.frame.m_dwRealtimeSampleAddr, 0u);
  ScopedMaps maps({}, {{0xE000, 0xEFFF, MAP_SYSTEM_DATA}}, {});
  EXPECT_TRUE(b.app().SetRealTimeRamSegment(0));
  EXPECT_EQ(b.frame.m_dwRealtimeSampleAddr, 0u);
}

TEST(LcdPicture, PublishedWholeInChunksAFailedChunkKeepingItsBytes) {
  SamplerBench b;
  b.makePicture();
  FakeRealtimeModel& lcd = b.ice.model<FakeRealtimeModel>();
  lcd.lcdPicture.assign(11 + 2500, 0);
  for (std::size_t i = 0; i < lcd.lcdPicture.size(); ++i) lcd.lcdPicture[i] = static_cast<uint8_t>(i % 251);
  b.frame.m_wLcdDataSize = 2500;
  b.frame.WriteLcdSharedMemory();
  EXPECT_EQ(b.ice.count(kFakeLcdDataRd), 0) << "nothing is read while the monitor is off";
  b.frame.m_pLcdView = b.app().m_lcdMapping.data();
  b.frame.WriteLcdSharedMemory();
  EXPECT_EQ(b.ice.count(kFakeLcdDataRd), 3);
  const BYTE* shared = b.app().m_lcdMapping.data();
  EXPECT_EQ(shared[0] | shared[1] << 8, 2500);
  EXPECT_EQ(shared[2], lcd.lcdPicture[0]);
  // The fake emulator sends the picture from its start for every chunk: the data of a
  // chunk is what follows its information block.
  EXPECT_EQ(shared[13], lcd.lcdPicture[11]);
  EXPECT_EQ(shared[1037], lcd.lcdPicture[11]);
  EXPECT_FALSE(b.app().m_bBusy);

  for (auto& byte : lcd.lcdPicture) byte = static_cast<uint8_t>(byte + 1);
  b.ice.failAfter({kFakeLcdDataRd}, 1, FakeFault::statusWord(0x6001));
  b.frame.WriteLcdSharedMemory();
  EXPECT_EQ(shared[13], lcd.lcdPicture[11]) << "the first chunk is new";
  EXPECT_EQ(shared[1037], static_cast<BYTE>(lcd.lcdPicture[11] - 1)) << "the failed one kept its bytes";
  EXPECT_EQ(shared[2061], lcd.lcdPicture[11]) << "the one after it is new again";
}

TEST(LcdPicture, ASizeBeyondTheSharedMemoryIsCutAndSaidOnce) {
  struct Log : CLogSink {
    std::vector<std::string> lines;
    void AppendLog(const CString& text) override { lines.push_back(text.str()); }
  } log;
  SamplerBench b;
  b.makePicture();
  b.app().SetLogSink(&log);
  b.ice.model<FakeRealtimeModel>().lcdPicture.assign(11 + 1024, 0x5A);
  b.frame.m_pLcdView = b.app().m_lcdMapping.data();
  b.frame.m_wLcdDataSize = 0xFFFF;
  b.frame.WriteLcdSharedMemory();
  b.frame.WriteLcdSharedMemory();
  const BYTE* shared = b.app().m_lcdMapping.data();
  EXPECT_EQ(shared[0] | shared[1] << 8, 65523);
  EXPECT_EQ(b.ice.count(kFakeLcdDataRd), 2 * 64);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("65523"), std::string::npos);
  b.app().SetLogSink(nullptr);
}

// The monitor command on a loaded frame of kind 8, the debugger in the folder "bin" of
// the test's folder, with an image-check program that writes its folder and arguments
// into a pipe the test reads.
struct MonitorBench : SamplerBench {
  std::string fifo = f.path("started");
  std::string own = (f.dir / "bin").string(), vespin = (f.dir / "Vespin").string();
  MonitorBench() {
    app().m_bRunning = 0;
    app().m_strProgramFolder = (own + "/").c_str();
    app().m_nFrameResourceId = 331;
    EXPECT_TRUE(frame.LoadFrame(331));
    ::mkfifo(fifo.c_str(), 0600);
    std::ofstream(f.path("lcd.ld8")) << "picture";
  }
  void installProgram(const std::string& folder) {
    std::filesystem::create_directories(folder);
    const std::string program = folder + "/Skellan";
    std::ofstream(program) << "#!/bin/sh\necho \"$PWD|$1|$2\" > " << fifo << "\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  }
  std::string started() {
    std::ifstream in(fifo);
    std::string line;
    std::getline(in, line);
    return line;
  }
  std::string toolText() { return frame.GetMenu().GetSubMenu(4)->GetMenuString(33116, MF_BYCOMMAND).str(); }
  bool enabled() {
    CCmdUI ui;
    ui.m_nID = 33116;
    ui.DoUpdate(&frame, TRUE);
    return ui.m_bEnabled != 0;
  }
};

TEST(LcdMonitor, SwitchedOnItStartsTheProgramOnTheFileAndPublishesSwitchedOffItStops) {
  MonitorBench b;
  EXPECT_FALSE(b.enabled()) << "no picture size yet";
  b.frame.m_wLcdDataSize = 1;
  EXPECT_TRUE(b.enabled());
  b.app().m_bRunning = 1;
  EXPECT_FALSE(b.enabled());
  b.app().m_bRunning = 0;
  b.makePicture();
  // The program beside the debugger's folder, in "Vespin"; one in the debugger's own
  // folder comes second.
  b.installProgram(b.vespin);
  b.installProgram(b.own);
  b.ice.model<FakeRealtimeModel>().lcdInfo[0] = 24;
  b.ice.model<FakeRealtimeModel>().lcdInfo[1] = 64;
  b.f.ui.QueueFileAnswer(b.f.path("lcd"));
  b.frame.OnToolRealtimeLcdMonitor();
  EXPECT_EQ(b.started(), b.vespin + "|/L|" + b.f.path("lcd.ld8"));
  EXPECT_TRUE(b.frame.m_bLcdMonitorOn);
  EXPECT_EQ(b.frame.m_wLcdDataSize, 256);
  EXPECT_EQ(b.toolText(), "Stop realtime &LCD monitor");
  const BYTE* shared = b.app().m_lcdMapping.data();
  EXPECT_EQ(shared[0] | shared[1] << 8, 256) << "published once at once";

  b.frame.OnToolRealtimeLcdMonitor();
  EXPECT_FALSE(b.frame.m_bLcdMonitorOn);
  EXPECT_EQ(b.frame.m_pLcdView, nullptr);
  EXPECT_EQ(b.toolText(), "Start realtime &LCD monitor...");
  b.ice.clearCounts();
  b.frame.OnTimer(LcdUpdateTimerId);
  EXPECT_EQ(b.ice.count(kFakeLcdDataRd), 0) << "the timer does nothing while it is off";
}

TEST(LcdMonitor, RefusalsLeaveTheMonitorOff) {
  struct Case {
    const char* name;
    uint16_t info0;
    bool program, mapping, answer;
    int message;  // 0: none
  } cases[] = {
      {"no LCD information", 0, true, true, true, IDS_ICE_ERROR_6310},
      {"the file dialog cancelled", 24, true, true, false, 0},
      {"no image-check program", 24, false, true, true, IDS_LCD_MONITOR_START_FAILED},
      {"no shared memory", 24, true, false, true, IDS_LCD_MAPPING_FAILED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MonitorBench b;
    b.frame.m_wLcdDataSize = 1;
    if (c.mapping) b.makePicture();
    // The program in the debugger's own folder, the second place looked in.
    if (c.program) b.installProgram(b.own);
    b.ice.model<FakeRealtimeModel>().lcdInfo[0] = c.info0;
    if (c.info0) b.f.ui.QueueFileAnswer(c.answer ? b.f.path("lcd.ld8") : "");
    b.frame.OnToolRealtimeLcdMonitor();
    if (c.program && c.info0 && c.answer) EXPECT_EQ(b.started(), b.own + "|/L|" + b.f.path("lcd.ld8"));
    EXPECT_FALSE(b.frame.m_bLcdMonitorOn);
    EXPECT_EQ(b.frame.m_pLcdView, nullptr);
    if (c.message) EXPECT_EQ(b.boxTexts(), std::vector<std::string>{b.text(c.message)});
    else EXPECT_TRUE(b.boxTexts().empty());
    EXPECT_EQ(b.toolText(), "Realtime &LCD monitor...");
  }
}

}  // namespace
