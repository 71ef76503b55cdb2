// The simulator's section of the target information file and the simulator description
// "_default.cs8" written from it, read by the simulator engine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "TrgFixture.h"
#include "engine/Sivromain.h"
#include "simulator/SimRecords.h"

namespace fs = std::filesystem;

namespace {

std::string golden(const std::string& name) {
  std::ifstream in(std::string(J5_SOURCE_DIR) + "/debugger/files/tests/data/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The plug-ins beside the program: stand-ins, or links to the real ones.
void plugins(const TrgFixture& f, bool real) {
  for (const char* name : {"Fennet.so", "Grisk.so", "Harlo.so"}) {
    if (real)
      fs::create_symlink(fs::path(J5_BIN_DIR) / name, f.dir / name);
    else
      f.write(name, "");
  }
  f.write("libtick.so", "");
}

TEST(SimDescription, WrittenFilesEqualTheGoldenOnes) {
  struct Case {
    const char* fixture;
    const char* golden;
  } cases[] = {{"NOFUNC.TRG", "NOSIM.cs8"}, {"SIMPER.TRG", "SIMPER.cs8"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    TrgFixture f;
    plugins(f, false);
    f.place(c.fixture, "CHIP.TRG");
    ASSERT_TRUE(f.read("CHIP", 4, 0, true)) << f.messages();
    ASSERT_TRUE(f.app->WriteSimulatorDescription());
    EXPECT_EQ(f.read("_default.cs8"), golden(c.golden));
    EXPECT_EQ(f.messages(), "");
  }
}

TEST(SimDescription, WrongValuesNameTheirKey) {
  const std::string wrong = " key in SIMULATOR section is wrong.\r\nPlease check the TRG file.";
  const std::string notFound = " not found.\r\nThis must be in same directory as VEXO.EXE.";
  const std::string peripheral = "PERIPHERAL_NUM=1\nPERIPHERAL1_NAME=TICK.DLL\n";
  const std::string source = peripheral + "INT1_NUM=1\n";
  std::string all32 = "PERIPHERAL_NUM=32\n";
  for (int p = 1; p <= 32; ++p) all32 += "PERIPHERAL" + std::to_string(p) + "_NAME=tick.dll\n";
  struct Case {
    const char* name;
    std::string keys;
    std::string message;  // "" passes
  } cases[] = {
      {"32 peripherals pass", all32, ""},
      {"COPRO_ID 0FFH passes", "COPRO_NAME=HARLO.DLL\nCOPRO_ID=0FFH\n", ""},
      {"COPRO_ID 100H", "COPRO_NAME=HARLO.DLL\nCOPRO_ID=100H\n", "COPRO_ID" + wrong},
      {"a coprocessor needs an ID", "COPRO_NAME=HARLO.DLL\n", "COPRO_ID" + wrong},
      {"a coprocessor that is not there", "COPRO_NAME=vexo.dll\nCOPRO_ID=1\n", "VEXO.DLL" + notFound},
      {"a plug-in name with a folder", "MEMORY_NAME=..\\FENNET.DLL\n", "..\\FENNET.DLL" + notFound},
      {"PERIPHERAL_NUM 33", "PERIPHERAL_NUM=33\n", "PERIPHERAL_NUM" + wrong},
      {"PERIPHERAL_NUM counts its low 16 bits", "PERIPHERAL_NUM=65536\n", ""},
      {"an empty peripheral name", "PERIPHERAL_NUM=2\nPERIPHERAL1_NAME=TICK.DLL\n", "PERIPHERAL2_NAME" + wrong},
      {"a start beyond 0FFFFH", peripheral + "PERIPHERAL1_START=10000H\n", "PERIPHERAL1_START" + wrong},
      {"INT1_NUM 129", peripheral + "INT1_NUM=129\n", "INT1_NUM" + wrong},
      {"INT1_IEBIT1 8", source + "INT1_IEBIT1=8\n", "INT1_IEBIT1" + wrong},
      {"INT1_IRQBIT1 7 passes", source + "INT1_IRQBIT1=7\n", ""},
      {"INT1_IRQADR1 beyond 0FFFFH", source + "INT1_IRQADR1=1:0000H\n", "INT1_IRQADR1" + wrong},
      {"an empty MEMORY_NAME", "MEMORY_NAME=\n", "MEMORY_NAME" + wrong},
      {"an empty DBG_NAME", "DBG_NAME=\n", "DBG_NAME" + wrong},
      {"a vector that does not evaluate", source + "INT1_VECTOR1=?\n",
       "Invalid TRG file format. Terminate VEXO debugger.\n[SIMULATOR] INT1_VECTOR1=?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrgFixture f;
    plugins(f, false);
    f.write("CHIP.TRG", "[SIMULATOR]\n" + c.keys);
    EXPECT_EQ(f.read("CHIP", 4, 0, true), c.message.empty());
    EXPECT_EQ(f.messages(), c.message);
  }
}

TEST(SimDescription, OnlyTheSimulatorReadsItsSection) {
  TrgFixture f;
  f.write("CHIP.TRG", "[SIMULATOR]\nPERIPHERAL_NUM=99\n[CORE]\nFAMILY_ID=W27\n");
  EXPECT_TRUE(f.read("CHIP", 2, 0, true));
  EXPECT_EQ(f.app->m_nCoreFamily, 5);
  EXPECT_EQ(f.messages(), "");
}

TEST(SimDescription, AFileThatCannotBeWrittenIsReported) {
  TrgFixture f;
  fs::create_directory(f.dir / "_default.cs8");
  EXPECT_FALSE(f.app->WriteSimulatorDescription());
  EXPECT_EQ(f.messages(),
            "Cannot open _default.cs8 file.\r\nPlease confirm that _default.cs8 and the folder are not the read-only "
            "attribute.");
}

// The engine made after the writer reads the description and loads the plug-ins it names.
TEST(SimDescription, TheEngineBindsWhatTheDescriptionNames) {
  TrgFixture f;
  plugins(f, true);
  f.write("CHIP.TRG", "[SIMULATOR]\nCOPRO_NAME=harlo.dll\nCOPRO_ID=3\n[CORE]\nFAMILY_ID=W27\n");
  ASSERT_TRUE(f.read("CHIP", 4, 0, true)) << f.messages();
  ASSERT_TRUE(f.app->WriteSimulatorDescription());
  CSivromain engine(f.dir.string() + "/");
  EXPECT_TRUE(engine.GetSetupErrors().empty()) << (engine.GetSetupErrors().empty() ? "" : engine.GetSetupErrors()[0]);
  const SimDescription& d = engine.GetDescription();
  EXPECT_EQ(d.family, 1u);
  EXPECT_EQ(d.coproId, 3u);
  EXPECT_EQ(fs::path(d.memoryPath).filename(), "Fennet.so");
  EXPECT_EQ(fs::path(d.debugPath).filename(), "Grisk.so");
  EXPECT_EQ(fs::path(d.coproPath).filename(), "Harlo.so");
}

// M630's software interrupt vectors begin at 80H: the description written after its
// device definition says so, and an SWI run on the engine made from it reaches the
// vector the chip's table holds.
TEST(SimDescription, TheChipsSwiVectorAreaReachesTheSimulator) {
  TrgFixture f;
  plugins(f, true);
  f.write("M630.TRG", "[SIMULATOR]\n");
  ASSERT_TRUE(f.read("M630", 4, 0, true)) << f.messages();
  fs::copy_file(std::string(J5_SOURCE_DIR) + "/tests/chips/M630.dcl", f.dir / "M630.DCL");
  f.app->m_strTargetMcuName = "M630";
  f.app->m_nCoreFamily = 4;
  ASSERT_TRUE(f.app->LoadDeviceDefinition()) << f.messages();
  ASSERT_TRUE(f.app->WriteSimulatorDescription());
  EXPECT_NE(f.read("_default.cs8").find("[CORE]\r\nFAMILY_ID=J5\r\nSWI_VECTOR=0x80\r\n"), std::string::npos);

  CSivromain engine(f.dir.string() + "/");
  ASSERT_TRUE(engine.GetSetupErrors().empty()) << engine.GetSetupErrors()[0];
  EXPECT_EQ(engine.GetDescription().swiVectorStart, 0x80u);
  ASSERT_EQ(engine.m_SetCodeMemorySize(0, 0x7FFF), 0);
  ASSERT_EQ(engine.m_SetDataMemorySize(0, 0xFFFF), 0);
  // SWI #5 at 100H; the sixth vector (8AH) holds 200H, the sixth word from 0 holds 300H.
  const uint8_t swi[2] = {0x05, 0xE5}, vector[2] = {0x00, 0x02}, fromZero[2] = {0x00, 0x03};
  ASSERT_EQ(engine.m_WriteCodeMemory(0x100, 2, swi), 0);
  ASSERT_EQ(engine.m_WriteCodeMemory(0x8A, 2, vector), 0);
  ASSERT_EQ(engine.m_WriteCodeMemory(0x0A, 2, fromZero), 0);
  ASSERT_EQ(engine.m_WriteReg(sim::kRegPC, 0x100), 0);
  ASSERT_EQ(engine.m_WriteReg(sim::kRegPSW, 0), 0);
  engine.m_ExecuteCycles(3);
  uint32_t pc = 0;
  engine.m_ReadReg(sim::kRegPC, &pc);
  EXPECT_EQ(pc, 0x200u);
}

}  // namespace
