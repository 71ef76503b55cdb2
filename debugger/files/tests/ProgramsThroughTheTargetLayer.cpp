// Programs from the chain reach the targets through the target layer's memory objects:
// Intel HEX and S-records of code in segments 0 and 1, and an absolute file, load into the
// simulator and read back equal, comparing the file with it ends with "Complete" and a
// changed byte is listed; on the scripted emulator the command log shows which memory kind
// every byte went out with.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "AbsFileFixture.h"
#include "FakeIceMemory.h"
#include "SimWithSegment1.h"
#include "SrecCat.h"
#include "TargetMemories.h"
#include "files/AbsFileReader.h"
#include "files/ProgramFileLoaders.h"
#include "files/ProgramFileSavers.h"
#include "files/ProgramFileVerifiers.h"
#include "resources/VexoStrings.h"

namespace {

// The log window of the test.
class TextLog : public CLogSink {
 public:
  void AppendLog(const CString& text) override { this->text += text.str(); }
  std::string text;
};

std::string programFile(const std::string& name) { return std::string(VEXO_PROGRAM_FILES) + "/" + name; }
const std::string kAbsProgram = std::string(VEXO_ABS_PROGRAM_DIR) + "/prog";

int loadProgramFile(const char* file, const ProgramMemories& memories) {
  CCodeAddress start(0), end(0x1FFFF);
  unsigned flags = LOAD_CONTENT | LOAD_SYMBOLS | LOAD_CLEAR_SYMBOLS;
  return std::string(file).ends_with(".s") ? CSRecordFileLoader(programFile(file), flags, start, end, memories).Load()
                                           : CHexFileLoader(programFile(file), flags, start, end, memories).Load();
}

int verifyProgramFile(const char* file, const ProgramMemories& memories) {
  CCodeAddress start(0), end(0x1FFFF);
  return std::string(file).ends_with(".s") ? CSRecordFileVerifier(programFile(file), start, end, memories).Verify()
                                           : CHexFileVerifier(programFile(file), start, end, memories).Verify();
}

TEST(ProgramsOnTheSimulator, ProgramFilesLoadAndCompare) {
  for (const char* file : {"symbols.hex", "program.s"}) {
    SCOPED_TRACE(file);
    SimWithSegment1 t;
    TargetMemories m(t.app());
    TextLog log;
    t.app().SetLogSink(&log);
    ASSERT_EQ(loadProgramFile(file, m.memories()), 1);
    EXPECT_EQ(t.bytes(0x100, 4), (std::vector<uint8_t>{0x05, 0x00, 0x05, 0x70}));
    EXPECT_EQ(t.bytes(0x10000, 4), (std::vector<uint8_t>{0x06, 0x70, 0x02, 0xC8}));

    EXPECT_EQ(verifyProgramFile(file, m.memories()), 1);
    EXPECT_NE(log.text.find("Complete\r\n"), std::string::npos) << log.text;
    const uint8_t changed[] = {0x99, 0x98};
    ASSERT_EQ(t.sim().WriteCodeMemory(0x10001, 1, &changed[0]), 0);
    ASSERT_EQ(t.sim().WriteCodeMemory(0x101, 1, &changed[1]), 0);
    log.text.clear();
    EXPECT_EQ(verifyProgramFile(file, m.memories()), 1);
    EXPECT_NE(log.text.find("00:0101  :   00   -   98\r\n"), std::string::npos) << log.text;
    EXPECT_NE(log.text.find("01:0001  :   70   -   99\r\n"), std::string::npos) << log.text;
    t.app().SetLogSink(nullptr);
  }
}

// The simulator's code memory, with an area that cannot hold code, saved in both forms:
// srec_cat reads back the simulator's bytes at every usable address, and comparing the
// saved file with the simulator ends with "Complete".
TEST(ProgramsOnTheSimulator, ProgramFilesSaveAndCompare) {
  for (bool sForm : {false, true}) {
    SCOPED_TRACE(sForm ? "S-records" : "Intel HEX");
    SimWithSegment1 t;
    TargetMemories m(t.app());
    TextLog log;
    t.app().SetLogSink(&log);
    ASSERT_EQ(loadProgramFile("symbols.hex", m.memories()), 1);
    const DWORD unusableFirst = 0x104, unusableLast = 0x107;
    FillMap(m.maps.code, {{0, unusableFirst - 1, MAP_USER_CODE}, {unusableFirst, unusableLast, MAP_NA},
                          {unusableLast + 1, 0xFFFF, MAP_USER_CODE}});
    g_dwCodeEnd = 0x1FFFF;
    CCodeAddress saveStart(0xF0), saveEnd(0x1001F);
    std::string name = simFolder() + (sForm ? "/saved.s" : "/saved.hex");
    int saved = sForm ? CSRecordFileSaver(name, SAVE_DATA, saveStart, saveEnd, 1, m.memories()).Save()
                      : CHexFileSaver(name, SAVE_DATA, saveStart, saveEnd, 1, m.memories()).Save();
    g_dwCodeEnd = 0;
    ASSERT_EQ(saved, 1);

    std::map<uint32_t, uint8_t> readBack = ReadBackBySrecCat(name, sForm ? "-Motorola" : "-Intel");
    DWORD expected = 0;
    for (DWORD a = saveStart.GetLinear(); a <= saveEnd.GetLinear(); ++a) {
      if (a >= unusableFirst && a <= unusableLast) {
        EXPECT_EQ(readBack.count(a), 0u) << a;
        continue;
      }
      ASSERT_EQ(readBack.count(a), 1u) << a;
      EXPECT_EQ(readBack[a], t.bytes(a, 1)[0]) << a;
      ++expected;
    }
    EXPECT_EQ(readBack.size(), expected);

    log.text.clear();
    CCodeAddress start(0), end(0x1FFFF);
    int compared = sForm ? CSRecordFileVerifier(name, start, end, m.memories()).Verify()
                         : CHexFileVerifier(name, start, end, m.memories()).Verify();
    EXPECT_EQ(compared, 1);
    EXPECT_NE(log.text.find("Complete\r\n"), std::string::npos) << log.text;
    t.app().SetLogSink(nullptr);
    std::remove(name.c_str());
  }
}

TEST(ProgramsOnTheSimulator, AnAbsoluteProgramReadsBackAsWystWroteIt) {
  SimWithSegment1 t;
  t.app().m_strTargetMcuName = "M610";
  TargetMemories m(t.app());
  std::map<DWORD, BYTE> expected = HexFileContent(kAbsProgram + ".hex");
  ASSERT_FALSE(expected.empty());
  CAbsFileReader reader(kAbsProgram + ".abs", 0x0F, CCodeAddress(0), CCodeAddress(0xFFFF), m.memories());
  ASSERT_TRUE(reader.IsOpen());
  t.app().m_bHasExecutedMemory = 1;
  ASSERT_EQ(reader.Load(), 1);
  CProgramMemory& code = *m.memories().code;
  for (auto [address, value] : expected) {
    ASSERT_EQ(t.bytes(address, 1)[0], value) << std::hex << address;
    BYTE read = 0;
    ASSERT_EQ(code.ReadByte(CCodeAddress(address), &read), 0) << std::hex << address;
    ASSERT_EQ(read, value) << std::hex << address << " through the code memory object";
  }
  EXPECT_EQ(t.app().m_abLoadedCode[0], 0xFC) << "the code words after the vectors are marked as loaded";
  EXPECT_TRUE(t.boxTexts().empty());
  g_strProgramName.Empty();
}

// The scripted emulator's memory, and the kinds its memory writes came with.
struct EmulatorWithMemories : TargetBench {
  EmulatorWithMemories() : TargetBench(7) { useEmulator(7); }
  FakeMemoryModel& target() { return ice.model<FakeMemoryModel>(); }
  std::set<uint16_t> writtenKinds() {
    std::set<uint16_t> kinds;
    for (const FakeMemoryCommand& c : target().of("mem_wr")) kinds.insert(c.kind);
    return kinds;
  }
};

TEST(ProgramsOnTheEmulator, ProgramFilesGoToCodeAndPhysicalSegmentMemory) {
  for (const char* file : {"symbols.hex", "program.s"}) {
    SCOPED_TRACE(file);
    EmulatorWithMemories b;
    TargetMemories m(b.app());
    TextLog log;
    b.app().SetLogSink(&log);
    ASSERT_EQ(loadProgramFile(file, m.memories()), 1);
    EXPECT_EQ(b.writtenKinds(), (std::set<uint16_t>{0x3001, 0x3021}));
    EXPECT_EQ(b.target().get(0x3001, 0x103), 0x70);
    EXPECT_EQ(b.target().get(0x3021, 0x10003), 0xC8);
    EXPECT_EQ(verifyProgramFile(file, m.memories()), 1);
    EXPECT_NE(log.text.find("Complete\r\n"), std::string::npos) << log.text;
    b.app().SetLogSink(nullptr);
  }
}

TEST(ProgramsOnTheEmulator, AnAbsoluteFileWritesEachMemoryWithItsKind) {
  EmulatorWithMemories b;
  b.app().m_strTargetMcuName = "M610";
  TargetMemories m(b.app());
  AbsBuilder file = OneUnit([](AbsBuilder& r) { r.content(0x1000, 16).content(0x12000, 8).content(0x8100, 4, 3); });
  std::string path = b.f.path("kinds.abs");
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
  CAbsFileReader reader(path, 0x0F, CCodeAddress(0), CCodeAddress(0xFFFFF), m.memories());
  ASSERT_EQ(reader.Load(), 1);
  EXPECT_EQ(b.writtenKinds(), (std::set<uint16_t>{0x3001, 0x3011, 0x3021}));
  // Content bytes are the low byte of their address.
  EXPECT_EQ(b.target().get(0x3001, 0x100F), 0x0F);
  EXPECT_EQ(b.target().get(0x3021, 0x12007), 0x07);
  EXPECT_EQ(b.target().get(0x3011, 0x8103), 0x03);
  EXPECT_TRUE(b.boxTexts().empty());
  g_strProgramName.Empty();
}

// CROM areas of the code and the general map: their bytes are not sent, and the load
// reports them; a program download leaves a pure data area of a physical segment alone.
TEST(ProgramsOnTheEmulator, AnAreaThatMayNotBeLoadedIsReported) {
  EmulatorWithMemories b;
  b.app().m_strTargetMcuName = "M610";
  TargetMemories m(b.app());
  FillMap(m.maps.code, {{0, 0x0FFF, MAP_USER_CODE}, {0x1000, 0x10FF, MAP_CROM}, {0x1100, 0xFFFF, MAP_USER_CODE}});
  FillMap(m.maps.general, {{0x10000, 0x100FF, MAP_CROM}, {0x10100, 0x1FFFF, MAP_USER_CODE}, {0x20000, 0x2FFFF, MAP_USER_DATA}});
  AbsBuilder file = OneUnit([](AbsBuilder& r) {
    r.content(0x0FF0, 0x20).content(0x1100, 4).content(0x100F0, 0x20).content(0x20000, 4);
  });
  std::string path = b.f.path("crom.abs");
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
  CAbsFileReader reader(path, 0x0F, CCodeAddress(0), CCodeAddress(0xFFFFF), m.memories());
  ASSERT_EQ(reader.Load(), 1);
  EXPECT_EQ(b.boxTexts(), std::vector<std::string>{b.text(IDS_INVALID_REGION_SKIPPED) +
                                                    "00H:1000H - 00H:10FFH\n01H:0000H - 01H:00FFH\n"});
  EXPECT_EQ(b.target().get(0x3001, 0x0FF1), 0xF1);
  EXPECT_EQ(b.target().get(0x3001, 0x1103), 0x03);
  EXPECT_EQ(b.target().get(0x3021, 0x1010F), 0x0F);
  for (const FakeMemoryCommand& c : b.target().of("mem_wr")) {
    SCOPED_TRACE(testing::Message() << std::hex << c.kind << " " << c.address << "+" << c.count);
    EXPECT_TRUE(c.address + c.count <= 0x1000 || c.address >= 0x1100);
    EXPECT_TRUE(c.address + c.count <= 0x10000 || c.address >= 0x10100);
    EXPECT_LT(c.address, 0x20000u);
    EXPECT_EQ(c.kind, c.address >= 0x10000 ? 0x3021 : 0x3001);
  }
}

}  // namespace
