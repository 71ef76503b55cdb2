// The current segment and location counter that labels, "$" and the placing
// statements use.
#pragma once

#include <cstdint>

#include "Value.h"

namespace kasmo {

struct SymbolRecord;

struct LocationCounter {
  std::uint32_t start = 0;
  std::uint32_t highest = 0;
  std::uint32_t current = 0;
};

struct LocationState {
  std::uint32_t usage = U_Code;      // the segment kind
  std::uint32_t physState = PS_Known;
  std::uint32_t physSeg = 0;
  SymbolRecord* segment = nullptr;   // the current relocatable segment, or none (absolute)
  std::uint32_t start = 0;
  std::uint32_t location = 0;
  std::uint32_t highest = 0;
  std::uint32_t limit = 0;
  bool inOverlay = false;
  std::uint32_t overlayStart = 0;
  std::uint32_t overlayLocation = 0;
  std::uint32_t overlayHighest = 0;
  std::uint32_t overlayPhysSeg = 0;
  std::uint32_t overlayLimit = 0;
  std::uint32_t alignment = 0;  // alignment exponent of a relocatable segment
};

// The relocation base of the current segment (0 when absolute).
std::uint32_t currentRelocBase(const LocationState& loc);
bool isCodeSegment(const LocationState& loc);

}  // namespace kasmo
