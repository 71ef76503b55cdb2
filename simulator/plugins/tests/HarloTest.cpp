/*
 * Drives the coprocessor through its byte registers as the core would: start loads operands and
 * control, Run advances one step at a time, and the result and flags are read back from CR0 to CR7
 * and CR9. A table covers exact results and flags, while separate tests cover timing, the latching
 * of operands, restart, reset and register access. The order of register writes matters
 * throughout, because the write to CR7 is what starts an operation.
 */
#include "harlo/Coprocessor.h"

#include <gtest/gtest.h>

namespace {

using harlo::CCoprocessor;

// Values of the low three control bits. 4, 6 and 7 start nothing, and kDiv32 works only when bit 7
// of the identifier is set.
constexpr uint8_t kMul = 0, kDiv16 = 1, kMac = 2, kMacSat = 3, kDiv32 = 5;
constexpr uint8_t kSigned = harlo::kCtrlSigned;

// Joins four 8-bit registers from `at` upwards, the lowest register being the lowest byte.
uint32_t readBytes(const CCoprocessor& cp, uint8_t at) {
  uint32_t value = 0;
  for (uint8_t i = 0; i < 4; ++i) {
    uint32_t byte = 0;
    cp.GetReg(static_cast<uint8_t>(at + i), &byte);
    value |= byte << (8 * i);
  }
  return value;
}

uint32_t reg(const CCoprocessor& cp, uint8_t number) {
  uint32_t value = 0;
  cp.GetReg(number, &value);
  return value;
}

// CR0..CR3 = low, CR4..CR7 = high (CR5:CR4 and CR7:CR6 the 16-bit operands); writing CR7
// last starts the operation.
void start(CCoprocessor& cp, uint8_t control, uint32_t low, uint32_t high, uint8_t status = 0) {
  // Status and control must be in place before CR7 is written, since that write starts the
  // operation. The shifted values need no mask because a register keeps only the low 8 bits.
  cp.SetReg(9, status);
  cp.SetReg(8, control | harlo::kCtrlStart);
  for (uint8_t i = 0; i < 4; ++i) cp.SetReg(i, low >> (8 * i));
  for (uint8_t i = 0; i < 4; ++i) cp.SetReg(static_cast<uint8_t>(4 + i), high >> (8 * i));
}

void run(CCoprocessor& cp, int steps) {
  for (int i = 0; i < steps; ++i) cp.Run();
}

// Register contents before and after one operation. For 32 by 16 division the remainder replaces
// the dividend's partner CR5:CR4 and the divisor stays in CR7:CR6: 100000 by 7 gives 0x37CD
// (14285) in `low` and 0x00070005 in `high`.
struct Case {
  const char* what;
  uint8_t control;  // operation | kSigned
  uint8_t id;
  uint8_t statusBefore;
  uint32_t low, high;
  uint32_t lowAfter, highAfter;
  uint8_t statusAfter;
};

int stepsOf(uint8_t control) {
  // The mask drops the signed bit, which doesn't change the number of steps.
  switch (control & 7) {
    case kDiv16: return 8;
    case kDiv32: return 16;
    default: return 4;
  }
}

// C 0x80, Z 0x40, S 0x20, OV 0x10, saturation 0x08.
const Case kCases[] = {
    {"unsigned multiply", kMul, 0, 0, 0, 0x56781234, 0x06260060, 0x56781234, 0x00},
    {"unsigned multiply of the largest operands", kMul, 0, 0, 0, 0xFFFFFFFF, 0xFFFE0001, 0xFFFFFFFF, 0x00},
    {"multiply by 0 sets Z, keeps OV", kMul, 0, 0x90, 7, 0x56780000, 0, 0x56780000, 0x50},
    {"signed multiply, signs differ", kMul | kSigned, 0, 0, 0, 0x0005FFFD, 0xFFFFFFF1, 0x0005FFFD, 0x20},
    {"signed multiply of two -32768", kMul | kSigned, 0, 0, 0, 0x80008000, 0x40000000, 0x80008000, 0x00},
    {"unsigned divide 32 by 16", kDiv16, 0, 0, 100000, 0x00070000, 0x37CD, 0x00070005, 0x00},
    {"unsigned divide, quotient 0", kDiv16, 0, 0, 5, 0x00070000, 0, 0x00070005, 0x40},
    {"unsigned divide by 0", kDiv16, 0, 0, 0x12345678, 0, 0xFFFFFFFF, 0x00005678, 0x80},
    {"signed -7 by 2", kDiv16 | kSigned, 0, 0, 0xFFFFFFF9, 0x00020000, 0xFFFFFFFD, 0x0002FFFF, 0x20},
    {"signed 7 by -2", kDiv16 | kSigned, 0, 0, 7, 0xFFFE0000, 0xFFFFFFFD, 0xFFFE0001, 0x20},
    {"signed negative by 0", kDiv16 | kSigned, 0, 0, 0xFFFFFFF8, 0, 0x80000000, 0x0000FFF8, 0xE0},
    {"signed positive by 0", kDiv16 | kSigned, 0, 0, 0x0000F00F, 0, 0x7FFFFFFF, 0x0000700F, 0xC0},
    {"unsigned divide 32 by 32", kDiv32, 0x80, 0, 0x80000000, 0x00010001, 0x7FFF, 0x8001, 0x00},
    {"unsigned divide 32 by 32 by 0", kDiv32, 0x80, 0, 9, 0, 0xFFFFFFFF, 9, 0x80},
    {"signed most negative by -1", kDiv32 | kSigned, 0x80, 0, 0x80000000, 0xFFFFFFFF, 0x80000000, 0, 0x00},
    {"signed 32 by 32 negative by 0", kDiv32 | kSigned, 0x80, 0, 0xFFFFFF9C, 0, 0x80000000, 0xFFFFFF9C, 0xE0},
    {"divide 32 by 32 absent without ID bit 7", kDiv32, 0x01, 0, 100, 3, 100, 3, 0x00},
    {"unsigned accumulate", kMac, 0, 0, 0x10, 0x10001000, 0x01000010, 0x10001000, 0x00},
    {"unsigned accumulate carry", kMac, 0, 0, 0x00020000, 0xFFFFFFFF, 0x00000001, 0xFFFFFFFF, 0x90},
    {"signed accumulate overflow", kMac | kSigned, 0, 0, 0x7FFFFFFF, 0x7FFF7FFF, 0xBFFF0000, 0x7FFF7FFF, 0x30},
    {"signed accumulate to 0 with carry", kMac | kSigned, 0, 0, 1, 0x0001FFFF, 0, 0x0001FFFF, 0xC0},
    {"saturated signed overflow upwards", kMacSat | kSigned, 0, 0, 0x7FFFFFFF, 0x7FFF7FFF, 0x7FFFFFFF, 0x7FFF7FFF,
     0x18},
    {"saturated signed overflow downwards", kMacSat | kSigned, 0, 0, 0x80000000, 0x7FFF8000, 0x80000000,
     0x7FFF8000, 0xB8},
    {"saturated signed, no overflow clears OV and saturation", kMacSat | kSigned, 0, 0x18, 10, 0x0003FFFE, 4,
     0x0003FFFE, 0x80},
    {"saturated unsigned carry", kMacSat, 0, 0, 0x00020000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xB8},
    {"saturated unsigned, no carry keeps other bits", kMacSat, 0, 0x9C, 4, 0x00030002, 10, 0x00030002, 0x04},
};

// Signed division rounds towards 0 and the remainder takes the dividend's sign: -7 by 2 gives -3
// and -1. In the signed overflow rows 0x7FFF x 0x7FFF + 0x7FFFFFFF is 0xBFFF0000, which the plain
// accumulate keeps and the saturating one replaces by 0x7FFFFFFF.
TEST(Harlo, OperationsGiveExactResultsAndFlags) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    CCoprocessor cp;
    cp.SetCoproID(c.id);
    start(cp, c.control, c.low, c.high, c.statusBefore);
    // Exactly the operation's own number of steps, so a result that came later would fail.
    run(cp, stepsOf(c.control));
    EXPECT_EQ(readBytes(cp, 0), c.lowAfter);
    EXPECT_EQ(readBytes(cp, 4), c.highAfter);
    EXPECT_EQ(reg(cp, 9), c.statusAfter);
  }
}

TEST(Harlo, ResultAppearsOnlyAtTheLastStep) {
  CCoprocessor cp;
  // The pattern in CR0 to CR3 makes it visible that the first three of the four steps leave the
  // old contents alone.
  start(cp, kMul, 0xAAAAAAAA, 0x00030002);
  run(cp, 3);
  EXPECT_EQ(readBytes(cp, 0), 0xAAAAAAAAu);
  cp.Run();
  EXPECT_EQ(readBytes(cp, 0), 6u);
  run(cp, 10);  // finished: further steps change nothing
  EXPECT_EQ(readBytes(cp, 0), 6u);
}

TEST(Harlo, WorksOnTheRegistersAsTheyWereAtTheStart) {
  CCoprocessor cp;
  start(cp, kMul, 0, 0x00030002);
  cp.Run();
  // The product stays 2 x 3; with the new operand it would be 300. The result doesn't overwrite
  // CR4, which keeps 100.
  cp.SetReg(4, 100);  // the core changes an operand meanwhile
  run(cp, 3);
  EXPECT_EQ(readBytes(cp, 0), 6u);
  EXPECT_EQ(reg(cp, 4), 100u);
}

TEST(Harlo, WritingCR7AgainRestartsFromANewLatch) {
  CCoprocessor cp;
  start(cp, kMul, 0, 0x00030002);
  // One step short of the result, so the restart must discard these three steps.
  run(cp, 3);
  cp.SetReg(4, 5);
  // CR7 already holds 0; the write itself is the trigger. The count starts again at four, hence
  // still 0 after three more steps.
  cp.SetReg(7, 0);  // restart: 5 x 3
  run(cp, 3);
  EXPECT_EQ(readBytes(cp, 0), 0u);
  cp.Run();
  EXPECT_EQ(readBytes(cp, 0), 15u);
}

TEST(Harlo, NothingStartsWithoutTheStartBitOrForUnusedCodes) {
  for (uint8_t control : {uint8_t{4}, uint8_t{6}, uint8_t{7}}) {
    SCOPED_TRACE(control);
    CCoprocessor cp;
    start(cp, control, 0x11, 0x00030002, 0x40);
    // 16 steps are as many as the longest operation needs, so a late start would show too.
    run(cp, 16);
    EXPECT_EQ(readBytes(cp, 0), 0x11u);
    EXPECT_EQ(reg(cp, 9), 0x40u);
  }
  CCoprocessor cp;
  // Without the start bit the write to CR7 is an ordinary one, and 2 x 3 never appears.
  cp.SetReg(8, kMul);  // start bit clear
  cp.SetReg(4, 2);
  cp.SetReg(6, 3);
  cp.SetReg(7, 0);
  run(cp, 4);
  EXPECT_EQ(readBytes(cp, 0), 0u);
}

TEST(Harlo, RegisterNumbersAndTheIdentifier) {
  CCoprocessor cp;
  cp.SetCoproID(0x85);
  // CR15 is the identifier: writing it is answered with 0 but has no effect, as only SetCoproID
  // changes it.
  EXPECT_EQ(cp.SetReg(15, 0x12), 0);
  EXPECT_EQ(reg(cp, 15), 0x85u);
  EXPECT_EQ(cp.SetReg(14, 0x1FF), 0);  // low 8 bits
  EXPECT_EQ(reg(cp, 14), 0xFFu);
  uint32_t value = 0;
  // Number 16 is past the last register and gives 4, whereas a null pointer gives -1.
  EXPECT_EQ(cp.SetReg(16, 1), 4);
  EXPECT_EQ(cp.GetReg(16, &value), 4);
  EXPECT_EQ(cp.GetReg(0, nullptr), -1);
  EXPECT_EQ(cp.waitRequest(), 0);
}

TEST(Harlo, ResetClearsAllButTheIdentifierAndEndsTheOperation) {
  CCoprocessor cp;
  cp.SetCoproID(0x80);
  start(cp, kDiv32, 100, 7);
  // One step before the quotient 14 would be stored.
  run(cp, 15);
  cp.Reset();
  for (uint8_t i = 0; i < 15; ++i) EXPECT_EQ(reg(cp, i), 0u) << "CR" << int(i);
  EXPECT_EQ(reg(cp, 15), 0x80u);
  // Enough steps for a whole division: an operation merely paused by the reset would finish here.
  run(cp, 16);
  EXPECT_EQ(readBytes(cp, 0), 0u);
}

}  // namespace
