// The J5 registers as code selection, the target-level passes and the writer number them,
// one bit each in a RegisterMask. Byte registers r0-r15 pair into word registers (ERn is
// R(n+1):Rn, fp is r15:r14, bp is r13:r12) and words into XRn (ER(n+2):ERn, only below
// r12); two registers overlap when they share a byte, and every table here follows from
// those byte sets, so no row is written by hand.
#pragma once

#include <cstdint>

namespace yorva {

enum PhysicalRegister : std::uint8_t {
  PR_None = 0,
  PR_Psw = 1,
  PR_Sp = 2,
  PR_Ea = 3,
  PR_Dsr = 4,
  PR_Xr8 = 5,
  PR_Xr4 = 6,
  PR_Xr0 = 7,
  PR_Fp = 8,
  PR_Bp = 9,
  PR_Er10 = 10,
  PR_Er8 = 11,
  PR_Er6 = 12,
  PR_Er4 = 13,
  PR_Er2 = 14,
  PR_Er0 = 15,
  PR_R15 = 16,
  PR_R14 = 17,
  PR_R13 = 18,
  PR_R12 = 19,
  PR_R11 = 20,
  PR_R10 = 21,
  PR_R9 = 22,
  PR_R8 = 23,
  PR_R7 = 24,
  PR_R6 = 25,
  PR_R5 = 26,
  PR_R4 = 27,
  PR_R3 = 28,
  PR_R2 = 29,
  PR_R1 = 30,
  PR_R0 = 31,
  PR_Unused32 = 32,
  PR_Qr0 = 33,
  kPhysicalRegisters = 34
};

using RegisterMask = std::uint32_t;

// The families, and the masks that the call and register choice rules name.
constexpr RegisterMask kByteRegisters = 0xFFFC0000;     // r13 .. r0
constexpr RegisterMask kWordRegisters = 0x0000FE00;     // bp, er10 .. er0
constexpr RegisterMask kLongRegisters = 0x000000E0;     // xr8, xr4, xr0
constexpr RegisterMask kCallClobbered = 0xF000C09F;     // what an unknown callee may change
constexpr RegisterMask kCalleeKept = 0x0FFF3F60;        // never taken from a known callee's use
constexpr RegisterMask kNeverAllocated = (1u << PR_None) | (1u << PR_Psw) | (1u << PR_Sp) | (1u << PR_Dsr) |
                                         (1u << PR_Fp) | (1u << PR_R15) | (1u << PR_R14);

constexpr PhysicalRegister byte_register(unsigned n) { return static_cast<PhysicalRegister>(PR_R0 - n); }
constexpr PhysicalRegister word_register(unsigned n) { return static_cast<PhysicalRegister>(PR_Er0 - n / 2); }
constexpr PhysicalRegister long_register(unsigned n) { return static_cast<PhysicalRegister>(PR_Xr0 - n / 4); }

// The printed name ("r0", "er10", "DSR"); "" for the two unused numbers.
const char* register_name(unsigned r);
// The register of a printed name, PR_None when there is none.
PhysicalRegister register_by_name(const char* name);

RegisterMask single_mask(unsigned r);
// Itself, every register inside it and every register that contains it; DSR overlaps
// nothing, psw, sp and ea only themselves.
RegisterMask overlap_mask(unsigned r);

// The structure tables (PR_None where a register has no such part).
PhysicalRegister low_word_of(unsigned r);   // XR -> its low ER
PhysicalRegister high_part_of(unsigned r);  // XR -> high ER; fp, bp, ER -> high byte
PhysicalRegister low_byte_of(unsigned r);   // the lowest byte inside; a byte is itself
PhysicalRegister low_part_of(unsigned r);   // XR -> low ER; pair -> low byte; byte -> its pair
PhysicalRegister xr_of(unsigned r);         // ER and bytes of r0-r11 -> their XR
// Byte `odd` (0 or 1) of ER0..ER10; -1 for any other register.
int er_byte(unsigned er, int odd);

bool is_byte_register(unsigned r);   // DSR or r13 .. r0
bool is_word_register(unsigned r);   // bp or er10 .. er0
bool is_long_register(unsigned r);   // xr8, xr4, xr0
unsigned push_size(unsigned r);      // 4 for XR, 8 for qr0, 2 otherwise

// Adds a register to a mask; qr0 stands for xr4 and xr0.
RegisterMask mask_add(unsigned r, RegisterMask mask);
RegisterMask mask_remove(unsigned r, RegisterMask mask);
bool reg_in_mask(unsigned r, RegisterMask mask);

}  // namespace yorva
