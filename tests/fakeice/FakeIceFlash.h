// The target chip's flash and code protection as the flash commands reach them: chip and
// block erase (the erased bytes read 0FFH in the code or general memory of the memory
// model), the security ID that unlocks a protected chip, and the protection state.
//
// Flash is programmed only where it was erased: a byte written as flash code (3027H) or
// general flash (302BH) over one not erased since it was last programmed is kept in
// `overwrites`, and the bytes erased but not written since are `blank`, so a test sees
// both a write without its erase and an erase without its write. Linear addresses below
// 10000H are code flash, from there on general flash.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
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
  std::set<uint32_t> blank;            // erased and not programmed since
  bool chipBlank = false;              // after a chip erase: all but `programmed`
  std::set<uint32_t> programmed;       // since the chip erase
  std::vector<uint32_t> overwrites;    // programmed while not erased, in order

  bool isBlank(uint32_t address) const {
    return blank.count(address) || (chipBlank && !programmed.count(address));
  }
  void program(uint32_t address);
  // The blank bytes as inclusive ranges of consecutive addresses.
  std::vector<std::pair<uint32_t, uint32_t>> blankRanges() const;
};

// What a memory write of flash code or general flash does to the flash model.
void FakeFlashProgram(FakeIce& ice, uint32_t address);

FakeCommandTable FakeFlashCommands();
