// The debugger's expression evaluator: the evaluator of the debug libraries, answering
// its reads of target memory and registers through the application's memory access
// objects and register command, so that every value passes their map checks and caches.
// It keeps no state of its own between calls; its reads move the current positions of
// the shared memory access objects. Every failure answers 0 and shows nothing.
#pragma once

#include <cstdint>

#include "lumevo/CJ5AnlyExp.h"

class CAnlyExpVexo : public CJ5AnlyExp {
 public:
  explicit CAnlyExpVexo(CQuarn* store) : CJ5AnlyExp(store) {}

  // 1 to 8 bytes of one of the 13 memory spaces, little-endian; a bit space reads the
  // byte that holds the bit (the bit address shifted right by 3). An address at 0x10000
  // or above reads general memory in every space but the bit ones.
  int ReadSpaceValue(int space, DWORD address, int size, std::uint64_t* value) override;
  // 1 to 8 bytes: kind 0 code (general memory from 0x10000), 1 data (the same), 2 data
  // without an area check, 3 the register code in place of the address.
  int ReadMemoryBytes(int kind, DWORD address, int size, std::uint64_t* value) override;
  // A register, or a pair (the high register's id in bits 8 to 15), by evaluator ids.
  int ReadRegister(int reg, std::uint64_t* value) override;
};
