// The software interrupt rule on a chip whose SWI vector area lies away from 0: the
// program built by Kasmo, Trel and Wyst for M630 (vectors from 80H, as its simulator
// description says too) reaches the vector it names, by number and by address.
#include <gtest/gtest.h>

#include "EngineFolder.h"
#include "SivroProgram.h"

namespace {

const char* const kProgram = R"(
        NOROMWIN
        CSEG AT 0
        DW 0EF00H, START
        CSEG AT 80H
        DW VEC0, 0, 0, 0, 0, VEC5
        CSEG AT 100H
START:  SWI #5
BYADR:  SWI 8AH
BYNUM0: SWI #0
BYADR0: SWI 80H
VEC0:   BAL VEC0
VEC5:   BAL VEC5
)";

TEST(SwiVectors, NumberAndAddressReachTheVectorTheyName) {
  ChipEngine chip("M630.cs8");
  ASSERT_TRUE(chip->GetSetupErrors().empty());
  const std::string folder = chip.folder.path();
  const SivroProgram labels(kProgram, folder + "/labels.hex", "M630");
  ASSERT_EQ(labels.messages, "");
  ASSERT_EQ(buildWithTools(kProgram, folder, "swi", "M630"), "");
  ASSERT_EQ(chip->m_SetCodeMemorySize(0, 0x7FFF), 0);
  ASSERT_EQ(chip->m_SetDataMemorySize(0, 0xFFFF), 0);
  ASSERT_EQ(chip->m_LoadHexFile((folder + "/swi.hex").c_str()), 0);
  ASSERT_EQ(chip->m_SimReset(), 0);
  const struct {
    const char* at;
    uint16_t word;
    const char* vector;
  } cases[] = {
      {"START", 0xE505, "VEC5"},
      {"BYADR", 0xE505, "VEC5"},
      {"BYNUM0", 0xE500, "VEC0"},
      {"BYADR0", 0xE500, "VEC0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    const uint32_t at = labels.at(c.at);
    uint8_t code[2] = {};
    ASSERT_EQ(chip->m_ReadCodeMemory(at, 2, code), 0);
    EXPECT_EQ(code[0] | code[1] << 8, c.word);
    ASSERT_EQ(chip->m_WriteReg(sim::kRegPC, at), 0);
    ASSERT_EQ(chip->m_WriteReg(sim::kRegPSW, 0), 0);
    chip->m_ExecuteCycles(3);
    uint32_t pc = 0, elr = 0, psw = 0;
    chip->m_ReadReg(sim::kRegPC, &pc);
    chip->m_ReadReg(sim::kRegELR1, &elr);
    chip->m_ReadReg(sim::kRegPSW, &psw);
    EXPECT_EQ(pc, labels.at(c.vector));
    EXPECT_EQ(elr, at + 2);
    EXPECT_EQ(psw & 3, 1u);
  }
}

}  // namespace
