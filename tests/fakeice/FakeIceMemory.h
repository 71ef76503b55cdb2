// The emulator's memory as the memory commands reach it: values by memory kind and
// address (one value per address in the request's unit; an address never written reads
// 0), and every write's request in the order it came.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "FakeIce.h"

enum FakeMemoryCode : uint16_t {
  kFakeMemWr = 0x0500,
  kFakeMemRd = 0x0510,
};

struct FakeMemoryWrite {
  uint16_t kind = 0;
  uint32_t address = 0;
  uint8_t unit = 0;
  std::vector<uint32_t> values;
  friend bool operator==(const FakeMemoryWrite&, const FakeMemoryWrite&) = default;
};

struct FakeMemoryReadRequest {
  uint16_t kind = 0;
  uint32_t address = 0;
  uint16_t count = 0;
  uint8_t unit = 0;
  friend bool operator==(const FakeMemoryReadRequest&, const FakeMemoryReadRequest&) = default;
};

struct FakeMemoryModel {
  std::map<uint16_t, std::map<uint32_t, uint32_t>> values;  // by kind, then address
  std::vector<FakeMemoryWrite> writes;
  std::vector<FakeMemoryReadRequest> reads;
};

FakeCommandTable FakeMemoryCommands();

// The width of a value of a size code (or unit) on the wire: 0 four bytes, 1 two, 2 one,
// 3 none.
inline std::size_t FakeSizeWidth(uint32_t size) {
  constexpr std::size_t kWidth[4] = {4, 2, 1, 0};
  return kWidth[size & 3];
}
