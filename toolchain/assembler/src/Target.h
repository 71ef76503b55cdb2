// What TYPE, MODEL, ROMWINDOW, NOROMWIN, NOFAR and FASTFLOAT fixed for this source.
#pragma once

#include <cstdint>

namespace kasmo {

enum RomWindowMode : int { RW_NotSpecified = 0, RW_None = 1, RW_Window = 2 };

// Where a directive that may stand once per source was first accepted.
struct OncePos {
  bool taken = false;
  std::uint32_t line = 0;
  std::uint32_t stmt = 0;
};

struct TargetState {
  int romWindowMode = RW_NotSpecified;
  std::uint32_t windowStart = 0;
  std::uint32_t windowEnd = 0;
  std::uint32_t windowValue = 0;
  bool noFar = false;
  bool fastFloat = false;
  OncePos type, memoryModel, dataModel, noFarOnce, fastFloatOnce;
};

}  // namespace kasmo
