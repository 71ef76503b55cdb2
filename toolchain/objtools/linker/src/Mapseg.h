// The segment synopsis of the map file: where every entry of the allocation array went,
// with the free gaps between them, per memory space, the overlay areas, the entries of
// size 0, the ones not placed and not linked, and the size totals. It runs inside
// allocation while addresses are still bit addresses, and gives the placement warnings.
#pragma once

namespace trel {

struct Link;

void write_segment_synopsis(Link& link);

}  // namespace trel
