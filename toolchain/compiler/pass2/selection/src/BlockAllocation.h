// Register allocation of one block, right after its code is selected: the block's
// instructions are numbered, every virtual register gets its live range, a physical
// register (a copy partner's first, then a free one, then the cheapest occupied one) or a
// frame slot, and the block is rewritten with physical registers and frame addresses.
//
// A register that loses its register for the rest of its range (its occupant's claim came
// later) is moved into a new register just before the claim takes effect, and the new
// register gets a register of its own or a slot. A register that loses its register
// entirely lives in a frame slot: each run of instructions that names it borrows a free
// register of its family, saved and restored around the run ("movstk", or "mov" through a
// register beside a push or pop), loaded from the slot before and stored back after when
// the run writes it. A register that never had a register proposed lives in a slot and
// its operands address the slot directly.
#pragma once

#include <cstdint>

#include "PhysicalRegisters.h"

namespace yorva {

struct Pass2;
struct TargetInsn;

// The block between two markers of the target list (both records included).
void allocate_block_registers(Pass2& p, std::uint16_t start_marker, std::uint16_t end_marker);
// The block of a block record.
void allocate_registers_of_block(Pass2& p, std::uint16_t block);

// Steps the allocation uses, offered for the target-level passes.
PhysicalRegister fit_register(Pass2& p, unsigned phys, std::uint16_t reg);
bool register_free_over(Pass2& p, std::uint16_t reg, std::uint16_t other, unsigned phys, std::uint16_t first, std::uint16_t last);
PhysicalRegister preferred_by_links(Pass2& p, std::uint16_t reg, RegisterMask mask);
PhysicalRegister choose_register(Pass2& p, std::uint16_t reg, RegisterMask mask, std::uint16_t cls, std::uint16_t uses);
PhysicalRegister assign_register(Pass2& p, std::uint16_t reg, RegisterMask mask, std::uint16_t cls, std::uint16_t uses);
// The 16-bit chooser: a partner's register, bp when it is free, a free word register, the
// cheapest.
PhysicalRegister claim_word_register(Pass2& p, std::uint16_t reg, RegisterMask mask, std::uint16_t cls, std::uint16_t weight);
void spill_to_frame(Pass2& p, std::uint16_t reg);
RegisterMask remove_used_registers(Pass2& p, std::uint16_t reg, RegisterMask mask);
// The physical registers an instruction's operands name, with those they overlap.
RegisterMask instruction_registers(Pass2& p, const TargetInsn* r);

}  // namespace yorva
