#include <gtest/gtest.h>

#include "Messages.h"
#include "SourceRun.h"

using kasmo::test::SourceRun;
using namespace kasmo;

namespace {

const char* kSource = "        TYPE (CHIP)\n        END\n";

std::string chip(const std::string& body) {
  return "#CORE \"Zq-J5/100\"\n#ROM 0, 0FFFFH\nCODE 0, 7FFFH\n#RAM 0, 0FFFFH\nDATA 0E000H, 0EFFFH\n" + body +
         "#ENDDCL\n";
}

}  // namespace

TEST(Dcl, ReadsTheFixtureChip) {
  SourceRun run("        TYPE (M610)\n        END\n");
  ASSERT_EQ(run.status, 0) << run.output();
  const DeviceMemoryMap& m = run.a.dev.map;
  EXPECT_EQ(m.target, "M610");
  EXPECT_EQ(m.coreIndex, 1);
  EXPECT_EQ(m.ranges[RL_Code].size(), 1u);
  EXPECT_EQ(m.sfr.start, 0xF000u);
  EXPECT_EQ(m.internalRam.end, 0xE3FFu);
  ASSERT_EQ(m.romWindows.size(), 2u);
  EXPECT_EQ(m.romWindows[1].end, 0x7FFFu);
  ASSERT_EQ(m.sfrAccess.size(), 0x100u);
  EXPECT_EQ(m.sfrAccess[0x00].attribute, 0x0Cu);                 // RW--
  EXPECT_EQ(m.sfrAccess[0x10].attribute, 0x22u);                 // S-R-
  EXPECT_EQ(m.sfrAccess[0x31].readable, 0);                      // masks "-" "-"
  EXPECT_EQ(run.symbol("P0_1")->val.value, 0xF020u * 8 + 1);
  EXPECT_EQ(run.symbol("P0_1")->val.usage, U_Bit);
  EXPECT_TRUE(run.symbol("P0")->flags & SF_Predefined);
  // The simulator's CASE section holds text this assembler would not take.
  EXPECT_EQ(run.a.diag.dclErrors, 0u);
}

TEST(Dcl, AccessAttributesAndCoprocessorRegisters) {
  struct Case {
    const char* name;
    const char* body;
    std::uint32_t attribute;
    int registers;
  } cases[] = {
      {"RW-- with masks 0 and -", "SFR 0F000H, 0F0FFH\n#ACCESS\n0F000H : RW-- 0 -\n", 0x0C, 0},
      {"S mark in both word positions", "SFR 0F000H, 0F0FFH\n#ACCESS\n0F000H : SS-- 0 0\n", 0x30, 0},
      {"COPROCESSOR alone makes all registers", "#COPROCESSOR\n", 0, 30},
      {"a register list makes only those", "#COPROCESSOR\nCR0 CR1\n", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SourceRun run(kSource, {"/NPR", "/NO"}, {{"CHIP.dcl", chip(c.body)}});
    ASSERT_EQ(run.status, 0) << run.output();
    if (!run.a.dev.map.sfrAccess.empty()) {
      EXPECT_EQ(run.a.dev.map.sfrAccess[0].attribute, c.attribute);
    }
    int available = 0;
    for (bool b : run.a.dev.coprocessorAvailable) available += b;
    EXPECT_EQ(available, c.registers);
  }
}

TEST(Dcl, CommandLineAreasMergeAndOverlap) {
  SourceRun merged(kSource, {"/NPR", "/NO", "/BRAM(0C000H,0C0FFH)", "/BRAM(0C100H,0C1FFH)"},
                   {{"CHIP.dcl", chip("")}});
  ASSERT_EQ(merged.status, 0) << merged.output();
  const auto& data = merged.a.dev.map.ranges[RL_Data];
  ASSERT_EQ(data.size(), 2u);
  EXPECT_EQ(data[0].start, 0xC000u);
  EXPECT_EQ(data[0].end, 0xC1FFu);
  // An area that touches the DATA range joins it and closes the gap.
  SourceRun joined(kSource, {"/NPR", "/NO", "/BRAM(0D000H,0DFFFH)"}, {{"CHIP.dcl", chip("")}});
  ASSERT_EQ(joined.a.dev.map.ranges[RL_Data].size(), 1u);
  EXPECT_EQ(joined.a.dev.map.ranges[RL_Data][0].start, 0xD000u);
  SourceRun overlap(kSource, {"/NPR", "/NO", "/BROM(100H,200H)"}, {{"CHIP.dcl", chip("")}});
  EXPECT_NE(overlap.output().find("Command Error : illegal range : /ROM(00h:0100h,00h:0200h) overlap"),
            std::string::npos)
      << overlap.output();
  EXPECT_EQ(overlap.status, 1);  // the area is left out, which a build must notice
  SourceRun extended(kSource, {"/NPR", "/NO", "/BRAM(1:0,1:0FFFFH)"}, {{"CHIP.dcl", chip("")}});
  ASSERT_EQ(extended.a.dev.map.ranges[RL_ExtRam].size(), 1u);
  EXPECT_EQ(extended.a.dev.map.ranges[RL_ExtRam][0].startSeg, 1u);
}
