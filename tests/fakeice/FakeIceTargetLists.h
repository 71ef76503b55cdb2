// The emulator's memory maps, breakpoints and break status, the EEPROM ranges whose
// execution it watches, and its real-time RAM watch addresses. Each memory map is kept as
// it was last written; a breakpoint set gets the next number of the model, and each
// clear's records are kept for tests of what came back. The trail notes the numbers each
// set gave and each clear named.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "FakeIce.h"

enum FakeTargetListCode : uint16_t {
  kFakeMiomapRd = 0x0010,
  kFakeMiomapWr = 0x0012,
  kFakePiomapRd = 0x0020,
  kFakePiomapWr = 0x0022,
  kFakeGiomapRd = 0x0030,
  kFakeGiomapWr = 0x0032,
  kFakeEebitWr = 0x050A,
  kFakeEebitRd = 0x050C,
  kFakeEebitClr = 0x050E,
  kFakeRamadSet = 0x0520,
  kFakeRamadcntGet = 0x0526,
  kFakeBrkSet = 0x0300,
  kFakeBrkClr = 0x0302,
  kFakeBrkstatRd = 0x0320,
};

struct FakeMapRange {
  uint32_t start = 0;
  uint32_t end = 0;
  uint8_t code = 0;  // the attribute's bit number
  friend bool operator==(const FakeMapRange&, const FakeMapRange&) = default;
};

struct FakeWatchAddress {
  uint16_t number = 0;
  uint8_t size = 0;
  uint32_t address = 0;
  friend bool operator==(const FakeWatchAddress&, const FakeWatchAddress&) = default;
};

enum FakeMapSpace { kFakeCodeMap, kFakeDataMap, kFakeGeneralMap };

struct FakeTargetListModel {
  std::vector<FakeMapRange> maps[3];  // by FakeMapSpace
  // The watched EEPROM ranges; a read gives at most eepromPerReply of them and announces
  // the rest, which the continuation reads give.
  std::vector<FakeMapRange> eeprom;
  std::size_t eepromPerReply = 256;
  std::size_t eepromCursor = 0;
  std::vector<uint8_t> eepromReadFlags;  // the continuation flag of each read, in order
  int eepromClears = 0;
  std::map<uint32_t, uint16_t> breaks;  // set breakpoints: address, number
  std::size_t breakLimit = 0;           // a set of more is refused (6011H); 0: any number
  uint16_t nextBreakNumber = 0x100;
  std::vector<std::vector<std::pair<uint32_t, uint16_t>>> clears;  // each brk_clr's records
  uint32_t breakStatus = 0;
  uint8_t watchCapacity = 16;  // ramadcnt_get
  std::vector<FakeWatchAddress> watch;
  int watchClears = 0;  // ramad_set with no address
};

FakeCommandTable FakeTargetListCommands();
