// The emulator's trace memory, its instruction-executed bit memory and the write of its
// target configuration. The trace is a ring of 0x40000 records with the pointer and
// overflow byte the emulator reports; the searches look at the same records. The bit
// memory reads the executed marks of the memory model (kind 0x3023, one mark byte per
// address, bit 0), eight words to an element.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "FakeIce.h"

enum FakeTraceCode : uint16_t {
  kFakeTrmemRd = 0x0D00,
  kFakeTpRd = 0x0D02,
  kFakeTrovfSet = 0x0D04,
  kFakeTrovfGet = 0x0D06,
  kFakeTrmemSrch = 0x0D08,
  kFakeTpClr = 0x0D0A,
  kFakeTrmodeSet = 0x0D0B,
  kFakeTrmodeGet = 0x0D0C,
  kFakeTrmemRdW27 = 0x0D0E,
  kFakeIceinfWr = 0x1100,
  kFakeIceinfWrStp = 0x1108,
  kFakeMemRdIe = 0x1700,
  kFakeMemClrIe = 0x1702,
};

constexpr uint32_t kFakeTraceRecords = 0x40000;

// One record in the fields of the older form; the newer form sends the word, the probe
// and the access form in place of the last four bytes.
struct FakeTraceRecord {
  uint32_t pc = 0;
  uint16_t psw = 0;
  uint32_t ram = 0;
  uint8_t data = 0, probe = 0, access = 0, cycle = 0;
  uint16_t word = 0;
  uint8_t form = 0;
};

struct FakeTraceModel {
  std::vector<FakeTraceRecord> records = std::vector<FakeTraceRecord>(kFakeTraceRecords);
  uint32_t pointer = 0;
  uint8_t overflow = 0;
  uint32_t overflowSetting = 0;
  uint16_t modeValues[2] = {};
  std::vector<std::pair<uint32_t, uint32_t>> reads;  // trmem_rd and trmem_rd_w27: start, count
  // The configuration written: each piece's value and bytes, and the writes ended.
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> infoPieces;
  int infoEnds = 0;
};

FakeCommandTable FakeTraceCommands();
