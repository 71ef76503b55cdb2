// The emulator's settings (user reset, oscillator, sub-clock, sync-out points, EEPROM
// speed, application-ROM access, memory model, DSR information, stack count, target
// information, emulation mode and firmware update mode) and its system services (system
// RAM, self test, RTOS setting, pod ports and the diagnostic tests). Each setting reads
// back as it was last written; the system RAM keeps what was written and every write's
// length.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "FakeIce.h"

enum FakeSettingsCode : uint16_t {
  kFakeMemmodelRd = 0x0040,
  kFakeFuseClr = 0x0508,
  kFakeUsrresetSet = 0x0702,
  kFakeUsrresetGet = 0x0704,
  kFakeIcemodeOff = 0x0708,
  kFakeOscSet = 0x0710,
  kFakeOscGet = 0x0712,
  kFakeXtSet = 0x0720,
  kFakeXtGet = 0x0722,
  kFakeSdsrinfSet = 0x0A01,
  kFakeStckcntSet = 0x0A02,
  kFakeTargetInfoSet = 0x0A04,
  kFakeApRomAccSet = 0x0B10,
  kFakeApRomAccGet = 0x0B12,
  kFakeSyncSet = 0x0E00,
  kFakeSyncGet = 0x0E02,
  kFakeSynccntGet = 0x0E04,
  kFakeRtos = 0x1000,
  kFakeEepromSpeedSet = 0x1106,
  kFakeEepromSpeedGet = 0x1107,
  kFakeFirmUpdateMode = 0x1400,
  kFakeSlftest = 0x0F00,
  kFakeSlftestChk = 0x0F02,
  kFakeSysramWr = 0x0F10,
  kFakeSysramRd = 0x0F12,
  kFakeSysramCmp = 0x0F14,
  kFakeIoIn = 0x1300,
  kFakeIoOut1 = 0x1302,
  kFakeIoOut2 = 0x1304,
  kFakeIoOut2Trm = 0x1306,
  kFakeVamroT1 = 0x0F20,
};

struct FakeSettingsModel {
  uint8_t userReset = 0, oscillator = 0, xtClock = 0, apRomAccess = 0, memoryModel = 0;
  uint16_t eepromSpeed = 0;
  uint16_t syncCapacity = 16;  // synccnt_get
  std::vector<uint32_t> syncStarts, syncEnds;
  uint8_t dsrFlag = 0;
  uint32_t dsrAddress = 0;
  std::array<uint32_t, 2> stackCount{};       // the item and the count as sent
  std::array<uint32_t, 4> targetInfo{};       // vamro_targetinfo_set's four values
  int fuseClears = 0, firmwareUpdates = 0;
  int iceModeOff = -1;                        // the mode of the last icemode_off
  uint16_t rtos = 0;
  int selfTest = -1;
  uint8_t selfTestState = 0;
  std::deque<uint8_t> selfTestStates;          // slftest_chk answers these first, in order
  std::map<uint32_t, uint8_t> systemRam;
  std::vector<uint16_t> systemRamWrites;      // each sysram_wr's length
  uint32_t compareResult = 0;
  std::vector<std::array<uint32_t, 4>> compares;  // each sysram_cmp's address and three values
  std::map<uint32_t, uint16_t> ports;         // io_in reads, io_out writes the last value
  std::vector<std::vector<uint16_t>> portOutputs;
  uint8_t portOutEnd = 0;
  std::array<uint32_t, 3> testResults = {0x5A, 0x1234, 0xABCD};  // vamro_t1..9
};

FakeCommandTable FakeSettingsCommands();
