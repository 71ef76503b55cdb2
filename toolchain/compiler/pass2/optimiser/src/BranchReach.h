// How far a short branch reaches, for branch relaxation: the bytes each record may take
// once printed, and whether a distance between two such offsets fits a short branch.
#pragma once

#include "Pass2.h"

namespace yorva {

// The most bytes the record may print: its estimated size, the long form of a load or
// store, and for a return the epilogue the writer prints in its place.
unsigned reach_size(Pass2& p, const TargetInsn* r);

// The distances, from the end of a short branch's own word, that it reaches.
struct ShortReach {
  int back, ahead;
  bool fits(int distance) const { return distance >= back && distance <= ahead; }
};
ShortReach short_reach(Pass2& p);

}  // namespace yorva
