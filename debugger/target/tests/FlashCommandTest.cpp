// The flash and protection commands on the scripted emulator and on the simulator.
#include <gtest/gtest.h>

#include "FakeIceFlash.h"
#include "FakeIceMemory.h"
#include "TargetBench.h"
#include "resources/VexoStrings.h"
#include "target/FlashCommand.h"

TEST(FlashCommand, EraseUnlockAndProtectionOnTheEmulator) {
  TargetBench b(5);
  b.useEmulator(5);
  FakeFlashModel& flash = b.ice.model<FakeFlashModel>();
  FakeMemoryModel& memory = b.ice.model<FakeMemoryModel>();
  memory.set(0x3021, 0x10400, 0x12);
  CFlashCommand command;
  WORD state = 7;
  command.CheckProtection(&state);
  EXPECT_EQ(state, 1) << "a locked chip";
  const WORD wrong[] = {0x1234}, right[] = {0x1234, 0x5678};
  command.SetSecurityId(1, wrong).CheckProtection(&state);
  EXPECT_EQ(state, 1);
  EXPECT_EQ(flash.sentId, std::vector<uint16_t>{0x1234});
  command.SetSecurityId(2, right).CheckProtection(&state);
  EXPECT_EQ(state, 0);
  flash.blockEraseResult = 3;
  BYTE result = 0;
  command.EraseBlock(0x10400, &result);
  EXPECT_EQ(command.m_wStatus, TARGET_OK);
  EXPECT_EQ(result, 3);
  EXPECT_EQ(flash.erasedBlocks, std::vector<uint32_t>{0x10400});
  EXPECT_EQ(memory.get(0x3021, 0x10400), 0xFF);
  command.EraseChip();
  EXPECT_EQ(flash.chipErases, 1);
  b.ice.fail(kFakeBlockErs, FakeFault::statusWord(0x6201));
  command.EraseBlock(0x10800, &result);
  EXPECT_EQ(command.m_wStatus, TARGET_ERROR);
  EXPECT_EQ(b.boxTexts(), std::vector<std::string>{b.text(IDS_ICE_ERROR_6201)});
}

TEST(FlashCommand, TheSimulatorSendsNothingAndWritesNoOutput) {
  TargetBench b(4);
  CFlashCommand command;
  BYTE result = 0x5A;
  WORD state = 0x5A5A;
  const WORD id[] = {1};
  command.EraseChip().EraseBlock(0x400, &result).SetSecurityId(1, id).CheckProtection(&state);
  EXPECT_EQ(command.m_wStatus, TARGET_OK);
  EXPECT_EQ(result, 0x5A);
  EXPECT_EQ(state, 0x5A5A);
  EXPECT_TRUE(b.boxTexts().empty());
}
