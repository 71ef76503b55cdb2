#include "PhysicalRegisters.h"

#include <array>
#include <cstring>

namespace yorva {

namespace {

constexpr const char* kNames[kPhysicalRegisters] = {
    "",    "psw", "sp",  "ea",  "DSR", "xr8", "xr4", "xr0", "fp",  "bp",  "er10", "er8",
    "er6", "er4", "er2", "er0", "r15", "r14", "r13", "r12", "r11", "r10", "r9",   "r8",
    "r7",  "r6",  "r5",  "r4",  "r3",  "r2",  "r1",  "r0",  "",    "qr0"};

// The bytes r0-r15 that a register is made of, bit n for rn.
constexpr std::uint16_t bytesOf(unsigned r) {
  if (r >= PR_R15 && r <= PR_R0) return static_cast<std::uint16_t>(1u << (PR_R0 - r));
  if (r >= PR_Er10 && r <= PR_Er0) return static_cast<std::uint16_t>(3u << (2 * (PR_Er0 - r)));
  if (r >= PR_Xr8 && r <= PR_Xr0) return static_cast<std::uint16_t>(15u << (4 * (PR_Xr0 - r)));
  if (r == PR_Fp) return 0xC000;
  if (r == PR_Bp) return 0x3000;
  return 0;
}

// The registers of exactly these bytes, and the lowest byte's number.
PhysicalRegister registerOfBytes(std::uint16_t bytes) {
  for (unsigned r = PR_Xr8; r <= PR_R0; ++r)
    if (bytesOf(r) == bytes) return static_cast<PhysicalRegister>(r);
  return PR_None;
}
unsigned lowestByte(std::uint16_t bytes) {
  unsigned n = 0;
  while (!(bytes & (1u << n))) ++n;
  return n;
}

struct Tables {
  std::array<RegisterMask, 32> overlap{};
  std::array<PhysicalRegister, kPhysicalRegisters> low_word{}, high_part{}, low_byte{}, low_part{}, xr{};
};

Tables makeTables() {
  Tables t;
  for (unsigned r = 0; r < 32; ++r) {
    const std::uint16_t bytes = bytesOf(r);
    if (!bytes) {
      t.overlap[r] = (r == PR_Psw || r == PR_Sp || r == PR_Ea) ? 1u << r : 0;
      continue;
    }
    for (unsigned o = 0; o < 32; ++o)
      if (bytesOf(o) & bytes) t.overlap[r] |= 1u << o;
    const unsigned low = lowestByte(bytes);
    const unsigned width = static_cast<unsigned>(__builtin_popcount(bytes));
    const std::uint16_t low_half = static_cast<std::uint16_t>(((1u << (width / 2)) - 1) << low);
    t.low_byte[r] = byte_register(low);
    if (width == 4) t.low_word[r] = registerOfBytes(low_half);
    if (width > 1) {
      t.low_part[r] = registerOfBytes(low_half);
      t.high_part[r] = registerOfBytes(static_cast<std::uint16_t>(bytes & ~low_half));
    } else {
      t.low_part[r] = registerOfBytes(static_cast<std::uint16_t>(3u << (low & ~1u)));
    }
    if (width < 4 && low < 12) t.xr[r] = registerOfBytes(static_cast<std::uint16_t>(15u << (low & ~3u)));
  }
  return t;
}

const Tables kTables = makeTables();

PhysicalRegister lookup(const std::array<PhysicalRegister, kPhysicalRegisters>& table, unsigned r) {
  return r < kPhysicalRegisters ? table[r] : PR_None;
}

}  // namespace

const char* register_name(unsigned r) { return r < kPhysicalRegisters ? kNames[r] : ""; }

PhysicalRegister register_by_name(const char* name) {
  for (unsigned r = 1; r < kPhysicalRegisters; ++r)
    if (*kNames[r] && std::strcmp(kNames[r], name) == 0) return static_cast<PhysicalRegister>(r);
  return PR_None;
}

RegisterMask single_mask(unsigned r) { return r < 32 ? 1u << r : 0; }
RegisterMask overlap_mask(unsigned r) { return r < 32 ? kTables.overlap[r] : 0; }

PhysicalRegister low_word_of(unsigned r) { return lookup(kTables.low_word, r); }
PhysicalRegister high_part_of(unsigned r) { return lookup(kTables.high_part, r); }
PhysicalRegister low_byte_of(unsigned r) { return lookup(kTables.low_byte, r); }
PhysicalRegister low_part_of(unsigned r) { return lookup(kTables.low_part, r); }
PhysicalRegister xr_of(unsigned r) { return lookup(kTables.xr, r); }

int er_byte(unsigned er, int odd) {
  if (er < PR_Er10 || er > PR_Er0) return -1;
  return odd ? high_part_of(er) : low_part_of(er);
}

bool is_byte_register(unsigned r) { return r == PR_Dsr || (r >= PR_R13 && r <= PR_R0); }
bool is_word_register(unsigned r) { return r >= PR_Bp && r <= PR_Er0; }
bool is_long_register(unsigned r) { return r >= PR_Xr8 && r <= PR_Xr0; }
unsigned push_size(unsigned r) { return is_long_register(r) ? 4 : r == PR_Qr0 ? 8 : 2; }

RegisterMask mask_add(unsigned r, RegisterMask mask) {
  if (r == PR_Qr0) return mask | single_mask(PR_Xr4) | single_mask(PR_Xr0);
  return mask | single_mask(r);
}
RegisterMask mask_remove(unsigned r, RegisterMask mask) { return mask & ~single_mask(r); }
bool reg_in_mask(unsigned r, RegisterMask mask) { return (mask & single_mask(r)) != 0; }

}  // namespace yorva
