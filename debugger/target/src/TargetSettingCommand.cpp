#include "target/TargetSettingCommand.h"

#include <algorithm>
#include <vector>

#include "Gamtel.h"
#include "Holvet.h"
#include "resources/VexoStrings.h"

namespace {

constexpr BYTE kOtherSelection = 3;
constexpr WORD kStackCountItem = 0x3F08;
constexpr WORD kTargetIdItem = 0x3F09;
constexpr DWORD kStackCountClock = 60000000;
constexpr WORD kFirmwareMemory = 0x30F0;
constexpr BYTE kWordUnit = 1;
constexpr WORD kFirmwareWords = 1024;
constexpr WORD kDefaultSyncOutCount = 10;
constexpr UINT kErrorBox = MB_SYSTEMMODAL | MB_ICONSTOP;
constexpr UINT kNoHelp = static_cast<UINT>(-1);

BYTE selection(BYTE value) { return value <= 2 ? value : kOtherSelection; }

std::vector<uint32_t> enabledPoints(const CSyncOutTriggerCollection* list) {
  std::vector<uint32_t> points;
  if (!list) return points;
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    const CTriggerNode& node = list->GetNext(pos);
    if (node.m_bEnable == 1) points.push_back(node.m_Address.GetLinear());
  }
  return points;
}

}  // namespace

BYTE CTargetSettingCommand::readSelection(int (CGamtel::*get)(uint16_t*, uint8_t*), BYTE simulatorValue,
                                          BYTE failureValue) {
  SetStatus(TARGET_OK);
  if (IsSimulator()) return simulatorValue;
  BYTE value = 0;
  if (!CallEmulator([&](CGamtel& ice, WORD* s) { return (ice.*get)(s, &value); })) return failureValue;
  return selection(value);
}

BYTE CTargetSettingCommand::GetUserReset() { return readSelection(&CGamtel::usrreset_get, 2, 0); }
BYTE CTargetSettingCommand::GetOscillator() { return readSelection(&CGamtel::osc_get, 2, 2); }
BYTE CTargetSettingCommand::GetXtClock() { return readSelection(&CGamtel::xt_get, 2, 2); }

CTargetSettingCommand& CTargetSettingCommand::SetUserReset(BYTE value) {
  send([=](CGamtel& ice, WORD* s) { return ice.usrreset_set(selection(value), s); });
  return *this;
}

CTargetSettingCommand& CTargetSettingCommand::SetOscillator(BYTE value) {
  send([=](CGamtel& ice, WORD* s) { return ice.osc_set(selection(value), s); });
  return *this;
}

CTargetSettingCommand& CTargetSettingCommand::SetXtClock(BYTE value) {
  send([=](CGamtel& ice, WORD* s) { return ice.xt_set(selection(value), s); });
  return *this;
}

CTargetSettingCommand& CTargetSettingCommand::SetSyncOutTriggers() {
  const std::vector<uint32_t> starts = enabledPoints(g_pSyncOutTriggers1), ends = enabledPoints(g_pSyncOutTriggers2);
  send([&](CGamtel& ice, WORD* s) {
    return ice.sync_set(static_cast<uint16_t>(starts.size()), starts.data(), static_cast<uint16_t>(ends.size()),
                        ends.data(), s);
  });
  return *this;
}

// A reply never brings more points than the announced size: the command refuses one
// whose counts exceed its arrays.
CTargetSettingCommand& CTargetSettingCommand::GetSyncOutTriggers() {
  WORD size = 0;
  if (!send([&](CGamtel& ice, WORD* s) { return ice.synccnt_get(s, &size); })) return *this;
  if (size == 0) size = kDefaultSyncOutCount;
  std::vector<uint32_t> starts(size), ends(size);
  if (g_pSyncOutTriggers1) g_pSyncOutTriggers1->RemoveAll();
  if (g_pSyncOutTriggers2) g_pSyncOutTriggers2->RemoveAll();
  WORD n1 = 0, n2 = 0;
  if (!CallEmulator([&](CGamtel& ice, WORD* s) {
        return ice.sync_get(s, &n1, starts.data(), size, &n2, ends.data(), size);
      }))
    return *this;
  auto refill = [](CSyncOutTriggerCollection* list, const std::vector<uint32_t>& points, WORD n) {
    if (!list) return;
    for (WORD i = 0; i < std::min<WORD>(n, static_cast<WORD>(points.size())); ++i)
      list->AddSorted(CTriggerNode(CCodeAddress(points[i]), 0, 1));
  };
  refill(g_pSyncOutTriggers1, starts, n1);
  refill(g_pSyncOutTriggers2, ends, n2);
  return *this;
}

WORD CTargetSettingCommand::GetSyncOutTriggerCount() {
  WORD count = 0;
  return send([&](CGamtel& ice, WORD* s) { return ice.synccnt_get(s, &count); }) ? count : 0;
}

CTargetSettingCommand& CTargetSettingCommand::FuseClear() {
  send([](CGamtel& ice, WORD* s) { return ice.fuse_clr(s); });
  return *this;
}

WORD CTargetSettingCommand::GetEepromSpeed() {
  WORD speed = 0;
  return send([&](CGamtel& ice, WORD* s) { return ice.EEPROM_speed_get(s, &speed); }) ? speed : 0;
}

CTargetSettingCommand& CTargetSettingCommand::SetEepromSpeed(WORD speed) {
  send([=](CGamtel& ice, WORD* s) { return ice.EEPROM_speed_set(speed, s); });
  return *this;
}

CTargetSettingCommand& CTargetSettingCommand::SetApRomAccess(BYTE flag) {
  send([=](CGamtel& ice, WORD* s) { return ice.ap_rom_acc_set(flag != 0 ? 0 : 1, s); });
  return *this;
}

BYTE CTargetSettingCommand::GetApRomAccess() {
  BYTE value = 0;
  return send([&](CGamtel& ice, WORD* s) { return ice.ap_rom_acc_get(s, &value); }) && value != 0 ? 0 : 1;
}

BYTE CTargetSettingCommand::ReadMemoryModel() {
  BYTE value = 0;
  return send([&](CGamtel& ice, WORD* s) { return ice.memmodel_rd(s, &value); }) && value == 0 ? 0 : 1;
}

CTargetSettingCommand& CTargetSettingCommand::SetDsrInfo(BYTE flag, DWORD address) {
  send([=](CGamtel& ice, WORD* s) { return ice.sdsrinf_set(flag, address, s); });
  return *this;
}

// The emulator takes the count's low 16 bits.
CTargetSettingCommand& CTargetSettingCommand::SetStackCount(DWORD frequency) {
  SetStatus(TARGET_OK);
  if (IsSimulator()) return *this;
  if (frequency == 0) {
    SetStatus(TARGET_ERROR);
    return *this;
  }
  const DWORD count = kStackCountClock / frequency - 1;
  CallEmulator([=](CGamtel& ice, WORD* s) { return ice.stckcnt_set(kStackCountItem, count, s); });
  return *this;
}

// The simulator has no emulator object to take it.
CTargetSettingCommand& CTargetSettingCommand::SetTargetInfo(WORD value1, WORD value2, DWORD value3, BYTE value4) {
  SetStatus(TARGET_OK);
  if (IsSimulator() && !g_pGamtel) return *this;
  CallEmulator([=](CGamtel& ice, WORD* s) { return ice.vamro_targetinfo_set(value1, value2, value3, value4, s); });
  return *this;
}

// The plain link messages; any status word but 0 and 1 shows its own text (when the
// table has one) and gives status 4.
template <class Send>
CTargetSettingCommand& CTargetSettingCommand::sendChecked(Send command) {
  SetStatus(TARGET_OK);
  if (IsSimulator()) return *this;
  if (!g_pGamtel) {
    SetStatus(TARGET_COMM_FAILED);
    return *this;
  }
  WORD statusWord = 0;
  const int linkResult = command(*g_pGamtel, &statusWord);
  if (linkResult != kLinkOk) {
    CTargetCommand plain;
    plain.CheckResult(linkResult, 0);
    SetStatus(TARGET_COMM_FAILED);
    return *this;
  }
  if (statusWord == 0 || statusWord == 1) return *this;
  if (LoadVexoString(statusWord, StringLanguage::English)) GetNqBaseApp()->ShowMessageId(statusWord, kErrorBox, kNoHelp);
  SetStatus(TARGET_ERROR);
  return *this;
}

CTargetSettingCommand& CTargetSettingCommand::IceModeOff(BYTE mode) {
  return sendChecked([=](CGamtel& ice, WORD* s) { return ice.icemode_off(mode, s); });
}

CTargetSettingCommand& CTargetSettingCommand::EnterFirmwareUpdateMode() {
  return sendChecked([](CGamtel& ice, WORD* s) { return ice.firm_update_mode(s); });
}

CTargetSettingCommand& CTargetSettingCommand::WriteFirmwareWords(DWORD address, WORD byteCount, const BYTE* bytes) {
  m_nWriteUnit = kWordUnit;
  const WORD words = static_cast<WORD>(std::min<WORD>(byteCount, 2 * kFirmwareWords) / 2);
  std::vector<uint32_t> values(words);
  for (WORD i = 0; i < words; ++i) values[i] = uint32_t{bytes[2 * i]} << 8 | bytes[2 * i + 1];
  send([&](CGamtel& ice, WORD* s) { return ice.mem_wr(kFirmwareMemory, address, kWordUnit, words, values.data(), s); });
  return *this;
}

CTargetSettingCommand& CTargetSettingCommand::ReadFirmwareWords(DWORD address, WORD byteCount, BYTE* bytes) {
  m_nReadUnit = kWordUnit;
  const WORD words = static_cast<WORD>(std::min<WORD>(byteCount, 2 * kFirmwareWords) / 2);
  std::vector<uint32_t> values(kFirmwareWords, 0);
  WORD got = 0;
  if (!send([&](CGamtel& ice, WORD* s) {
        return ice.mem_rd(kFirmwareMemory, address, words, kWordUnit, s, &got, values.data());
      }))
    return *this;
  for (WORD i = 0; i < words; ++i) {
    bytes[2 * i] = static_cast<BYTE>(values[i] >> 8);
    bytes[2 * i + 1] = static_cast<BYTE>(values[i]);
  }
  return *this;
}

CTargetSettingCommand& CTargetSettingCommand::ReadTargetId(DWORD* first, DWORD* second) {
  send([=](CGamtel& ice, WORD* s) { return ice.vamro_targetid_get(kTargetIdItem, s, first, second); });
  return *this;
}

CTargetSettingCommand& CTargetSettingCommand::ReadTargetId128(DWORD* id1, DWORD* id2, DWORD* id3, DWORD* id4) {
  send([=](CGamtel& ice, WORD* s) { return ice.vamro_targetid128_get(kTargetIdItem, s, id1, id2, id3, id4); });
  return *this;
}

CTargetSettingCommand& UserResetGet(CTargetSettingCommand& command, BYTE* value) {
  *value = command.GetUserReset();
  return command;
}
CTargetSettingCommand& OscillatorGet(CTargetSettingCommand& command, BYTE* value) {
  *value = command.GetOscillator();
  return command;
}
CTargetSettingCommand& XtClockGet(CTargetSettingCommand& command, BYTE* value) {
  *value = command.GetXtClock();
  return command;
}

CSettingProperty OscillatorProperty(BYTE* variable) {
  return CSettingProperty(
      variable, [](CTargetSettingCommand& c) { return c.GetOscillator(); },
      [](CTargetSettingCommand& c, BYTE value) { c.SetOscillator(value); });
}

CSettingProperty XtClockProperty(BYTE* variable) {
  return CSettingProperty(
      variable, [](CTargetSettingCommand& c) { return c.GetXtClock(); },
      [](CTargetSettingCommand& c, BYTE value) { c.SetXtClock(value); });
}
