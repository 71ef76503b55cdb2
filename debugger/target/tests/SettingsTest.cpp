// The target setting command on the scripted emulator and on the simulator.
#include <gtest/gtest.h>

#include <functional>

#include "ExecBench.h"
#include "FakeIceMemory.h"
#include "FakeIceSettings.h"
#include "target/TargetSettingCommand.h"

namespace {

std::vector<DWORD> addresses(const CSyncOutTriggerCollection* list) {
  std::vector<DWORD> out;
  for (POSITION pos = list->GetHeadPosition(); pos;) out.push_back(list->GetNext(pos).m_Address.GetLinear());
  return out;
}

}  // namespace

// Every getter gives a usable value whether or not the command went through.
TEST(TargetSettings, GetterDefaultsOnTheSimulatorAndAfterAFailure) {
  struct Case {
    const char* name;
    uint16_t code;
    std::function<int(CTargetSettingCommand&)> get;
    int simulator, failed;
  };
  const Case cases[] = {
      {"user reset", kFakeUsrresetGet, [](CTargetSettingCommand& c) { return c.GetUserReset(); }, 2, 0},
      {"oscillator", kFakeOscGet, [](CTargetSettingCommand& c) { return c.GetOscillator(); }, 2, 2},
      {"sub-clock", kFakeXtGet, [](CTargetSettingCommand& c) { return c.GetXtClock(); }, 2, 2},
      {"sync-out count", kFakeSynccntGet, [](CTargetSettingCommand& c) { return c.GetSyncOutTriggerCount(); }, 0, 0},
      {"EEPROM speed", kFakeEepromSpeedGet, [](CTargetSettingCommand& c) { return c.GetEepromSpeed(); }, 0, 0},
      {"application ROM access", kFakeApRomAccGet, [](CTargetSettingCommand& c) { return c.GetApRomAccess(); }, 1, 1},
      {"memory model", kFakeMemmodelRd, [](CTargetSettingCommand& c) { return c.ReadMemoryModel(); }, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      ExecBench b(4);
      CTargetSettingCommand command;
      EXPECT_EQ(c.get(command), c.simulator);
      EXPECT_EQ(command.m_wStatus, TARGET_OK);
    }
    ExecBench b(2);
    FakeSettingsModel& m = b.ice.model<FakeSettingsModel>();
    m.userReset = m.oscillator = m.xtClock = 1;
    m.eepromSpeed = m.syncCapacity = 9;
    b.ice.fail(c.code, FakeFault::statusWord(0x6001));
    CTargetSettingCommand command;
    EXPECT_EQ(c.get(command), c.failed);
    EXPECT_EQ(command.m_wStatus, TARGET_ERROR);
  }
}

TEST(TargetSettings, SelectionsAndInvertedFlags) {
  ExecBench b(2);
  FakeSettingsModel& m = b.ice.model<FakeSettingsModel>();
  CTargetSettingCommand command;
  command.SetUserReset(7);
  EXPECT_EQ(m.userReset, 3);
  m.oscillator = 5;
  EXPECT_EQ(command.GetOscillator(), 3);
  BYTE value = 0;
  OscillatorGet(command, &value);
  EXPECT_EQ(value, 3);
  BYTE xt = 1;
  command << XtClockProperty(&xt);
  xt = 0;
  command >> XtClockProperty(&xt);
  EXPECT_EQ(xt, 1);
  EXPECT_EQ(m.xtClock, 1);
  command.SetApRomAccess(1);
  EXPECT_EQ(m.apRomAccess, 0);
  EXPECT_EQ(command.GetApRomAccess(), 1);
  command.SetApRomAccess(0);
  EXPECT_EQ(command.GetApRomAccess(), 0);
  m.memoryModel = 0;
  EXPECT_EQ(command.ReadMemoryModel(), 0);
}

// Only enabled points go out; a reply is read into arrays of the announced size (10 when
// the emulator announces 0) and refills both lists in order.
TEST(TargetSettings, SyncOutPoints) {
  ExecBench b(2);
  FakeSettingsModel& m = b.ice.model<FakeSettingsModel>();
  g_pSyncOutTriggers1->AddSorted(CTriggerNode(CCodeAddress(0x300), 0, 1));
  g_pSyncOutTriggers1->AddSorted(CTriggerNode(CCodeAddress(0x100), 0, 0));
  g_pSyncOutTriggers1->AddSorted(CTriggerNode(CCodeAddress(0x200), 0, 1));
  CTargetSettingCommand command;
  command.SetSyncOutTriggers();
  EXPECT_EQ(m.syncStarts, (std::vector<uint32_t>{0x200, 0x300}));
  EXPECT_TRUE(m.syncEnds.empty());

  m.syncCapacity = 0;
  m.syncStarts.clear();
  for (uint32_t i = 10; i > 0; --i) m.syncStarts.push_back(0x1000 + 2 * i);
  m.syncEnds = {0x2000};
  command.GetSyncOutTriggers();
  EXPECT_TRUE(command.IsOk());
  EXPECT_EQ(addresses(g_pSyncOutTriggers1).size(), 10u);
  EXPECT_EQ(addresses(g_pSyncOutTriggers1).front(), 0x1002u) << "sorted on insertion";
  EXPECT_EQ(addresses(g_pSyncOutTriggers2), std::vector<DWORD>{0x2000});

  // Eleven points do not fit arrays of 10: the lists stay emptied.
  m.syncStarts.push_back(0x3000);
  command.GetSyncOutTriggers();
  EXPECT_EQ(command.m_wStatus, TARGET_COMM_FAILED);
  EXPECT_TRUE(g_pSyncOutTriggers1->IsEmpty() && g_pSyncOutTriggers2->IsEmpty());

  // A failed count leaves the lists as they were.
  g_pSyncOutTriggers2->AddSorted(CTriggerNode(CCodeAddress(0x400), 0, 1));
  b.ice.fail(kFakeSynccntGet, FakeFault::statusWord(0x6001));
  command.GetSyncOutTriggers();
  EXPECT_EQ(addresses(g_pSyncOutTriggers2), std::vector<DWORD>{0x400});
}

TEST(TargetSettings, FirmwareWordsAreHighByteFirst) {
  ExecBench b(2);
  CTargetSettingCommand command;
  const BYTE bytes[] = {0x12, 0x34, 0x56, 0x78};
  command.WriteFirmwareWords(0x100, 4, bytes);
  FakeMemoryModel& memory = b.ice.model<FakeMemoryModel>();
  EXPECT_EQ(memory.writes, (std::vector<FakeMemoryWrite>{{0x30F0, 0x100, 1, {0x1234, 0x5678}}}));
  BYTE back[4] = {};
  command.ReadFirmwareWords(0x100, 4, back);
  EXPECT_EQ(memory.reads, (std::vector<FakeMemoryReadRequest>{{0x30F0, 0x100, 2, 1}}));
  EXPECT_TRUE(std::equal(bytes, bytes + 4, back));
  EXPECT_EQ(command.m_nReadUnit, 1);
  EXPECT_EQ(command.m_nWriteUnit, 1);
}

// Leaving emulation checks its own result: a status word with a text shows it and gives
// status 4; a disconnected target (1) is no failure and brings no recovery.
TEST(TargetSettings, IceModeOffChecksItsOwnResult) {
  ExecBench b(7);
  CTargetSettingCommand command;
  b.ice.fail(kFakeIcemodeOff, FakeFault::statusWord(0x6309));
  EXPECT_EQ(command.IceModeOff(1).m_wStatus, TARGET_ERROR);
  EXPECT_EQ(b.boxTexts(), std::vector<std::string>{b.text(0x6309)});
  b.ice.fail(kFakeIcemodeOff, FakeFault::statusWord(1));
  EXPECT_EQ(command.IceModeOff(2).m_wStatus, TARGET_OK);
  EXPECT_EQ(b.ice.count(0x00FD), 0) << "no start-up handshake";
  b.ice.fail(kFakeFirmUpdateMode, FakeFault::of(FakeFault::NoReply));
  EXPECT_EQ(command.EnterFirmwareUpdateMode().m_wStatus, TARGET_COMM_FAILED);
  EXPECT_EQ(b.ice.model<FakeSettingsModel>().iceModeOff, 2);
}

TEST(TargetSettings, StackCountAndTargetInformation) {
  ExecBench b(1);
  FakeSettingsModel& m = b.ice.model<FakeSettingsModel>();
  CTargetSettingCommand command;
  command.SetStackCount(8000000);
  EXPECT_EQ(m.stackCount, (std::array<uint32_t, 2>{0x3F08, 6}));
  command.SetStackCount(100);
  EXPECT_EQ(m.stackCount[1], (60000000u / 100 - 1) & 0xFFFF) << "the low 16 bits";
  b.ice.clearCounts();
  EXPECT_EQ(command.SetStackCount(0).m_wStatus, TARGET_ERROR);
  EXPECT_EQ(b.ice.count(kFakeStckcntSet), 0);
  command.SetTargetInfo(1, 2, 0x30000, 4);
  EXPECT_EQ(m.targetInfo, (std::array<uint32_t, 4>{1, 2, 0x30000, 4}));
}
