// What the instruction-executed marks ask of the memory maps: whether an address can be
// read (a range of the code map, or failing that of the general map, whose attribute is
// none of N/A, CROM and TEST), the range that holds it, whether an address holds code,
// and the code ranges of one segment.
#pragma once

#include <vector>

#include "platform/afx/AfxTypes.h"

constexpr WORD kExecutedMarkKind = 0x3023;

bool ExecutedMarkReadable(DWORD linear);
// The first and last linear address of the readable range that holds the address.
bool ExecutedMarkRange(DWORD linear, DWORD* first, DWORD* last);
// A range of the code map (below 0x10000) or the general map (above) with a code
// attribute holds the address.
bool ExecutedMarkHoldsCode(DWORD linear);

struct ExecutedCodeRange {
  DWORD first, last;
};
// The code ranges of the segment that starts there, clipped to it, neighbours joined.
std::vector<ExecutedCodeRange> ExecutedCodeRangesOf(DWORD segmentStart);
