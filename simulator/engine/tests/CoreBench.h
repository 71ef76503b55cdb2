// A core on a test bench: an engine of its own with the memory, debug and coprocessor
// plug-ins, code memory 0 to 0x3FFFF, data memory 0 to 0xFFFF and general memory above,
// programs assembled by Kasmo in process, and registers and memory set and compared by
// name ("R1=0x23 ER4=0x8000 PSW=0xC0 [8000]=0x12 {18000}=0x34 CR3=5 DSR=1").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "EngineFolder.h"

// The words Kasmo writes for `lines` assembled at `origin` on the chip M620.
std::vector<uint16_t> assembleAt(uint32_t origin, const std::string& lines);

struct CoreBench : ChipEngine {
  // family "J5" or "W27"; `extra` adds description lines ([MEMORY] GM_WAITCYC ...).
  explicit CoreBench(const std::string& family, const std::string& memoryLines = "");
  // Puts the words at `address`, the vectors SP 0x8F00 and PC `address` at 0 and 2, and
  // resets the core.
  void load(uint32_t address, const std::vector<uint16_t>& words);
  // Applies "NAME=VALUE" assignments; a name it does not know fails the test.
  void set(const std::string& assignments);
  // Compares them; returns the mismatches, empty when all hold.
  std::string differences(const std::string& expectations);
  // Runs until one more instruction has ended and its owed wait cycles are paid;
  // returns the machine cycles taken.
  uint32_t step();
  uint32_t value(const std::string& name);
};
