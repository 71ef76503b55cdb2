// The memory areas that the target information file gives, as the reader hands them to
// the target layer: per memory (code, data, physical segments) the areas with the
// attributes each may take, the map the target uses, and the SFR save, EEPROM and
// read-only ranges. Each reading replaces what the last one gave. The target layer's
// collections take the lists over from here; the built-in object keeps them as lists.
#pragma once

#include <vector>

#include "platform/afx/AfxTypes.h"
#include "target/TargetAddress.h"

enum class MapKind { Code = 0, Data = 1, General = 2 };
constexpr int kMapKindCount = 3;

// One area of a map section: linear first and last address, the attributes it may take
// (an OR of attribute bits) and the one it takes by default.
struct MapAreaAttributes {
  DWORD start = 0;
  DWORD end = 0;
  WORD attributes = 0;
  WORD defaultAttribute = 0;
};

// One area of a memory map on the target.
struct MapRange {
  DWORD start = 0;
  DWORD end = 0;
  DWORD attribute = 0;
};

// Linear first and last address, both inclusive.
struct LinearRange {
  DWORD start = 0;
  DWORD end = 0;
};

class CTargetAreas {
 public:
  virtual ~CTargetAreas() = default;

  // Sends the memory map of that kind to the target (the simulator's map set-up); TRUE
  // when it was taken. The built-in object only counts the requests.
  virtual BOOL SendMap(MapKind kind) {
    ++sendCount[static_cast<int>(kind)];
    return TRUE;
  }

  std::vector<MapAreaAttributes> attributes[kMapKindCount];
  std::vector<MapRange> maps[kMapKindCount];
  std::vector<DATARANGE> sfrSaveRanges;
  std::vector<LinearRange> eepromRanges;    // physical-segment addresses
  std::vector<LinearRange> readonlyRanges;  // physical-segment addresses
  int sendCount[kMapKindCount] = {};
};

// The lists in use: the built-in object until the target layer installs its own.
CTargetAreas& GetTargetAreas();
// Installs the target layer's object; null goes back to the built-in one.
void SetTargetAreas(CTargetAreas* areas);
