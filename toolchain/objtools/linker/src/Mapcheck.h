// The placement check of one entry of the link maps: it ends below 0x10000, its physical
// segment exists (and is 0 for code under the SMALL model), and it lies wholly inside a
// range of the memory description whose kind suits its type. Failures are reported.
#pragma once

namespace trel {

struct Link;
struct LinkSymbol;

// Addresses and size of the entry are bit addresses (allocation's units). False when
// the map must mark the entry "*OUT* ".
bool placement_ok(Link& link, const LinkSymbol& entry);

}  // namespace trel
