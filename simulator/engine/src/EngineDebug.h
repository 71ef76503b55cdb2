// The engine's debugging state: break parameters and step mode, the interrupt controller's
// table and generator, and the cycle log file. It lives apart from the core's registers
// because the cycle loop only looks at it while the debugging hooks are on.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "simulator/SimRecords.h"

// Classes of an accepted interrupt request, by vector address.
enum class IntClass : uint8_t { kNone, kReset, kEmulator, kNonMaskable, kMaskable, kOther };

struct EngineDebug {
  // ---- breaks and steps ----
  BRKPARAM param{};
  uint8_t stepMode = 0;         // 0 none, 1 step in, 2 step over, 3 step over waiting for the return
  uint32_t stepReturn = 0;      // 20-bit return address of the call stepped over
  bool restart = false;         // put the break code back at the first instruction
  uint32_t restartAddress = 0;
  bool skipAddressBreak = false;  // the run started on the address break's own address
  uint32_t breakFirst = 0, breakSecond = 0;
  uint16_t condition = 0;       // the debug plug-in's break condition, read at each start
  uint32_t nextAddress = 0;     // after the instruction that runs (step over)
  bool lastWasCall = false;
  uint32_t stepCall = 0;        // the call stepped over

  // ---- data breaks ----
  uint32_t latchAddress = 0;
  uint16_t latchData = 0;
  unsigned latchWidth = 1;
  bool latchA = false, latchB = false;

  // ---- interrupts ----
  uint8_t sourceCount = 0;
  std::array<INTERRUPTTABLE, 64> table{};
  std::array<INTERRUPTSETTING, 64> settings{};
  struct Generator {
    bool generated = false;
    uint64_t oneShot = 0;
    uint64_t interval = 0;
  };
  std::array<Generator, 64> generators{};
  bool generating = false;      // some source's generation is on
  IntClass pending = IntClass::kNone;
  uint8_t pendingIndex = 0;
  uint16_t pendingVector = 0;
  uint32_t randomSeed = 1;

  // ---- cycle log ----
  std::FILE* cycleLog = nullptr;
  bool cycleLogFailed = false;
};
