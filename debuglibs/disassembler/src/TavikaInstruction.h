// The decoded form of one instruction, passed from the decoder to the printer.
#pragma once

#include <array>
#include <cstdint>

#include "isa/J5Isa.h"
#include "tavika/CTavika.h"

struct CTavika::Instruction {
  // A prefix word that no memory instruction follows shows as the move it performs.
  enum class Lone : uint8_t { None, DsrImmediate, DsrRegister };

  const j5isa::Row* row = nullptr;  // the table form; null for a lone prefix
  Lone lone = Lone::None;
  int32_t loneValue = 0;  // the immediate or register of a lone prefix
  std::array<int32_t, j5isa::kMaxFields> values{};
};
