// The simulator binding, and the register command on the simulator: the M610 chip with
// the coprocessor, a program built by Kasmo, Trel and Wyst loaded and reset. The test
// watches what reaches the simulator by putting spies in front of three of the bound
// entry points.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "RegisterFamily.h"
#include "TargetBench.h"
#include "resources/VexoStrings.h"

namespace {

// The variable must be set, as a string cannot be made from null. The main of these tests runs
// them only when it is.
std::string simFolder() { return std::getenv("VEXO_SIM_TEST_FOLDER"); }

// In front of the simulator's register writes, DSR writes and bulk reads.
struct SimSpy {
  // A copy of the bound table, taken before the spies go in. The spies forward through it; going
  // through the live table they would call themselves.
  static inline CNqBaseApp::SimEntryPoints real;
  // The register number and value in the order written; -1 stands for a write to data memory, of
  // which only the first byte is kept.
  static inline std::vector<std::pair<int, uint32_t>> writes;
  static inline int calls = 0;
  static inline int bulkReads = 0;
  static inline int32_t failNextBulkRead = 0;  // a result the next ReadRegAll gives instead

  static int32_t WriteReg(uint8_t number, uint32_t value) {
    writes.emplace_back(number, value);
    ++calls;
    return real.WriteReg(number, value);
  }
  static int32_t WriteDataMemory(uint32_t address, uint32_t count, const uint8_t* bytes) {
    writes.emplace_back(-1, bytes[0]);
    ++calls;
    return real.WriteDataMemory(address, count, bytes);
  }
  static int32_t ReadRegAll(uint32_t* values) {
    // Counted before the failure check, so a read that is made to fail counts as well.
    ++bulkReads;
    // Hands out the result once and clears it, so the following read reaches the simulator again.
    // The caller's values are not touched.
    if (failNextBulkRead) return std::exchange(failNextBulkRead, 0);
    return real.ReadRegAll(values);
  }
};

// Goes through the saved entry points, so the probe's own accesses are never recorded as writes of
// the code under test.
class SimRegisterProbe : public RegisterProbe {
 public:
  bool isSimulator() const override { return true; }
  uint32_t peek(const TargetPart& part) override {
    // A start value that shows up in the comparison if the simulator leaves it unwritten.
    uint32_t value = 0xDEAD;
    // A part with a negative number is no simulator register; it is the byte at 0xF000 in data
    // memory.
    if (part.sim >= 0) {
      EXPECT_EQ(SimSpy::real.ReadReg(static_cast<uint8_t>(part.sim), &value), 0);
      return value;
    }
    uint8_t byte = 0;
    EXPECT_EQ(SimSpy::real.ReadDataMemory(0xF000, 1, &byte), 0);
    return byte;
  }
  void poke(const TargetPart& part, uint32_t value) override {
    const uint8_t byte = static_cast<uint8_t>(value);
    EXPECT_EQ(part.sim >= 0 ? SimSpy::real.WriteReg(static_cast<uint8_t>(part.sim), value)
                            : SimSpy::real.WriteDataMemory(0xF000, 1, &byte),
              0);
  }
  Writes takeWrites() override {
    // Both are emptied as they are taken, so each call reports only what was written since the
    // last one.
    Writes writes{std::exchange(SimSpy::calls, 0), std::exchange(SimSpy::writes, {})};
    return writes;
  }
  int bulkReads() const override { return SimSpy::bulkReads; }
};

// The simulator as start-up leaves it: bound, the chip's memory set, the program loaded
// and the core reset.
struct SimBench : TargetBench {
  SimBench() : TargetBench(4) {
    app().m_strProgramFolder = simFolder() + "/";
    if (!app().BindSimulator()) {
      ADD_FAILURE() << "the simulator did not bind";
      // After a failed binding the table holds no entry points, so nothing below may be called.
      return;
    }
    CNqBaseApp::SimEntryPoints& s = app().m_pfnSim;
    SimSpy::real = s;
    // The spy's members are static and outlive the bench; without this a test would see the counts
    // of the one before.
    SimSpy::writes.clear();
    SimSpy::calls = SimSpy::bulkReads = SimSpy::failNextBulkRead = 0;
    const uint32_t first[] = {0}, codeLast[] = {0x7FFF}, dataLast[] = {0xFFFF};
    const uint8_t attribute[] = {1};
    EXPECT_EQ(s.SetMemoryModel(0), 0);
    EXPECT_EQ(s.SetCodeMemorySize(0, 0x7FFF), 0);
    EXPECT_EQ(s.SetDataMemorySize(0, 0xFFFF), 0);
    EXPECT_EQ(s.SetMappingMIO(1, first, codeLast, attribute), 0);
    EXPECT_EQ(s.SetMappingPIO(1, first, dataLast, attribute), 0);
    EXPECT_EQ(s.LoadHexFile(VEXO_REGS_HEX), 0);
    EXPECT_EQ(s.SimReset(), 0);
    // The spies go in last, so the setup calls above are not recorded.
    s.WriteReg = SimSpy::WriteReg;
    s.WriteDataMemory = SimSpy::WriteDataMemory;
    s.ReadRegAll = SimSpy::ReadRegAll;
    app().m_bHasCoprocessor = 1;
  }
  CRegisterCommand command;
};

}  // namespace

TEST(SimulatorBinding, BindsAllEntriesOrRefusesALibraryWithoutOne) {
  struct Case {
    const char* name;
    std::string folder;
    BOOL bound;
  } cases[] = {
      {"the built library", simFolder(), TRUE},
      {"a library without SetIECntAddress", VEXO_SIVRO_STUB_DIR, FALSE},
      {"no library", J5_SOURCE_DIR, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TargetBench b(4);
    b.app().m_strProgramFolder = c.folder + "/";
    EXPECT_EQ(b.app().BindSimulator(), c.bound);
    // Counts the entries that are set: all 55 or none, so a library lacking one entry leaves no
    // half-filled table behind.
    int bound = 0;
#define COUNT_BOUND(name) bound += b.app().m_pfnSim.name != nullptr;
    VEXO_SIM_ENTRY_POINTS(COUNT_BOUND)
#undef COUNT_BOUND
    EXPECT_EQ(bound, c.bound ? 55 : 0);
    EXPECT_EQ(b.app().m_SimulatorLibrary.isLoaded(), c.bound == TRUE);
    const bool refused = c.folder == VEXO_SIVRO_STUB_DIR;
    EXPECT_EQ(b.boxTexts(), refused ? std::vector<std::string>{"Invalid simulator DLL."} : std::vector<std::string>{});
    if (refused) {
      EXPECT_EQ(b.f.ui.Boxes()[0].type, 0x1010u);
    }
  }
}

TEST(SimRegisterCommand, EveryRegisterWrittenAndReadBack) {
  SimBench b;
  SimRegisterProbe probe;
  CheckEveryRegisterRoundTrip(probe, true);
  EXPECT_TRUE(b.boxTexts().empty());
}

TEST(SimRegisterCommand, ComposedRegistersPswFieldsAndSharedBulkReads) {
  SimBench b;
  SimRegisterProbe probe;
  CheckComposedRegisters(probe);
  CheckPswFields(probe);
  CheckReadsShareOneBulkRead(probe);
  EXPECT_TRUE(b.boxTexts().empty());
}

// The reset took SP and PC from the program's vectors; the PC's segment goes to CSR, of
// which the simulator has four bits.
TEST(SimRegisterCommand, ProgramCounterFromTheResetAndItsSegment) {
  SimBench b;
  SimRegisterProbe probe;
  CPcAddress pc;
  RegSP sp;
  // Both marks are set so that the values come from the simulator and not from the debugger's
  // copies.
  g_bPcStale = g_bRegisterImageStale = 1;
  b.command.GetPC(pc).GetSP(sp);
  EXPECT_EQ(b.command.m_wStatus, TARGET_OK);
  EXPECT_EQ(pc.GetLinear(), 0x200u);
  EXPECT_EQ(sp.m_value, 0xE800);
  probe.takeWrites();
  // Of segment 0x35 the four bits 0x5 are kept. The segment is written first, to register 21, then
  // the offset to 16; read back, they make 0x51234.
  b.command.SetPC(CPcAddress(0x1234, 0x35));
  EXPECT_EQ(probe.takeWrites().registers, (std::vector<std::pair<int, uint32_t>>{{21, 0x5}, {16, 0x1234}}));
  g_bPcStale = 1;
  b.command.GetPC(pc);
  EXPECT_EQ(pc.GetLinear(), 0x51234u);
}

TEST(SimRegisterCommand, FailedBulkReadKeepsTheImageAndItsMark) {
  struct Case {
    int32_t result;
    WORD status;
    UINT message;
  } cases[] = {
      {15, TARGET_COMM_FAILED, IDS_COMM_TIMEOUT_ERROR},
      {-2, TARGET_ERROR, IDS_INVALID_SIMULATOR_DLL},
      {-1, TARGET_ERROR, IDS_ICE_ERROR_6FFA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    SimBench b;
    SimRegisterProbe probe;
    // Three different values tell the sources apart: 0x11 in the simulator, 0x66 in the image and
    // 0xEE in the caller's variable.
    probe.poke({0x3600, 26}, 0x11);
    g_RegisterImage.PSW = 0x66;
    g_bRegisterImageStale = 1;
    SimSpy::failNextBulkRead = c.result;
    RegPSW psw(0xEE);
    b.command.GetPSW(psw);
    EXPECT_EQ(b.command.m_wStatus, c.status);
    EXPECT_EQ(psw.m_value, 0xEE);
    EXPECT_EQ(g_RegisterImage.PSW, 0x66);
    EXPECT_EQ(g_bRegisterImageStale, 1);
    EXPECT_EQ(b.boxTexts(), std::vector<std::string>{b.text(c.message)});
    // The mark was still set, so this call reads again without being told to and gets 0x11; with
    // the failed read that makes two.
    b.command.GetPSW(psw);
    EXPECT_EQ(psw.m_value, 0x11);
    EXPECT_EQ(SimSpy::bulkReads, 2);
  }
}
