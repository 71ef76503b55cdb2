// The register command's behaviours that hold on every target, written once and run on
// the scripted emulator and on the simulator (RegisterTest.cpp, SimRegisterTest.cpp).
// The target is seen through a probe that reads and sets its registers and records what
// the register command wrote, without going through the command itself.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "target/RegisterCommand.h"

// One target register that a value lands in: its emulator code, its simulator number
// (-1: the data byte 0xF000), its width on the target.
struct TargetPart {
  WORD code;
  int sim;
  int bits = 8;
};

class RegisterProbe {
 public:
  virtual ~RegisterProbe() = default;
  virtual bool isSimulator() const = 0;
  virtual uint32_t peek(const TargetPart& part) = 0;
  virtual void poke(const TargetPart& part, uint32_t value) = 0;
  // What was written since the last call: the target commands it took, and each
  // register with its value in order (by emulator code, or by simulator number).
  struct Writes {
    int commands = 0;
    std::vector<std::pair<int, uint32_t>> registers;
  };
  virtual Writes takeWrites() = 0;
  virtual int bulkReads() const = 0;
};

// Every register written and read back; the bytes land in their target registers in
// ascending order, with one emulator command or one simulator write per register.
void CheckEveryRegisterRoundTrip(RegisterProbe& probe, bool coprocessorToo);
// The 16-, 32- and 64-bit registers, BP and FP come from the byte registers.
void CheckComposedRegisters(RegisterProbe& probe);
// The PSW fields read from PSW and write the whole PSW.
void CheckPswFields(RegisterProbe& probe);
// Reads between two changes cost one bulk read; a write makes the next read ask again.
void CheckReadsShareOneBulkRead(RegisterProbe& probe);
