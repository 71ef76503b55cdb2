/*
 * Checks the project records that concern the target: clock and memory maps, breakpoints, sync-out
 * points and the loaded program. TargetFixture gives the application a simulator made of
 * FakeSimulatorMaps and points the global collections at its own members. Tests either write a
 * project and compare payload bytes, or build a file with FileBuilder, read it and look at the
 * collections, the maps sent to the simulator and the message boxes. RecordingLoader stands in for
 * the main window, so a program load is noted and not carried out.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "MapFixtures.h"
#include "ProjectFileFixture.h"
#include "platform/ui/Wnd.h"
#include "project/ProjectDump.h"
#include "project/ProjectProgram.h"
#include "project/ProjectTargetRecords.h"
#include "target/ExecutionCommand.h"
#include "target/TargetResources.h"
#include "target/TargetSettingCommand.h"

namespace {

using Range = MapTriple;
using Ranges = MapTriples;

// The simulator's three maps: what it was last sent, and what it reads back.
struct FakeSimulatorMaps {
  // The application reaches the simulator through plain function pointers, which carry no object,
  // so this state has to be static. It outlives a test, and TargetFixture therefore sets it
  // afresh.
  static inline std::array<Ranges, 3> maps;
  static inline int sent[3] = {};

  // Kind picks the map: 0 code, 1 data, 2 general. Each instantiation is a separate function with
  // the signature the application's pointers need. A call replaces the whole map, turns the
  // simulator's codes into attributes, and returns 0 for success.
  template <int Kind>
  static int32_t Set(uint16_t count, const uint32_t* first, const uint32_t* last, const uint8_t* codes) {
    ++sent[Kind];
    maps[Kind].clear();
    for (uint16_t i = 0; i < count; ++i) maps[Kind].push_back({first[i], last[i], MapAttributeFromCode(codes[i])});
    return 0;
  }
  // The reverse of Set: hands the map out as parallel arrays and turns the attributes back into
  // codes.
  template <int Kind>
  static int32_t Get(uint16_t* count, uint32_t* first, uint32_t* last, uint8_t* codes) {
    *count = static_cast<uint16_t>(maps[Kind].size());
    for (std::size_t i = 0; i < maps[Kind].size(); ++i) {
      first[i] = maps[Kind][i].first;
      last[i] = maps[Kind][i].last;
      codes[i] = MapAttributeCode(maps[Kind][i].attribute);
    }
    return 0;
  }
};

// The upper half is N/A, which the breakpoint test relies on for an address outside the code
// areas. The general map starts at 0x10000, above both others.
const Ranges kCode{{0x0000, 0x7FFF, MAP_USER_CODE}, {0x8000, 0xFFFF, MAP_NA}};
const Ranges kData{{0x8000, 0xEFFF, MAP_USER_DATA}, {0xF000, 0xFFFF, MAP_SFR}};
const Ranges kGeneral{{0x10000, 0x1FFFF, MAP_USER_CODE}};

// A simulator target: its maps in the application and in the fake simulator alike, the
// breakpoint and sync-out lists, and a setting command.
struct TargetFixture : ProjectFixture {
  // The globals are pointed at these members. They are destroyed only after the destructor's body
  // has cleared the pointers, and the ProjectFixture base goes last.
  CCodeMemMapCollection code;
  CDataMemMapCollection data;
  CGeneralMemMapCollection general;
  CPermBrkPointCollection breakpoints;
  CSyncOutTriggerCollection syncOut1, syncOut2;
  CTargetSettingCommand setting;

  TargetFixture() {
    FillMap(code, kCode);
    FillMap(data, kData);
    FillMap(general, kGeneral);
    // The held maps and the simulator's start out equal; a test that must tell them apart changes
    // one side.
    FakeSimulatorMaps::maps = {kCode, kData, kGeneral};
    for (int& n : FakeSimulatorMaps::sent) n = 0;
    app->m_pfnSim.SetMappingMIO = FakeSimulatorMaps::Set<0>;
    app->m_pfnSim.SetMappingPIO = FakeSimulatorMaps::Set<1>;
    app->m_pfnSim.SetMappingGIO = FakeSimulatorMaps::Set<2>;
    app->m_pfnSim.GetMappingMIO = FakeSimulatorMaps::Get<0>;
    app->m_pfnSim.GetMappingPIO = FakeSimulatorMaps::Get<1>;
    app->m_pfnSim.GetMappingGIO = FakeSimulatorMaps::Get<2>;
    g_pCodeMemMap = &code;
    g_pDataMemMap = &data;
    g_pGeneralMemMap = &general;
    g_pPermBrkPoints = &breakpoints;
    g_pSyncOutTriggers1 = &syncOut1;
    g_pSyncOutTriggers2 = &syncOut2;
    app->m_pSettingCmd = &setting;
    // Zeroed so that a limit set by a read can be told from one left alone.
    g_dwCodeMapEnd = g_dwCodeEnd = g_dwDataMapEnd = g_dwGeneralMapEnd = 0;
  }
  ~TargetFixture() {
    app->m_pSettingCmd = nullptr;
    g_pCodeMemMap = nullptr;
    g_pDataMemMap = nullptr;
    g_pGeneralMemMap = nullptr;
    g_pPermBrkPoints = nullptr;
    g_pSyncOutTriggers1 = g_pSyncOutTriggers2 = nullptr;
    // These strings are global too: a name left behind would add a program record to the file of
    // the next test.
    g_strProgramName.Empty();
    g_strProgramPath.Empty();
  }

  std::vector<project::Record> written() {
    EXPECT_EQ(app->WriteProjectFile(path("out.pnq").c_str()), 1);
    std::vector<project::Record> records;
    EXPECT_FALSE(project::SplitRecords(bytes("out.pnq"), records));
    return records;
  }
  // An empty result can mean that there is no such record or that its payload is empty.
  static std::vector<BYTE> body(const std::vector<project::Record>& records, BYTE type) {
    for (const project::Record& r : records)
      if (r.type == type) return r.body;
    return {};
  }
};

// Lays out three single bytes, then for each map a one-byte count and ten bytes a range: two
// 32-bit addresses and a 16-bit attribute. A map of two ranges so takes 21 bytes.
std::vector<BYTE> MapRecord(BYTE osc, BYTE sub, BYTE reset, const std::array<Ranges, 3>& maps) {
  project::PayloadWriter w;
  for (BYTE b : {osc, sub, reset}) w.Byte(b);
  for (const Ranges& map : maps) {
    w.Count(map.size(), "map");
    for (const Range& r : map) {
      w.Dword(r.first);
      w.Dword(r.last);
      w.Word(WORD(r.attribute));
    }
  }
  return w.Bytes();
}

}  // namespace

TEST(ProjectTargetRecords, TheClockAndMapRecordByteForByte) {
  TargetFixture f;
  // The map written is the one the simulator gives now, not the one held.
  FakeSimulatorMaps::maps[2] = {{0x10000, 0x17FFF, MAP_USER_CODE}};
  // Numbers are stored low byte first. The last range ends with 0xFF, 0x7F, 1, 0, which is the
  // simulator's 0x17FFF, where the held map says 0x1FFFF.
  const std::vector<BYTE> expected{
      2, 2, 2,                                                      // the simulator offers no clock choice
      2, 0, 0, 0, 0, 0xFF, 0x7F, 0, 0, 4, 0, 0, 0x80, 0, 0, 0xFF, 0xFF, 0, 0, 1, 0,    // code
      2, 0, 0x80, 0, 0, 0xFF, 0xEF, 0, 0, 0x10, 0, 0, 0xF0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0x10,  // data
      1, 0, 0, 1, 0, 0xFF, 0x7F, 1, 0, 4, 0};                       // physical segments
  EXPECT_EQ(f.body(f.written(), project::kClockMapRecord), expected);
  EXPECT_EQ(TriplesOf(f.general), kGeneral) << "writing changes no map";

  // While the target runs the clock bytes are 0; a map the target cannot give is the held one.
  f.app->m_bRunning = 1;
  // Returning 1 instead of 0 makes the simulator's code map unavailable.
  f.app->m_pfnSim.GetMappingMIO = [](uint16_t*, uint32_t*, uint32_t*, uint8_t*) { return int32_t{1}; };
  const std::vector<BYTE> running = f.body(f.written(), project::kClockMapRecord);
  ASSERT_GE(running.size(), 4u);
  EXPECT_EQ(std::vector<BYTE>(running.begin(), running.begin() + 4), (std::vector<BYTE>{0, 0, 0, 2}));
  // Two ranges of ten bytes follow the count at index 3. The held code map equals the one the
  // simulator gave before, so the same bytes are expected.
  EXPECT_EQ(std::vector<BYTE>(running.begin() + 4, running.begin() + 24),
            std::vector<BYTE>(expected.begin() + 4, expected.begin() + 24));
}

TEST(ProjectTargetRecords, TheMapsOfTheFileGoToTheTargetUnlessTheChipDiffersOrTheReadIsDeferred) {
  // The first range repeats what is held already. The CROM range lies inside a held range and must
  // split it, as the N/A range below does in the data map.
  const std::array<Ranges, 3> fileMaps{Ranges{{0x0000, 0x3FFF, MAP_USER_CODE}, {0x4000, 0x4FFF, MAP_CROM}},
                                       Ranges{{0x9000, 0x9FFF, MAP_NA}},
                                       Ranges{{0x10000, 0x13FFF, MAP_USER_CODE}}};
  struct Case {
    const char* name;
    const char* chip;
    int answer;  // to the chip question
    BOOL deferred;
    int iceType;
    bool applied;
  } cases[] = {
      {"same chip", "ML610Q", 0, 0, 4, true},
      {"another chip, accepted", "ML620Q", IDYES, 0, 4, false},
      {"deferred read", "ML610Q", 0, 1, 4, false},
      {"the on-chip emulator keeps its own maps", "ML610Q", 0, 0, 5, false},
  };
  for (const Case& c : cases) {
    TargetFixture f;
    if (c.answer) f.ui.QueueAnswer(c.answer);
    f.app->m_bProjectReadPending = c.deferred;
    f.app->m_nIceType = c.iceType;
    // Emulator type 5 is paired with class 4, and the header gets the same class, so that no class
    // box comes in between.
    f.app->m_nTargetClass = c.iceType == 5 ? 4 : 3;
    const std::vector<BYTE> file = FileBuilder()
                                       .header(4, BYTE(f.app->m_nTargetClass), "VEXO", c.chip, 0x0250)
                                       .record(6, MapRecord(0, 0, 0, fileMaps))
                                       .file;
    ASSERT_EQ(f.readProject(file), 1) << c.name;
    if (!c.applied) {
      EXPECT_EQ(TriplesOf(f.code), kCode) << c.name;
      EXPECT_EQ(TriplesOf(f.data), kData) << c.name;
      EXPECT_EQ(FakeSimulatorMaps::sent[0] + FakeSimulatorMaps::sent[1] + FakeSimulatorMaps::sent[2], 0) << c.name;
      EXPECT_EQ(g_dwCodeMapEnd, 0u) << c.name;
      continue;
    }
    // Each range overwrites the map where it lies; the rest of the map stays.
    EXPECT_EQ(TriplesOf(f.code), (Ranges{{0x0000, 0x3FFF, MAP_USER_CODE},
                                        {0x4000, 0x4FFF, MAP_CROM},
                                        {0x5000, 0x7FFF, MAP_USER_CODE},
                                        {0x8000, 0xFFFF, MAP_NA}}));
    EXPECT_EQ(TriplesOf(f.data), (Ranges{{0x8000, 0x8FFF, MAP_USER_DATA},
                                        {0x9000, 0x9FFF, MAP_NA},
                                        {0xA000, 0xEFFF, MAP_USER_DATA},
                                        {0xF000, 0xFFFF, MAP_SFR}}));
    EXPECT_EQ(FakeSimulatorMaps::maps[0], TriplesOf(f.code)) << "sent to the target";
    EXPECT_EQ(FakeSimulatorMaps::maps[1], TriplesOf(f.data));
    EXPECT_EQ(FakeSimulatorMaps::maps[2], TriplesOf(f.general));
    // The limits follow the last range whose attribute moves them (a ROM or N/A range does not).
    EXPECT_EQ(g_dwCodeMapEnd, 0x3FFFu);
    // The file's only data range is N/A, so this limit stays at the 0 set by the fixture.
    EXPECT_EQ(g_dwDataMapEnd, 0u);
    // This value comes from the third map, whose one range ends at 0x13FFF, and not from the code
    // map.
    EXPECT_EQ(g_dwCodeEnd, 0x13FFFu);
  }
}

TEST(ProjectTargetRecords, TheUserResetIsTakenOnlyAsZeroOrOneAndWhereTheTargetHasTheInput) {
  struct Case {
    BOOL hasInput;
    BYTE stored;
    int expected;
  } cases[] = {{1, 1, 1}, {1, 0, 0}, {1, 2, 7}, {0, 1, 7}};
  for (const Case& c : cases) {
    TargetFixture f;
    f.app->m_bHasUserReset = c.hasInput;
    // 7 is neither of the accepted values, so finding it afterwards shows that the stored byte was
    // not taken: a stored 2 is out of range, and a stored 1 is passed over where the input is
    // missing.
    f.app->m_nUserReset = 7;
    ASSERT_EQ(f.readProject(FileBuilder().header(0x0250).record(6, MapRecord(0, 0, c.stored, {})).file), 1);
    EXPECT_EQ(f.app->m_nUserReset, c.expected) << int{c.stored} << " " << c.hasInput;
  }
}

TEST(ProjectTargetRecords, BreakpointsAndSyncOutPointsByteForByteAndBack) {
  TargetFixture f;
  const BYTE saved[4] = {0x11, 0x22, 0x33, 0x44};
  f.breakpoints.SetAt(CPermBrkPointNode(CCodeAddress(0x1234), saved, 2, 1, 0));
  f.breakpoints.SetAt(CPermBrkPointNode(CCodeAddress(0x0100), saved, 4, 0, 1));
  f.syncOut1.AddSorted(CTriggerNode(CCodeAddress(0x0200), 6, 1));
  f.syncOut2.AddSorted(CTriggerNode(CCodeAddress(0x0300), 0, 1));
  const std::vector<project::Record> records = f.written();
  // The size is stored as an inclusive end address: 0x1234 with size 2 ends at 0x1235, and 0x0100
  // with size 4 at 0x0103. The four saved bytes, a zero and the enabled and hardware flags follow.
  // Entries keep the order of the list, not of their addresses.
  EXPECT_EQ(f.body(records, project::kBreakpointRecord),
            (std::vector<BYTE>{2,                                                                   // count
                               0x34, 0x12, 0, 0, 0x35, 0x12, 0, 0, 0x11, 0x22, 0x33, 0x44, 0, 1, 0,  // list order
                               0x00, 0x01, 0, 0, 0x03, 0x01, 0, 0, 0x11, 0x22, 0x33, 0x44, 0, 0, 1}));
  // Each list is a count and then two 32-bit numbers for a point: the address, and the address
  // with the sub-key added. So 0x0200 with 6 gives 0x0206, and 0x0300 with 0 gives 0x0300 again.
  EXPECT_EQ(f.body(records, project::kSyncOutRecord),
            (std::vector<BYTE>{1, 0, 2, 0, 0, 6, 2, 0, 0, 1, 0, 3, 0, 0, 0, 3, 0, 0}));

  f.breakpoints.RemoveAll();
  f.syncOut1.RemoveAll();
  f.syncOut2.RemoveAll();
  ASSERT_EQ(f.app->ReadProjectFile(f.path("out.pnq").c_str(), 0), 1);
  ASSERT_EQ(f.breakpoints.GetCount(), 2);
  const CPermBrkPointNode first = f.breakpoints.GetHead(), second = f.breakpoints.GetTail();
  EXPECT_EQ(first.m_Address.GetLinear(), 0x1234u);
  // Worked out from the stored addresses: 0x1235 - 0x1234 + 1 = 2.
  EXPECT_EQ(first.m_wSize, 2);
  EXPECT_TRUE(first.IsEnabled());
  EXPECT_FALSE(first.IsHardware());
  EXPECT_EQ(second.m_wSize, 4);
  EXPECT_FALSE(second.IsEnabled());
  EXPECT_TRUE(second.IsHardware());
  EXPECT_EQ(std::vector<BYTE>(second.m_abTargetNumber, second.m_abTargetNumber + 4),
            (std::vector<BYTE>{0x11, 0x22, 0x33, 0x44}));
  ASSERT_EQ(f.syncOut1.GetCount(), 1);
  EXPECT_EQ(f.syncOut1.GetHead().m_dwSubKey, 6u);
  EXPECT_EQ(f.syncOut2.GetHead().m_Address.GetLinear(), 0x300u);
}

TEST(ProjectTargetRecords, ReadBreakpointsOutsideEveryCodeAreaAreDroppedAndOlderFilesLackTheSecondFlag) {
  // Builds one stored breakpoint of 14 bytes, or 15 with the second flag. A reader that took the
  // wrong size for the version would misplace the entries after the first.
  auto entry = [](DWORD start, DWORD end, BYTE enabled, bool second) {
    std::vector<BYTE> b;
    for (DWORD v : {start, end})
      for (int s = 0; s < 32; s += 8) b.push_back(BYTE(v >> s));
    b.insert(b.end(), {0xAA, 0xBB, 0xCC, 0xDD, 0, enabled});
    if (second) b.push_back(1);
    return b;
  };
  for (WORD version : {WORD{0x0220}, WORD{0x0230}}) {
    TargetFixture f;
    const bool second = version >= 0x0230;
    // The file brings no map record, so the areas are judged by the maps already held, where
    // 0x9000 falls in the N/A half of the code map.
    std::vector<BYTE> record{3};
    for (auto e : {entry(0x0100, 0x0101, 1, second), entry(0x9000, 0x9001, 1, second),  // N/A: dropped
                   entry(0x10010, 0x10013, 5, second)})                             // physical segment
      record.insert(record.end(), e.begin(), e.end());
    const BYTE none[4] = {};
    f.breakpoints.SetAt(CPermBrkPointNode(CCodeAddress(0x7000), none, 2, 1, 0));  // the file's list replaces it
    ASSERT_EQ(f.readProject(FileBuilder().header(version).record(8, record).file), 1) << version;
    ASSERT_EQ(f.breakpoints.GetCount(), 2) << version;
    EXPECT_EQ(f.breakpoints.GetHead().m_Address.GetLinear(), 0x0100u);
    EXPECT_EQ(f.breakpoints.GetTail().m_Address.GetLinear(), 0x10010u);
    EXPECT_EQ(f.breakpoints.GetTail().m_wSize, 4);
    EXPECT_TRUE(f.breakpoints.GetTail().IsEnabled()) << "any flag byte but 0 enables";
    // A 0x0220 file has no byte for this flag, and the breakpoint then counts as not hardware.
    EXPECT_EQ(f.breakpoints.GetTail().IsHardware(), second) << version;
  }
}

namespace {

// A main window that loads a project's program by recording what it was asked.
struct RecordingLoader : CWnd, project::CProjectProgramLoader {
  std::vector<std::string> loaded;
  BOOL result = TRUE;
  // The path is noted before the result is returned, so a load that fails still counts as asked
  // for.
  BOOL LoadProjectProgram(const CString& path, DWORD) override {
    loaded.push_back(path.str());
    return result;
  }
};

std::vector<BYTE> ProgramRecord(const std::string& name, const std::string& path) {
  project::PayloadWriter w;
  w.Text(name, "name");
  w.Text(path, "path");
  return w.Bytes();
}

}  // namespace

// A result of 1 means the read went on to its end, 0 that it was given up, and 2 that the user
// declined the flash warning. For an unknown extension OK ends the read with 0, while Cancel goes
// on without the program. The breakpoint record stands after the program record, so whether it was
// read shows where the read stopped.
TEST(ProjectTargetRecords, TheProgramIsLoadedByItsExtensionAndItsQuestionsEndTheReadAsAsked) {
  const std::string kBox7008 = "Specified file extension not supported";
  const std::string kBox7172 = "Previous downloaded program in Flash memory will be erased.\nDo you want to proceed?";
  struct Case {
    const char* name;
    std::string path;
    int iceType;
    BOOL flashProgrammed;
    int answer;
    BOOL loads;
    int result;
    std::vector<std::string> boxes;
    bool loaded;
    bool breakpointsRead;
  } cases[] = {
      {"absolute", "prog.abs", 4, 0, 0, TRUE, 1, {}, true, true},
      {"HEX in capitals", "PROG.HEX", 4, 0, 0, TRUE, 1, {}, true, true},
      {"no extension", "prog", 4, 0, 0, TRUE, 1, {}, true, true},
      {"unknown extension, OK", "prog.bin", 4, 0, IDOK, TRUE, 0, {kBox7008}, false, false},
      {"unknown extension, Cancel", "prog.bin", 4, 0, IDCANCEL, TRUE, 1, {kBox7008}, false, true},
      {"the file does not open", "prog.abs", 4, 0, 0, FALSE, 0, {}, true, false},
      {"flash warning, OK", "prog.abs", 5, 1, IDOK, TRUE, 1, {kBox7172}, true, true},
      {"flash warning, Cancel", "prog.abs", 5, 1, IDCANCEL, TRUE, 2, {kBox7172}, false, false},
      {"nothing flashed yet", "prog.abs", 5, 0, 0, TRUE, 1, {}, true, true},
  };
  for (const Case& c : cases) {
    TargetFixture f;
    RecordingLoader frame;
    frame.result = c.loads;
    f.app->m_pMainWnd = &frame;
    f.app->m_nIceType = c.iceType;
    f.app->m_nTargetClass = c.iceType == 5 ? 4 : 3;
    f.app->m_qwChipId = ULONGLONG{1} << 16;
    f.app->m_bFlashProgrammed = c.flashProgrammed;
    f.app->m_wLoadOptions = 0x0001;
    if (c.answer) f.ui.QueueAnswer(c.answer);
    // One enabled breakpoint from 0x0100 to 0x0101: the count, then an entry of 15 bytes.
    std::vector<BYTE> breakpoint{1, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    const std::vector<BYTE> file = FileBuilder()
                                       .header(4, BYTE(f.app->m_nTargetClass), "VEXO", "ML610Q", 0x0250)
                                       .record(2, ProgramRecord("prog", c.path))
                                       .record(8, breakpoint)
                                       .file;
    EXPECT_EQ(f.readProject(file), c.result) << c.name;
    EXPECT_EQ(f.boxTexts(), c.boxes) << c.name;
    EXPECT_EQ(frame.loaded.size(), c.loaded ? 1u : 0u) << c.name;
    if (c.loaded && !frame.loaded.empty()) EXPECT_EQ(frame.loaded[0], f.path(c.path)) << "beside the project";
    EXPECT_EQ(f.breakpoints.GetCount(), c.breakpointsRead ? 1 : 0) << c.name;
    // The name is taken from the record even when the extension or the flash warning kept the
    // program from loading.
    EXPECT_EQ(g_strProgramName, "prog") << c.name;
    // The frame is declared after the fixture and so destroyed before it; the application must not
    // be left pointing at it.
    f.app->m_pMainWnd = nullptr;
  }
}

TEST(ProjectTargetRecords, AProgramLoadedFromOutsideTheProjectStays) {
  TargetFixture f;
  RecordingLoader frame;
  f.app->m_pMainWnd = &frame;
  f.app->m_bProgramFromOutside = 1;
  // Set directly, as if loaded earlier. Neither this name nor the loader may be touched by the
  // program record.
  g_strProgramName = "outside";
  ASSERT_EQ(f.readProject(FileBuilder().header(0x0250).record(2, ProgramRecord("prog", "prog.abs")).file), 1);
  EXPECT_TRUE(frame.loaded.empty());
  EXPECT_EQ(g_strProgramName, "outside");
  f.app->m_pMainWnd = nullptr;
}

TEST(ProjectTargetRecords, TheProgramRecordIsWrittenOnlyWithAProgramName) {
  TargetFixture f;
  // Even two empty texts would give two length bytes, so an empty body here does mean that the
  // record is missing.
  EXPECT_TRUE(f.body(f.written(), project::kProgramRecord).empty());
  g_strProgramName = "recurse";
  g_strProgramPath = "/p/recurse.abs";
  EXPECT_EQ(f.body(f.written(), project::kProgramRecord), ProgramRecord("recurse", "/p/recurse.abs"));
}

// A fixed state written whole: every record the application writes, byte for byte, and
// its dump.
TEST(ProjectTargetRecords, AWholeFileOfAFixedStateMatchesItsGolden) {
  TargetFixture f;
  // The bytes depend on the fixture's defaults as well as on the values set below. An intended
  // change to either, or to the format, needs whole.pnq and whole.txt renewed together.
  const std::string data = std::string(J5_SOURCE_DIR) + "/debugger/project/tests/data/";
  g_strProgramName = "recurse";
  g_strProgramPath = "recurse.abs";
  const BYTE saved[4] = {1, 2, 3, 4};
  f.breakpoints.SetAt(CPermBrkPointNode(CCodeAddress(0x0400), saved, 2, 1, 0));
  f.syncOut1.AddSorted(CTriggerNode(CCodeAddress(0x0500), 4, 1));
  f.app->m_strProjectDir = "projects";
  f.app->m_SourceDirs.RemoveAll();
  f.app->m_SourceDirs.AddTail("src");
  for (std::size_t i = 0; i < 9; ++i) {
    // Cleared first, so that apart from the height and the face name the structure is zero and the
    // same on each run.
    f.app->m_Fonts[i] = LOGFONT{};
    f.app->m_Fonts[i].lfHeight = -12;
    std::strcpy(f.app->m_Fonts[i].lfFaceName, "Mono");
  }
  f.app->m_WinPlacements.code.AddTail({WINDOWPLACEMENT{}, 1, 2, 3});
  f.app->m_bSavedCodePlacement = 1;
  ASSERT_EQ(f.app->WriteProjectFile(f.path("whole.pnq").c_str()), 1);
  // A golden file that cannot be opened reads as empty, so the comparison fails and does not pass
  // unnoticed.
  EXPECT_EQ(f.bytes("whole.pnq"), [&] {
    std::ifstream in(data + "whole.pnq", std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
  }());
  std::ifstream dump(data + "whole.txt");
  EXPECT_EQ(project::DumpProjectFile(f.bytes("whole.pnq")), std::string(std::istreambuf_iterator<char>(dump), {}));
}

TEST(ProjectTargetRecords, ATargetRecordCutShortIsRefusedAndNothingChanges) {
  std::vector<BYTE> maps = MapRecord(0, 0, 0, {Ranges{{0x0000, 0x3FFF, MAP_NA}}, Ranges{}, Ranges{}});
  // Three single bytes, the count and six bytes of the range remain: the whole first address and
  // half of the second.
  maps.resize(3 + 1 + 6);  // the range ends inside its end address
  const std::vector<BYTE> breakpoint{1, 0, 1, 0, 0, 1, 1};
  // The name is whole, but the path announces 20 characters and brings one. The program must not
  // be loaded on the strength of the name alone.
  const std::vector<BYTE> program{4, 'p', 'r', 'o', 'g', 20, 'p'};
  struct Case {
    BYTE type;
    std::vector<BYTE> body;
  } cases[] = {{6, maps}, {8, breakpoint}, {2, program}};
  for (const Case& c : cases) {
    TargetFixture f;
    RecordingLoader frame;
    f.app->m_pMainWnd = &frame;
    const BYTE none[4] = {};
    // Held before the read: a refused breakpoint list must not have cleared the old one first.
    f.breakpoints.SetAt(CPermBrkPointNode(CCodeAddress(0x0200), none, 2, 1, 0));
    const std::vector<BYTE> file = FileBuilder().header(0x0250).record(c.type, c.body).file;
    EXPECT_EQ(f.readProject(file), 0) << int{c.type};
    ASSERT_EQ(f.boxTexts().size(), 1u) << int{c.type};
    EXPECT_NE(f.boxTexts()[0].find("The project file is damaged: record " + std::to_string(c.type)), std::string::npos);
    EXPECT_EQ(TriplesOf(f.code), kCode) << int{c.type};
    EXPECT_EQ(FakeSimulatorMaps::sent[0], 0) << int{c.type};
    EXPECT_EQ(f.breakpoints.GetCount(), 1) << int{c.type};
    EXPECT_TRUE(frame.loaded.empty()) << int{c.type};
    f.app->m_pMainWnd = nullptr;
  }
}
