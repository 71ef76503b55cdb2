// Switches with a jump table: the block that starts a switch's compare chain is replaced
// by a range check, a load from a table of label words indexed by the switch value and a
// branch through the register; the table's text waits for the end of the file in the
// table segment (near or far). Under /Od the chain is selected as written.
#pragma once

#include <cstdint>

namespace yorva {

struct Pass2;

// The dispatch for the block at position i of the block order when a switch starts there:
// the number of blocks it stands for (those of the chain), or 0 when the block is selected
// as it stands.
std::uint16_t select_switch_if_any(Pass2& p, std::uint16_t i);

}  // namespace yorva
