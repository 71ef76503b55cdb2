// The emulator system command on the scripted emulator, and on the simulator.
#include <gtest/gtest.h>

#include "ExecBench.h"
#include "FakeIceSettings.h"
#include "target/SystemCommand.h"

// Blocks of 1024 bytes; a failed block does not stop the fill.
TEST(SystemCommand, FillSendsWholeBlocksThenTheRest) {
  struct Case {
    WORD count;
    std::vector<uint16_t> writes;
  };
  for (const Case& c : {Case{1024, {1024}}, Case{1025, {1024, 1}}, Case{0, {}}}) {
    SCOPED_TRACE(c.count);
    ExecBench b(2);
    CSystemCommand command;
    command.FillSystemRam(0x8000, c.count, 0xA5);
    EXPECT_TRUE(command.IsOk());
    FakeSettingsModel& m = b.ice.model<FakeSettingsModel>();
    EXPECT_EQ(m.systemRamWrites, c.writes);
    if (c.count) {
      EXPECT_EQ(m.systemRam[0x8000 + c.count - 1u], 0xA5);
    }
  }
  ExecBench b(2);
  b.ice.fail(kFakeSysramWr, FakeFault::statusWord(0x6001));
  CSystemCommand command;
  EXPECT_EQ(command.FillSystemRam(0, 2048, 1).m_wStatus, TARGET_OK) << "the status of the last block";
  EXPECT_EQ(b.ice.count(kFakeSysramWr), 2);
}

TEST(SystemCommand, OutputsOnlyWhenTheCommandSucceeded) {
  ExecBench b(7);
  FakeSettingsModel& m = b.ice.model<FakeSettingsModel>();
  m.selfTestState = 0x80;
  m.systemRam[0x10] = 0x3C;
  m.ports[0x40] = 0x1234;
  CSystemCommand command;
  WORD state = 0;
  command.StartSelfTest(3).CheckSelfTest(&state);
  EXPECT_EQ(state, 0x0080);
  EXPECT_EQ(m.selfTest, 3);
  BYTE byte = 0;
  command.ReadSystemRamByte(0x10, &byte);
  EXPECT_EQ(byte, 0x3C);
  WORD port = 0;
  command.PortIn(0x40, 1, &port);
  EXPECT_EQ(port, 0x34) << "an 8-bit port";
  BYTE testByte = 0;
  WORD first = 0, second = 0;
  command.EmulatorTest9(&testByte, &first, &second);
  EXPECT_EQ(testByte, 0x5A);
  EXPECT_EQ(second, 0xABCD);

  b.ice.fail(kFakeSlftestChk, FakeFault::statusWord(0x6001));
  state = 7;
  EXPECT_EQ(command.CheckSelfTest(&state).m_wStatus, TARGET_ERROR);
  EXPECT_EQ(state, 7);
}

TEST(SystemCommand, SimulatorSendsNothing) {
  ExecBench b(4);
  CSystemCommand command;
  BYTE byte = 9;
  WORD word = 9, first = 9, second = 9;
  DWORD result = 9;
  const WORD values[] = {1, 2};
  command.WriteSystemRam(0, 2, &byte).FillSystemRam(0, 2000, 1).ReadSystemRamByte(0, &byte);
  command.CompareSystemRam(0, 1, 2, 3, &result).StartSelfTest(1).CheckSelfTest(&word).SetRtos(1);
  command.PortIn(0, 0, &word).PortOut1(0, 0, 2, values).PortOut2(0, 0, 2, values).PortOut2End(&byte);
  for (int test = 1; test <= 9; ++test) command.EmulatorTest(test, &byte, &first, &second);
  EXPECT_TRUE(command.IsOk());
  EXPECT_TRUE(b.ice.trail().empty());
  EXPECT_EQ(byte, 9);
  EXPECT_EQ(word, 9);
  EXPECT_EQ(result, 9u);
}
