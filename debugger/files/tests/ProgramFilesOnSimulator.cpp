// Programs from the chain load into the simulator: a memory that stages as the target
// layer's memory objects do and sends through the simulator's code memory entry points.
// What the simulator then holds is the file's bytes, and comparing the file with it ends
// with "Complete"; a byte changed in the simulator is listed.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "SimTarget.h"
#include "SrecCat.h"
#include "files/ProgramFileLoaders.h"
#include "files/ProgramFileSavers.h"
#include "files/ProgramFileVerifiers.h"

namespace {

class SimProgramMemory : public CProgramMemory {
 public:
  explicit SimProgramMemory(CNqBaseApp::SimEntryPoints& sim) : m_sim(sim) {}
  void SetFillValue(BYTE) override {}
  WORD WriteCells(CCodeAddress first, DWORD count, const CCodeByteCell* cells) override {
    for (DWORD i = 0; i < count; ++i) m_staged[first.GetLinear() + i] = cells[i].m_nValue;
    return 0;
  }
  DWORD GetStagedByteCount() const override { return static_cast<DWORD>(m_staged.size()); }
  BOOL SendStaged(DWORD, DWORD) override {
    for (auto [address, value] : m_staged)
      if (m_sim.WriteCodeMemory(address, 1, &value) != 0) return FALSE;
    m_staged.clear();
    return TRUE;
  }
  CString TakeSkippedText() override { return CString(); }
  void PrepareCompare() override {}
  // The addresses from `unusableFirst` to `unusableLast` lie in an area of no kind.
  BOOL CheckArea(CCodeAddress* address) override {
    bool unusable = address->GetLinear() >= unusableFirst && address->GetLinear() <= unusableLast;
    address->m_wKind = unusable ? 1 : 2;
    return !unusable;
  }
  WORD ReadByte(CCodeAddress address, BYTE* value) override {
    return m_sim.ReadCodeMemory(address.GetLinear(), 1, value) == 0 ? 0 : 2;
  }

  DWORD unusableFirst = 1, unusableLast = 0;

 private:
  CNqBaseApp::SimEntryPoints& m_sim;
  std::map<DWORD, BYTE> m_staged;
};

// The log window of the test.
class TextLog : public CLogSink {
 public:
  void AppendLog(const CString& text) override { this->text += text.str(); }
  std::string text;
};

std::string programFile(const std::string& name) { return std::string(VEXO_PROGRAM_FILES) + "/" + name; }

// The program's chip: code in segments 0 and 1.
void setCodeInTwoSegments(CNqBaseApp::SimEntryPoints& sim) {
  const uint32_t first[] = {0}, last[] = {0x1FFFF};
  const uint8_t attribute[] = {1};
  ASSERT_EQ(sim.SetMemoryModel(1), 0);
  ASSERT_EQ(sim.SetCodeMemorySize(0, 0x1FFFF), 0);
  ASSERT_EQ(sim.SetMappingMIO(1, first, last, attribute), 0);
}

TEST(ProgramFilesOnTheSimulator, LoadAndCompare) {
  for (const char* file : {"symbols.hex", "program.s"}) {
    SCOPED_TRACE(file);
    SimTarget t;
    CNqBaseApp::SimEntryPoints& sim = t.sim();
    setCodeInTwoSegments(sim);
    TextLog log;
    t.app().SetLogSink(&log);
    SimProgramMemory code(sim), general(sim);
    ProgramMemories memories{&code, &general, [] {}};
    bool sRecords = std::string(file).ends_with(".s");
    CCodeAddress start(0), end(0x1FFFF);
    unsigned flags = LOAD_CONTENT | LOAD_SYMBOLS | LOAD_CLEAR_SYMBOLS;
    int loaded = sRecords ? CSRecordFileLoader(programFile(file), flags, start, end, memories).Load()
                          : CHexFileLoader(programFile(file), flags, start, end, memories).Load();
    ASSERT_EQ(loaded, 1);

    uint8_t bytes[8] = {};
    ASSERT_EQ(sim.ReadCodeMemory(0x100, 4, bytes), 0);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{0x05, 0x00, 0x05, 0x70}));
    ASSERT_EQ(sim.ReadCodeMemory(0x10000, 4, bytes), 0);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{0x06, 0x70, 0x02, 0xC8}));

    auto verify = [&] {
      return sRecords ? CSRecordFileVerifier(programFile(file), start, end, memories).Verify()
                      : CHexFileVerifier(programFile(file), start, end, memories).Verify();
    };
    EXPECT_EQ(verify(), 1);
    EXPECT_NE(log.text.find("Complete\r\n"), std::string::npos);
    const uint8_t changed = 0x99;
    ASSERT_EQ(sim.WriteCodeMemory(0x10001, 1, &changed), 0);
    log.text.clear();
    EXPECT_EQ(verify(), 1);
    EXPECT_NE(log.text.find("01:0001  :   70   -   99\r\n"), std::string::npos) << log.text;
    t.app().SetLogSink(nullptr);
  }
}

// The simulator's code memory, with an area that cannot hold code, saved in both forms:
// srec_cat reads back the simulator's bytes at every usable address, and comparing the
// saved file with the simulator ends with "Complete".
TEST(ProgramFilesOnTheSimulator, SaveAndCompare) {
  for (bool sForm : {false, true}) {
    SCOPED_TRACE(sForm ? "S-records" : "Intel HEX");
    SimTarget t;
    CNqBaseApp::SimEntryPoints& sim = t.sim();
    setCodeInTwoSegments(sim);
    TextLog log;
    t.app().SetLogSink(&log);
    SimProgramMemory code(sim), general(sim);
    code.unusableFirst = 0x104, code.unusableLast = 0x107;
    ProgramMemories memories{&code, &general, [] {}};
    CCodeAddress start(0), end(0x1FFFF);
    ASSERT_EQ(CHexFileLoader(programFile("symbols.hex"), LOAD_CONTENT, start, end, memories).Load(), 1);
    g_dwCodeEnd = 0x1FFFF;
    CCodeAddress saveStart(0xF0), saveEnd(0x1001F);
    std::string name = simFolder() + (sForm ? "/saved.s" : "/saved.hex");
    int saved = sForm ? CSRecordFileSaver(name, SAVE_DATA, saveStart, saveEnd, 1, memories).Save()
                      : CHexFileSaver(name, SAVE_DATA, saveStart, saveEnd, 1, memories).Save();
    g_dwCodeEnd = 0;
    ASSERT_EQ(saved, 1);

    std::map<uint32_t, uint8_t> readBack = ReadBackBySrecCat(name, sForm ? "-Motorola" : "-Intel");
    DWORD expected = 0;
    for (DWORD a = saveStart.GetLinear(); a <= saveEnd.GetLinear(); ++a) {
      if (a >= code.unusableFirst && a <= code.unusableLast) {
        EXPECT_EQ(readBack.count(a), 0u) << a;
        continue;
      }
      uint8_t byte = 0;
      ASSERT_EQ(sim.ReadCodeMemory(a, 1, &byte), 0);
      ASSERT_EQ(readBack.count(a), 1u) << a;
      EXPECT_EQ(readBack[a], byte) << a;
      ++expected;
    }
    EXPECT_EQ(readBack.size(), expected);

    int compared = sForm ? CSRecordFileVerifier(name, start, end, memories).Verify()
                         : CHexFileVerifier(name, start, end, memories).Verify();
    EXPECT_EQ(compared, 1);
    EXPECT_NE(log.text.find("Complete\r\n"), std::string::npos) << log.text;
    t.app().SetLogSink(nullptr);
    std::remove(name.c_str());
  }
}

}  // namespace
