// The emulator's side of a connection: its information items (and the writes of a
// target configuration), the start-up handshake of
// the on-chip emulators (break check, power-on cancel, system reset) and the target
// identification. The handshake's reply bytes are taken in order; when a queue is empty
// the emulator answers 3 (target started).
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "FakeIce.h"

// Command codes (the break check that starts the handshake is answered by the run
// control, FakeIceRun.h).
enum FakeConnectionCode : uint16_t {
  kFakePwonCancel = 0x00FF,
  kFakePwonCancelVamro = 0x00FD,
  kFakeGoBrkchk = 0x0150,
  kFakeResetSystem = 0x0706,
  kFakeSiceinfRd = 0x0A00,
  kFakeTargetIdGet = 0x0A03,
  kFakeTargetId128Get = 0x0A05,
  kFakeIceinfWr = 0x1100,
  kFakeIceinfRd = 0x1104,
  kFakeIceinfWrStp = 0x1108,
};

struct FakeConnectionModel {
  // Information items by number: 0x3F00 the emulator's name, 0x3F01 the chip, ...
  std::map<uint16_t, std::string> items = {
      {0x3F00, "Pv.J5ICE"}, {0x3F01, "610"}, {0x3F02, "1.10"}, {0x3F03, "2.00"},
      {0x3F04, "QovCore"},  {0x3F05, "QovInfo"}, {0x3F06, "QovVersion"}, {0x3F07, "DebugId"},
  };
  // iceinf_rd: two values and a text.
  uint16_t iceInfoFirst = 0x0102;
  uint16_t iceInfoSecond = 0x0304;
  std::string iceInfoText = "TCD";
  // The target identification: vamro_targetid_get gives the first two values,
  // vamro_targetid128_get all four.
  uint32_t targetId[4] = {0x11111111, 0x22222222, 0x00043456, 0x789ABCDE};
  std::deque<uint8_t> handshakeBytes;  // pwon_cancel_vamro
  std::deque<uint8_t> resetBytes;      // reset_system
  int lastResetMode = -1;
  // iceinf_wr: each write's value and bytes, in order; iceinf_wr_stp: how often it came.
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> infoWrites;
  int infoWriteStops = 0;
};

FakeCommandTable FakeConnectionCommands();
