// The flag rules of the byte and word ALU and the shifter: pure functions of the operands
// and the PSW before the operation, returning the result and the new PSW. Inline: the
// core calls them once per instruction.
#pragma once

#include <array>
#include <cstdint>

#include "CoreOps.h"

namespace alu {

struct Result {
  uint16_t value;
  uint8_t psw;
};

enum class Op : uint8_t { Mov, Add, And, Or, Xor, Cmpc, Addc, Cmp, Sub, Subc };

inline uint8_t setIf(uint8_t psw, uint8_t bit, bool on) { return static_cast<uint8_t>(on ? psw | bit : psw & ~bit); }

// The flags an arithmetic operation sets; MIE and ELEVEL stay.
constexpr uint8_t kArithFlags = kPswC | kPswZ | kPswS | kPswOV | kPswHC;

// Bit `from` of `value` moved to the PSW bit `flag` (a single bit).
constexpr uint32_t flagOf(uint32_t value, unsigned from, uint8_t flag) {
  return ((value >> from) & 1) * flag;
}

// C, Z and S of a byte operation by its 9-bit result (the carry or borrow out in bit 8).
inline constexpr std::array<uint8_t, 512> kByteResultFlags = [] {
  std::array<uint8_t, 512> flags{};
  for (uint32_t wide = 0; wide < 512; ++wide)
    flags[wide] = static_cast<uint8_t>(flagOf(wide, 8, kPswC) | ((wide & 0xFF) == 0 ? kPswZ : 0) | flagOf(wide, 7, kPswS));
  return flags;
}();

// Z and S of a value of `bits` bits; the other flags stay.
inline uint8_t zeroSign(uint8_t psw, uint32_t value, unsigned bits) {
  const uint32_t v = value & ((1u << bits) - 1);
  const uint32_t flags = bits == 8 ? kByteResultFlags[v] : (v == 0 ? kPswZ : 0) | flagOf(v, bits - 1, kPswS);
  return static_cast<uint8_t>((psw & ~(kPswZ | kPswS)) | flags);
}

// ADD, ADDC, SUB, SUBC, CMP, CMPC on `bits` bits (8 or 16); HC comes from the carry or
// borrow of the low digit of the top byte (bit 3 of a byte, bit 11 of a word). The
// with-carry forms keep Z only where it already stood, so that a chain of bytes tests the
// whole value. d and s have `bits` bits; the flags come together from the wide result,
// whose bit `bits` is the carry or borrow out.
inline Result arith(Op op, uint32_t d, uint32_t s, uint8_t psw, unsigned bits) {
  const bool subtract = op == Op::Sub || op == Op::Subc || op == Op::Cmp || op == Op::Cmpc;
  const bool chained = op == Op::Addc || op == Op::Subc || op == Op::Cmpc;
  const uint32_t c = chained ? flagOf(psw, 7, 1) : 0;  // C is bit 7
  const uint32_t wide = subtract ? d - s - c : d + s + c;
  const uint32_t r = wide & ((1u << bits) - 1);
  const uint32_t carries = d ^ s ^ wide;  // bit i: the carry or borrow into bit i
  // Overflow: the carry into the top bit differs from the carry out of it.
  uint32_t flags = flagOf(carries ^ (wide >> 1), bits - 1, kPswOV) | flagOf(carries, bits - 4, kPswHC);
  if (bits == 8)
    flags |= kByteResultFlags[wide & 0x1FF];
  else
    flags |= flagOf(wide, bits, kPswC) | (r == 0 ? kPswZ : 0) | flagOf(r, bits - 1, kPswS);
  if (chained && !(psw & kPswZ)) flags &= ~uint32_t{kPswZ};  // Z only where it already stood
  return {static_cast<uint16_t>(r), static_cast<uint8_t>((psw & ~kArithFlags) | flags)};
}

// The byte ALU by operation code (immediate form: bits 14 to 12; register form: x).
inline Result byteOp(Op op, uint8_t d, uint8_t s, uint8_t psw) {
  switch (op) {
    case Op::Mov:
      return {s, zeroSign(psw, s, 8)};
    case Op::And:
      return {static_cast<uint16_t>(d & s), zeroSign(psw, d & s, 8)};
    case Op::Or:
      return {static_cast<uint16_t>(d | s), zeroSign(psw, d | s, 8)};
    case Op::Xor:
      return {static_cast<uint16_t>(d ^ s), zeroSign(psw, d ^ s, 8)};
    default:
      return arith(op, d, s, psw, 8);
  }
}

inline bool writesResult(Op op) { return op != Op::Cmp && op != Op::Cmpc; }

enum class Shift : uint8_t { Sll = 0xA, Sllc, Srl, Srlc, Sra };

// A byte shifted by count & 7; `fill` is the neighbouring register that SLLC and SRLC
// shift in. C receives the last bit out; a count of 0 leaves C. No other flag changes.
inline Result shift(Shift kind, uint8_t d, uint8_t fill, unsigned count, uint8_t psw) {
  count &= 7;
  if (count == 0) return {d, psw};
  uint32_t r;
  bool out;
  switch (kind) {
    case Shift::Sll:
    case Shift::Sllc:
      r = uint32_t{d} << count;
      out = (d >> (8 - count)) & 1;
      if (kind == Shift::Sllc) r |= fill >> (8 - count);
      break;
    case Shift::Sra:
      r = static_cast<uint32_t>(static_cast<int8_t>(d) >> count);
      out = (d >> (count - 1)) & 1;
      break;
    default:
      r = d >> count;
      out = (d >> (count - 1)) & 1;
      if (kind == Shift::Srlc) r |= uint32_t{fill} << (8 - count);
      break;
  }
  return {static_cast<uint16_t>(r & 0xFF), setIf(psw, kPswC, out)};
}

// Decimal adjust after an addition (DAA) or a subtraction (DAS).
inline Result decimalAdjust(bool subtract, uint8_t d, uint8_t psw) {
  uint8_t adjust = 0;
  if ((psw & kPswHC) || (d & 0xF) > 9) adjust |= 0x06;
  if ((psw & kPswC) || d > 0x99) adjust |= 0x60;
  uint32_t r;
  bool half;
  if (subtract) {
    r = (d - adjust) & 0xFF;
    half = (d & 0xF) < (adjust & 0xF);
    if (d < adjust) psw |= kPswC;
  } else {
    r = (d + adjust) & 0xFF;
    half = (d & 0xF) + (adjust & 0xF) > 0xF;
    if (adjust & 0x60) psw |= kPswC;
  }
  psw = zeroSign(psw, r, 8);
  return {static_cast<uint16_t>(r), setIf(psw, kPswHC, half)};
}

}  // namespace alu
