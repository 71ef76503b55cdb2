// Programs from the chain load into the simulator: a memory that stages as the target
// layer's memory objects do and sends through the simulator's code memory entry points.
// What the simulator then holds is the file's bytes, and comparing the file with it ends
// with "Complete"; a byte changed in the simulator is listed.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "SimTarget.h"
#include "files/ProgramFileLoaders.h"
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
  BOOL CheckArea(CCodeAddress* address) override {
    address->m_wKind = 2;
    return TRUE;
  }
  WORD ReadByte(CCodeAddress address, BYTE* value) override {
    return m_sim.ReadCodeMemory(address.GetLinear(), 1, value) == 0 ? 0 : 2;
  }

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

TEST(ProgramFilesOnTheSimulator, LoadAndCompare) {
  for (const char* file : {"symbols.hex", "program.s"}) {
    SCOPED_TRACE(file);
    SimTarget t;
    CNqBaseApp::SimEntryPoints& sim = t.sim();
    // The program's chip: code in segments 0 and 1.
    const uint32_t first[] = {0}, last[] = {0x1FFFF};
    const uint8_t attribute[] = {1};
    ASSERT_EQ(sim.SetMemoryModel(1), 0);
    ASSERT_EQ(sim.SetCodeMemorySize(0, 0x1FFFF), 0);
    ASSERT_EQ(sim.SetMappingMIO(1, first, last, attribute), 0);
    TextLog log;
    t.app().SetLogSink(&log);
    SimProgramMemory code(sim), general(sim);
    ProgramMemories memories{&code, &general, nullptr, 895, [] {}};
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

}  // namespace
