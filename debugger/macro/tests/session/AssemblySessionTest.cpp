// DASM's columns, and the assembly area of ASM and STARTASM on maps with code-and-data
// ranges, which the scripted emulator's maps hold; a block's words reach the target at
// ENDASM.
#include <gtest/gtest.h>

#include "FakeIceMemory.h"
#include "MacroSession.h"

namespace {

constexpr int kSimulator = 4, kEmulator = 2;

std::string quiet(MacroSession& s, const std::string& script) { return s.run("CLRLOG\nECHO OFF\n" + script + "\n"); }

}  // namespace

TEST(AssemblySession, DisassemblyColumnsAreSeventeenWide) {
  MacroSession s(kSimulator);
  ASSERT_TRUE(s.started);
  // NOP, then BL 0:034AH; address 0 always shows its word.
  s.writeCode(0x1000, {0x8F, 0xFE, 0x01, 0xF0, 0x4A, 0x03});
  s.writeCode(0, {0xFE, 0xFF});
  EXPECT_EQ(quiet(s, "DASM [1000H 1002H]"), "\n> \n1000 : FE8F               NOP\n1002 : F001 034A          BL 0H:34AH");
  EXPECT_EQ(quiet(s, "DASM 1002H /NL"), "\n> \nF001 034A          BL 0H:34AH");
  EXPECT_EQ(quiet(s, "DASM 0 /NC"), "\n> \n0000 :   DW 0FFFEH");
  EXPECT_EQ(quiet(s, "DASM 0"), "\n> \n0000 : FFFE               DW 0FFFEH");
}

TEST(AssemblySession, CodeAndDataRangesTakeCodeOnlyInThePhysicalSegments) {
  // The emulator's maps have code-and-data blocks at 9000H and 1F000H.
  MacroSession s(kEmulator, "M652");
  ASSERT_TRUE(s.started);
  const std::string refused = "\nCannot specify this region";
  EXPECT_EQ(quiet(s, "STARTASM 9000H\nASM \"NOP\"\nASM \"NOP\""), "\n> " + refused + refused + refused);
  EXPECT_EQ(quiet(s, "ASM 9002H \"NOP\""), "\n> " + refused);
  // An ASM with an address sets the continuation address again.
  EXPECT_EQ(quiet(s, "ASM 1000H \"NOP\"\nASM \"NOP\"\nENDASM\nDASM [1000H 1002H] /NC"),
            "\n> \n1000 :   NOP\n1002 :   NOP");
  EXPECT_EQ(quiet(s, "STARTASM 1F000H\nASM \"NOP\"\nENDASM\nDASM 1F000H /NC"), "\n> \n1F000 :   NOP");
}

TEST(AssemblySession, ABlockReachesTheTargetAtEndasm) {
  MacroSession s(kEmulator);
  ASSERT_TRUE(s.started);
  s.ice.clearCounts();
  quiet(s, "STARTASM 2000H\nASM \"NOP\"\nASM \"NOP\"");
  EXPECT_EQ(s.ice.count(kFakeMemWr), 0);
  quiet(s, "ENDASM");
  EXPECT_GT(s.ice.count(kFakeMemWr), 0);
  const FakeMemoryModel& memory = s.ice.model<FakeMemoryModel>();
  EXPECT_EQ(memory.get(0x3001, 0x2002), 0x8F);
  EXPECT_EQ(memory.get(0x3001, 0x2003), 0xFE);
}
