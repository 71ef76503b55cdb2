// The target chip's flash and code protection as the flash commands reach them: chip and
// block erase (the erased bytes read 0FFH in the code or general memory of the memory
// model), the security ID that unlocks a protected chip, and the protection state.
#pragma once

#include <cstdint>
#include <vector>

#include "FakeIce.h"

enum FakeFlashCode : uint16_t {
  kFakeChipErs = 0x1210,
  kFakeBlockErs = 0x1212,
  kFakeSecIdSet = 0x1230,
  kFakeProtectChk = 0x1232,
};

struct FakeFlashModel {
  uint32_t blockSize = 1024;
  std::vector<uint16_t> chipId = {0x1234, 0x5678};  // the ID that unlocks the chip
  std::vector<uint16_t> sentId;                      // the last ID sent
  bool locked = true;
  uint8_t blockEraseResult = 0;
  int chipErases = 0;
  std::vector<uint32_t> erasedBlocks;  // block addresses, in order
};

FakeCommandTable FakeFlashCommands();
