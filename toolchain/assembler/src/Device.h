// What the assembler knows of the target chip; the device definition file fills it.
#pragma once

#include <cstdint>
#include <string>

namespace kasmo {

struct DeviceState {
  bool loaded = false;
  bool dsrProhibited = false;   // the chip forbids data-segment register access
  std::uint32_t dataSegments = 1;
  bool hasCoprocessor = false;
};

}  // namespace kasmo
