// The emulator's CPU and coprocessor registers and its program counter. Registers are
// kept by their emulator code; a write keeps the register's width (8 bits for R, CR,
// PSW, EPSW, CSR, LCSR, ECSR and DSR, 16 for LR, ELR, SP and EA), and a code the core
// does not have is refused with 0x6002 (resource number not found).
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "FakeIce.h"

enum FakeRegisterCode : uint16_t {
  kFakePcWr = 0x0530,
  kFakePcRd = 0x0532,
  kFakeRegWr = 0x0540,
  kFakeRegRd = 0x0542,
};

struct FakeRegisterModel {
  std::map<uint16_t, uint32_t> values;  // by register code; a register never written is 0
  uint32_t pc = 0;                      // linear address
  bool hasCoprocessor = true;           // answers the codes 0x3700 to 0x370F
  // Each reg_wr's records in the order they came, for tests of the write order.
  std::vector<std::pair<uint16_t, uint32_t>> writes;
};

FakeCommandTable FakeRegisterCommands();
