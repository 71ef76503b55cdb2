// Which registers an instruction reads and writes, as masks with one bit per register:
// what every liveness walk over the target list stands on. A written register counts
// with every register it shares a byte with; a read one with the registers inside it.
#pragma once

#include <cstdint>

#include "PhysicalRegisters.h"

namespace yorva {

struct Pass2;
struct TargetInsn;
struct TargetOperand;

// The register and every register inside it (an XR with its two ERs and four bytes).
RegisterMask inner_mask(unsigned r);
// The register that holds a segment-prefixed operand's segment.
unsigned segment_register_of(Pass2& p, const TargetOperand& o);

// The byte beside its own that a shift through the carry takes its bits from (the one
// below for sllc, above for srlc), 0 for any other instruction.
unsigned carry_neighbour(Pass2& p, const TargetInsn* r);
// An access through [ea+], with a segment prefix or without: it moves ea on.
bool moves_ea(Pass2& p, const TargetOperand& o);

RegisterMask insn_uses(Pass2& p, const TargetInsn* r);
// The bytes r0-r3 (bits 0-3) that a call or a run-time routine takes its arguments in:
// those its call names and the routine's own.
std::uint32_t call_argument_bytes(const TargetInsn* r);
RegisterMask insn_defs(Pass2& p, const TargetInsn* r);
// A stasm line that counts as an instruction: inline assembly, which may read any
// register and flag.
bool is_inline_assembly(const TargetInsn* r);
// A move of a register into itself.
bool is_self_move(Pass2& p, const TargetInsn* r);
// A byte register operand without qualifier (dsr is no such register).
bool is_plain_byte_register(Pass2& p, const TargetOperand& o);
// Whether the register `s` (a byte or a word) last got its value before `at`, in at's
// block, from mov s, `r` (what r held may have died and gone by the time the folds run,
// which drop a copy and its move back as a pair).
bool register_copied_from(Pass2& p, const TargetInsn* at, unsigned s, unsigned r);
// Fills `live` of every real record from start to end (both markers of a block) with the
// registers live before it, starting from live_out at the end.
void block_live_walk(Pass2& p, TargetInsn* start, TargetInsn* end, RegisterMask live_out);
// After such a walk: the registers live after r, up to the block's end marker `last`
// (live_out there); everything after inline assembly.
RegisterMask register_live_after(Pass2& p, const TargetInsn* r, const TargetInsn* last, RegisterMask live_out);

}  // namespace yorva
