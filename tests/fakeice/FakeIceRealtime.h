// The emulator's real-time RAM reads and its LCD data. The sampled RAM is a byte map by
// data address; a watched value is read from it little-endian in the width of its size
// code. The LCD frame is a fixed picture of the model.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "FakeIce.h"

enum FakeRealtimeCode : uint16_t {
  kFakeRamdtRd = 0x0524,
  kFakeRealsegSet = 0x0528,
  kFakeRealramRd = 0x052A,
  kFakeSoReset = 0x0E06,
  kFakeLcdInfoGet = 0x1500,
  kFakeLcdDataRd = 0x1502,
};

struct FakeRealtimeModel {
  std::map<uint32_t, uint8_t> ram;
  std::map<uint16_t, std::pair<uint8_t, uint32_t>> watch;  // ramdt_rd: number -> size code, address
  uint8_t segment = 0;
  uint16_t segmentValues[2] = {};
  int syncOutResets = 0;
  uint16_t lcdInfo[2] = {32, 128};
  std::vector<uint8_t> lcdPicture = std::vector<uint8_t>(64, 0x55);  // count bytes + 11 are sent
};

FakeCommandTable FakeRealtimeCommands();
