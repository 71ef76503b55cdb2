// The cases of the data memory and SFR objects, run on the scripted emulator and on the
// simulator alike: each row gets a fresh target from the factory with its map, and reads
// the target's memory (and, on the emulator, its command log) through the probe.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeIceMemory.h"
#include "MapFixtures.h"
#include "target/DataMemoryAccess.h"
#include "target/SfrMemoryAccess.h"

// The ROM window below 0x8000 (as the simulator's chip has it), RAM to 0xF7FF, the SFR
// area 0xF800 to 0xF8FF, then N/A.
struct DataMemorySetup {
  MapTriples map = {{0, 0x7FFF, MAP_ROM_WINDOW},
                    {0x8000, 0xF7FF, MAP_USER_DATA},
                    {0xF800, 0xF8FF, MAP_SFR},
                    {0xF900, 0xFFFF, MAP_NA}};
  DWORD writeBlock = 895;
  DWORD dataAreaEnd = 0xFFFF;
};

// The objects on their own cache table, changed-data list and data map.
struct DataMemoryParts {
  ScopedMaps maps;
  std::unique_ptr<CMemCacheEntry[]> cache{new CMemCacheEntry[kCacheTableEntries]};
  CChangeDataMemoryCollection changes;
  std::unique_ptr<CDataMemoryAccess> data;
  std::unique_ptr<CSfrMemoryAccess> sfr;
  explicit DataMemoryParts(const DataMemorySetup& setup);
  ~DataMemoryParts();
};

class DataProbe {
 public:
  virtual ~DataProbe() = default;
  virtual bool isSimulator() const = 0;
  virtual void put(DWORD first, const std::vector<BYTE>& bytes) = 0;
  virtual BYTE at(DWORD address) = 0;
  // The emulator's memory commands of one name (none on the simulator).
  virtual std::vector<FakeMemoryCommand> heard(const char* name) = 0;
  virtual void failNext(uint16_t code, uint16_t statusWord) = 0;
  virtual std::vector<std::string> boxTexts() = 0;
  virtual std::string text(UINT id) = 0;
  virtual CNqBaseApp& app() = 0;
  CDataMemoryAccess& data() { return *parts->data; }
  CSfrMemoryAccess& sfr() { return *parts->sfr; }
  std::unique_ptr<DataMemoryParts> parts;
};
using DataProbeFactory = std::function<std::unique_ptr<DataProbe>(const DataMemorySetup&)>;

void RunDataMemoryCases(const DataProbeFactory& factory);
