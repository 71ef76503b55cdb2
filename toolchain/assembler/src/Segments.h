// Segments and the location model: absolute counters kept per segment kind and physical
// segment, relocatable segments that the linker places, overlay code segments, and the
// area records of the absolute segments that the object writer describes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Adrchk.h"
#include "Location.h"

namespace kasmo {

struct Asm;

constexpr int kSegmentKinds = 6;  // CODE, DATA, BIT, NVDATA, NVBIT, TABLE

struct AreaRecord {
  std::uint32_t usage = 0;
  std::uint32_t physState = 0;
  std::uint32_t physSeg = 0;
  std::uint32_t start = 0;
  std::uint32_t size = 0;
  std::uint32_t overlayPhysSeg = 0;
  std::uint32_t overlayStart = 0;
  bool overlay = false;
};

struct SegmentState {
  std::array<std::vector<LocationCounter>, kSegmentKinds> counters;
  std::array<std::uint32_t, kSegmentKinds> lastSeg{};
  std::vector<AreaRecord> areas;
  MemoryWindow lastWindow;
  std::uint32_t deferred = 0;  // deferred-check flags of the last operand checks
};

std::uint32_t codeSegmentCount(const Asm& a);
std::uint32_t dataSegmentCount(const Asm& a);

void resetLocationCounters(Asm& a);
void resetSegmentsForPass(Asm& a);
void endSegmentsPass1(Asm& a);

// The segment existence test of the segment directives: error 3 when the segment is
// beyond the kind's count (false), warning 40 when its memory is missing (still true).
bool segmentExistenceTest(Asm& a, std::uint32_t usage, std::uint32_t seg);

// Checks the location after a statement placed bytes (errors 14 and 79).
void checkLocationLimits(Asm& a);

}  // namespace kasmo
