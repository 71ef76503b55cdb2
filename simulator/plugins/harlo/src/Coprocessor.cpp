/*
 * Runs multiply, divide and multiply-accumulate on byte registers, with results appearing only
 * after a set number of Run() calls. Writing CR7 latches the registers; the next Run() picks the
 * operation from that latch, and the last step computes everything at once and writes to the live
 * registers. Signed work is done on unsigned magnitudes with the sign put back afterwards, so no
 * host signed overflow can occur. The operands and CR8 must therefore be in place before CR7 is
 * written.
 */
#include "harlo/Coprocessor.h"

#include <cstring>

namespace harlo {

// One operation code: its step count and how it leaves its result. Each rule sets or
// clears only the status bits it names.
struct Operation {
  uint8_t code;
  uint8_t steps;
  bool needsWideId;
  // Reads operands from the latch and writes results to the live registers, so storing a result
  // cannot disturb an operand.
  void (*finish)(const uint8_t* latched, uint8_t* regs, uint8_t& status);
};

namespace {

// The lowest register number holds the lowest byte, here and in read16() and write().
uint32_t read32(const uint8_t* regs, int at) {
  return uint32_t{regs[at]} | uint32_t{regs[at + 1]} << 8 | uint32_t{regs[at + 2]} << 16 |
         uint32_t{regs[at + 3]} << 24;
}

uint32_t read16(const uint8_t* regs, int at) { return uint32_t{regs[at]} | uint32_t{regs[at + 1]} << 8; }

void write(uint8_t* regs, int at, int bytes, uint32_t value) {
  for (int i = 0; i < bytes; ++i) regs[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The bit argument may combine several flags, which are then all set or all cleared.
void setBit(uint8_t& status, uint8_t bit, bool on) { status = on ? status | bit : status & ~bit; }

bool isSigned(const uint8_t* latched) { return latched[8] & kCtrlSigned; }

// CR5:CR4 times CR7:CR6.
uint32_t multiply(const uint8_t* latched, uint8_t& status) {
  uint32_t a = read16(latched, 4);
  uint32_t b = read16(latched, 6);
  // Zero is handled apart because the sign rule below would set S for 0 times a negative number.
  if (a == 0 || b == 0) {
    setBit(status, kStatusC | kStatusS, false);
    setBit(status, kStatusZ, true);
    return 0;
  }
  setBit(status, kStatusC | kStatusZ | kStatusS, false);
  if (!isSigned(latched)) return a * b;
  bool aNegative = a & 0x8000, bNegative = b & 0x8000;
  // Signed 0xFFFE times 3: the magnitudes 2 and 3 give 6, the signs differ, so S is set and the
  // result is 0xFFFFFFFA. The largest case, 0x8000 squared, is 0x40000000 and fits.
  uint32_t magnitude = (aNegative ? 0x10000 - a : a) * (bNegative ? 0x10000 - b : b);
  setBit(status, kStatusS, aNegative != bNegative);
  return aNegative != bNegative ? 0 - magnitude : magnitude;
}

// CR3..CR0 divided by a divisor of `bytes` bytes from CR4 (4) or CR6 (2); the remainder
// goes to CR4 with the divisor's width.
void divide(const uint8_t* latched, uint8_t* regs, uint8_t& status, int bytes) {
  // The sign bit at the width of the divisor and remainder; the dividend is 32 bits wide in both
  // forms.
  uint32_t top = bytes == 4 ? 0x80000000u : 0x8000u;
  uint32_t widthMask = bytes == 4 ? 0xFFFFFFFFu : 0xFFFFu;
  uint32_t dividend = read32(latched, 0);
  uint32_t divisor = bytes == 4 ? read32(latched, 4) : read16(latched, 6);
  uint32_t quotient, remainder;
  bool dividendNegative = dividend & 0x80000000u;
  if (divisor == 0) {
    // Never a fault: a saturated quotient, the flags tell.
    setBit(status, kStatusC, true);
    if (!isSigned(latched)) {
      quotient = 0xFFFFFFFF;
      remainder = dividend & widthMask;
      setBit(status, kStatusZ | kStatusS, false);
    } else {
      quotient = dividendNegative ? 0x80000000u : 0x7FFFFFFFu;
      // Keeps the low bits of the dividend but forces its sign on the remainder. With a 2-byte
      // divisor, 0x80001234 leaves 0x9234 and 0x00018000 leaves 0.
      remainder = dividendNegative ? (dividend & widthMask) | top : dividend & widthMask & ~top;
      setBit(status, kStatusZ, true);
      setBit(status, kStatusS, dividendNegative);
    }
  } else if (!isSigned(latched)) {
    quotient = dividend / divisor;
    remainder = dividend % divisor;
    setBit(status, kStatusC | kStatusS, false);
    setBit(status, kStatusZ, quotient == 0);
  } else {
    bool divisorNegative = divisor & top;
    uint32_t magnitude = dividendNegative ? 0 - dividend : dividend;
    // The mask brings the negated divisor back to its width: 0xFFFE becomes 2, not 0xFFFF0002.
    uint32_t by = divisorNegative ? (0 - divisor) & widthMask : divisor;
    bool differ = dividendNegative != divisorNegative;
    // Rounds toward zero, and the remainder takes the dividend's sign: -7 by 2 gives -3 and -1.
    // The most negative dividend by -1 gives 0x80000000 again, where a signed host division would
    // overflow.
    quotient = differ ? 0 - magnitude / by : magnitude / by;
    remainder = (dividendNegative ? 0 - magnitude % by : magnitude % by) & widthMask;
    setBit(status, kStatusC, false);
    setBit(status, kStatusS, differ);
    setBit(status, kStatusZ, quotient == 0);
  }
  write(regs, 0, 4, quotient);
  // The 2-byte form writes only CR4 and CR5, so CR6 and CR7 keep their values.
  write(regs, 4, bytes, remainder);
}

// The product added to the accumulator CR3..CR0, saturated on overflow when asked.
void accumulate(const uint8_t* latched, uint8_t* regs, uint8_t& status, bool saturate) {
  // This call also sets C, Z and S for the product alone; all three are written again below for
  // the sum.
  uint32_t product = multiply(latched, status);
  uint32_t accumulator = read32(latched, 0);
  uint32_t sum = product + accumulator;
  // An unsigned sum below one of its addends has wrapped: 2 plus 0xFFFFFFFF gives 1.
  bool carry = sum < product;
  if (!isSigned(latched)) {
    setBit(status, kStatusC | kStatusOV, carry);
    if (saturate) {
      setBit(status, kStatusSat, carry);
      if (carry) sum = 0xFFFFFFFF;
    }
  } else {
    bool productNegative = product & 0x80000000u;
    // Signed overflow needs addends of the same sign and a sum of the other: 1 plus 0x7FFFFFFF
    // gives 0x80000000, which saturates back to 0x7FFFFFFF.
    bool overflow = productNegative == bool(accumulator & 0x80000000u) && productNegative != bool(sum & 0x80000000u);
    setBit(status, kStatusC, carry);
    setBit(status, kStatusOV, overflow);
    if (saturate) {
      setBit(status, kStatusSat, overflow);
      if (overflow) sum = productNegative ? 0x80000000u : 0x7FFFFFFFu;
    }
  }
  // The flags describe the value left in the registers.
  setBit(status, kStatusS, sum & 0x80000000u);
  setBit(status, kStatusZ, sum == 0);
  write(regs, 0, 4, sum);
}

// Codes 4, 6 and 7 have no row, so starting one of them runs nothing and leaves the registers and
// CR9 alone.
const Operation kOperations[] = {
    {0, 4, false, [](const uint8_t* l, uint8_t* r, uint8_t& s) { write(r, 0, 4, multiply(l, s)); }},
    {1, 8, false, [](const uint8_t* l, uint8_t* r, uint8_t& s) { divide(l, r, s, 2); }},
    {2, 4, false, [](const uint8_t* l, uint8_t* r, uint8_t& s) { accumulate(l, r, s, false); }},
    {3, 4, false, [](const uint8_t* l, uint8_t* r, uint8_t& s) { accumulate(l, r, s, true); }},
    {5, 16, true, [](const uint8_t* l, uint8_t* r, uint8_t& s) { divide(l, r, s, 4); }},
};

// Decides from the latch, so changes to CR8 or CR15 after the start do not alter which operation
// runs.
const Operation* operationFor(const uint8_t* latched) {
  for (const Operation& op : kOperations) {
    if (op.code != (latched[8] & 7)) continue;
    return op.needsWideId && !(latched[15] & kIdWideDivide) ? nullptr : &op;
  }
  return nullptr;
}

}  // namespace

int32_t CCoprocessor::SetReg(uint8_t number, uint32_t value) {
  if (number >= kRegisters) return 4;
  // The write is accepted but dropped; the identity changes only through SetCoproID().
  if (number == 15) return 0;
  m_regs[number] = static_cast<uint8_t>(value);
  // CR7 is stored before the copy, so the latch holds the new byte. A write during a running
  // operation starts over with fresh operands and a step count of 0.
  if (number == 7 && (m_regs[8] & kCtrlStart)) {
    m_start = true;
    m_steps = 0;
    std::memcpy(m_latched, m_regs, kRegisters);
  }
  return 0;
}

int32_t CCoprocessor::GetReg(uint8_t number, uint32_t* value) const {
  if (number >= kRegisters) return 4;
  if (!value) return -1;
  *value = m_regs[number];
  return 0;
}

void CCoprocessor::Reset() {
  // The identity is carried across the clearing, since CR15 lies in the same array.
  uint8_t id = m_regs[15];
  std::memset(m_regs, 0, kRegisters);
  std::memset(m_latched, 0, kRegisters);
  m_regs[15] = id;
  m_start = false;
  m_steps = 0;
  m_running = nullptr;
}

void CCoprocessor::Run() {
  // The call that picks up the start also counts as the first step, so a 4-step multiply finishes
  // in the fourth Run() after the CR7 write.
  if (m_start) {
    m_running = operationFor(m_latched);
    m_start = false;
  }
  if (m_running) step();
}

void CCoprocessor::step() {
  if (!(m_latched[8] & kCtrlStart)) return;
  m_latched[9] |= kStatusBusy;
  if (++m_steps < m_running->steps) return;
  // Status starts from CR9 as latched, so bits the operation does not touch survive, such as OV
  // after a multiply. A CR9 written by the core meanwhile is overwritten at the end.
  uint8_t status = m_latched[9];
  m_running->finish(m_latched, m_regs, status);
  m_regs[9] = status & ~kStatusBusy;
  // Further calls of Run() now do nothing until CR7 starts another operation.
  m_running = nullptr;
  m_steps = 0;
}

}  // namespace harlo
