// The emulator's memories as the memory commands reach them: one byte store per memory
// kind (code 0x3001 and flash code 0x3027 hold one code memory; data memory 0x3011;
// general memory 0x3021 and general flash 0x302B hold one general memory; the FPGA block
// 0x3025; the instruction-executed marks 0x3023, a mark byte per address; the firmware
// memory 0x30F0; flash writes pass the flash model's erase check), the fill that the
// emulator runs itself, and a log of every memory command heard, so a test sees the
// windows, pieces and thresholds the debugger chose.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "FakeIce.h"

enum FakeMemoryCode : uint16_t {
  kFakeMemWr = 0x0500,
  kFakeMemflStrt = 0x0502,
  kFakeMemflChk = 0x0504,
  kFakeMemflTrm = 0x0506,
  kFakeMemRd = 0x0510,
};

// The firmware memory of an on-chip debug emulator, and the header of an update image.
constexpr uint16_t kFakeFirmwareKind = 0x30F0;
constexpr std::size_t kFakeFirmwareHeader = 16;

// One memory command: its name, kind, first address and its count of values (a fill:
// the inclusive end, its unit and pattern).
struct FakeMemoryCommand {
  std::string name;
  uint16_t kind = 0;
  uint32_t address = 0;
  uint32_t count = 0;
  uint32_t end = 0;
  uint16_t unit = 0;
  uint32_t pattern = 0;
};

// A mem_wr as it came: its values in the request's unit.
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
  // Bytes by kind and linear address; a byte never written reads as blank.
  std::map<uint16_t, std::map<uint32_t, uint8_t>> bytes;
  uint8_t blank = 0;
  // A read delivers at most this many values (0: none at all).
  std::size_t readLimit = SIZE_MAX;
  // A fill reports itself done at this poll after its start (1: the first).
  int pollsUntilDone = 1;
  int pollsLeft = 0;
  std::vector<FakeMemoryCommand> log;
  // The writes that took effect and every read request, in order.
  std::vector<FakeMemoryWrite> writes;
  std::vector<FakeMemoryReadRequest> reads;

  uint8_t get(uint16_t kind, uint32_t address) const;
  void set(uint16_t kind, uint32_t address, uint8_t value) { bytes[store(kind)][address] = value; }
  // The kind whose store holds a kind's bytes.
  static uint16_t store(uint16_t kind) { return kind == 0x3027 ? 0x3001 : kind == 0x302B ? 0x3021 : kind; }
  // The log of one command name only.
  std::vector<FakeMemoryCommand> of(const std::string& name) const;
};

FakeCommandTable FakeMemoryCommands();

// The width of a value of a size code (or unit) on the wire: 0 four bytes, 1 two, 2 one,
// 3 none.
inline std::size_t FakeSizeWidth(uint32_t size) {
  constexpr std::size_t kWidth[4] = {4, 2, 1, 0};
  return kWidth[size & 3];
}
