// What the memory window tests stand on: a fresh application object, the device limits
// and the three memory maps of the test, and a memory behind a reader that answers from
// the maps (value = low byte of the address unless the test set one), counts its reads
// and fails where the test says.
#pragma once

#include <map>
#include <set>

#include "AppFixture.h"
#include "MapFixtures.h"
#include "memory/MemoryRows.h"
#include "shell/DclLimits.h"

// The limits for one test, restored after it.
struct ScopedLimits {
  DclLimitValues saved = DclLimits;
  explicit ScopedLimits(const DclLimitValues& limits) { DclLimits = limits; }
  ~ScopedLimits() { DclLimits = saved; }
};

class FakeMemory : public CMemoryCellReader {
 public:
  explicit FakeMemory(MapTriples map) : m_map(std::move(map)) {}
  std::map<DWORD, BYTE> values;
  std::set<DWORD> failing;  // reads there give status 2
  int reads = 0;

  WORD Seek(DWORD linear) override {
    m_at = linear;
    return TARGET_OK;
  }
  WORD Read(CCodeByteCell& cell) override {
    ++reads;
    const DWORD at = m_at++;
    if (failing.count(at)) return TARGET_COMM_FAILED;
    for (const MapTriple& t : m_map) {
      if (at < t.first || at > t.last) continue;
      cell.m_dwAttribute = t.attribute;
      auto v = values.find(at);
      cell.m_nValue = v != values.end() ? v->second : static_cast<BYTE>(at);
      return TARGET_OK;
    }
    cell.m_dwAttribute = MAP_NA;
    return TARGET_OUTSIDE_MAP;
  }

 private:
  MapTriples m_map;
  DWORD m_at = 0;
};

// Fourteen ranges of 8 bytes from base, one per attribute: 1, 2, 4 ... 0x2000.
inline MapTriples EveryAttribute(DWORD base) {
  MapTriples map;
  for (DWORD i = 0; i < 14; ++i) map.push_back({base + 8 * i, base + 8 * i + 7, DWORD{1} << i});
  return map;
}
