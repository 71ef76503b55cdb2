// Calls of compiled functions and of the run-time routines. The first arguments of a call
// that fit travel in r0-r3 (a byte in one of them, a word in er0 or er2, a long, a float
// or a far pointer from r0 on), as the callee expects them by the same rule; the others
// are pushed, the last first. After the call the caller takes its pushed bytes back; the
// result arrives in r0, er0 (a far pointer with its segment in r2) or xr0.
#pragma once

#include <cstdint>

#include "PhysicalRegisters.h"

namespace yorva {

struct Pass2;
struct OperandDescriptor;

// Rule 11: one argument of the next call.
void select_argument(Pass2& p);
// Rule 10: the call; its entry becomes the result's registers.
void select_call(Pass2& p);
// A float or long (4 bytes) or a double (8) pushed for a run-time routine, its low half at
// the lower address; a double that its value already pushed stays.
void push_operand_value(Pass2& p, const OperandDescriptor& d, unsigned size);
// A long or float routine of two operands: both pushed, the first first, the routine
// called and its 4-byte result popped into the operator entry's register, which becomes
// the entry's location.
void call_routine_stack(Pass2& p, int routine, OperandDescriptor& entry, const OperandDescriptor& a,
                        const OperandDescriptor& b);
// A double routine of two operands: both pushed by halves, the first first (an operand
// already on the stack must be the first, or the operation commutative), the routine called
// and 8 bytes taken back; the result stays on the stack as the entry's location.
void call_routine_doubles(Pass2& p, int routine, OperandDescriptor& entry, OperandDescriptor a, OperandDescriptor b,
                          bool commutative);
// Byte and word routines of two operands: the first in r0 or er0, the second in r1 or er2;
// the result, in r0 or er0, moved into the entry's register.
void call_routine_bytes(Pass2& p, int routine, OperandDescriptor& entry, const OperandDescriptor& a,
                        const OperandDescriptor& b);
void call_routine_words(Pass2& p, int routine, OperandDescriptor& entry, const OperandDescriptor& a,
                        const OperandDescriptor& b);
// The flags that a compare routine returned in r0, moved into psw to branch on.
void take_routine_flags(Pass2& p);
// A register operand on the physical register r (r0 for a routine's byte result).
OperandDescriptor fixed_register_operand(Pass2& p, PhysicalRegister r, std::uint16_t size);
// "bl" of run-time routine n, then the caller's "add sp, #bytes" when bytes is not 0.
void call_routine(Pass2& p, int routine, unsigned bytes = 0);

}  // namespace yorva
