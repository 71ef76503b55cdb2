// The moves of CONTENT_OF_INIT: start-up code that sets one initialised variable each,
// printed in the content_of_init segment through r0 to r7 (a double through qr0 and ea).
#pragma once

#include <cstdint>

namespace yorva {

struct Pass2;
struct TreeOperandEntry;

// True while the block is read: its move lines are printed, not compiled.
bool in_init_block(const Pass2& p);
// One move: the operation (159-164 by the value's size and type), its value and its
// destination.
void InitMoveAction(Pass2& p, std::uint16_t operation, const TreeOperandEntry& value, const TreeOperandEntry& destination);

}  // namespace yorva
