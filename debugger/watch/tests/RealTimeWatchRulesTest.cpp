// The real-time tab's rules as plain functions: the units the rows take, the room on each
// kind of target, the address an item watches and the value texts.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "watch/RealTimeWatchRules.h"

namespace {

// Unit sizes as the allocation rules take them; the value texts below use other codes, which
// RealtimeSizeCode translates.
constexpr DWORD kByte = 0, kWord = 1, kDouble = 2;

// Checks that each row starts at a multiple of its own size, and that the room is counted in units
// on one target and in items on the others.
TEST(RealTimeWatchRules, UnitsOfTheRowsAndTheRoomOnEachTarget) {
  struct Case {
    const char* name;
    std::vector<DWORD> sizes;
    std::vector<DWORD> offsets;
    DWORD used;
  } cases[] = {
      {"byte, byte, word", {kByte, kByte, kWord}, {0, 1, 2}, 4},
      {"a double word starts at a multiple of 4", {kByte, kDouble}, {0, 4}, 8},
      {"double word, word, byte, byte", {kDouble, kWord, kByte, kByte}, {0, 4, 6, 7}, 8},
      {"the first byte above the word", {kDouble, kByte, kWord, kByte}, {0, 4, 6, 8}, 9},
      {"none", {}, {}, 0},
  };
  // In the fourth case the double word takes units 0 to 3 and the byte takes 4. The word cannot
  // start at 5 and moves to 6, so the last byte lands at 8 and 9 units are used.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RealtimeUnits units = AllocateRealtimeUnits(c.sizes);
    EXPECT_EQ(units.offsets, c.offsets);
    EXPECT_EQ(units.used, c.used);
  }
  const auto unit = RealtimeWatchTarget::UnitEmulator;
  // Two bytes fill units 0 and 1, and the word takes 2 and 3, exactly the 4 available.
  EXPECT_TRUE(RealtimeItemFits(unit, {kByte, kByte}, kWord, 4));
  EXPECT_FALSE(RealtimeItemFits(unit, {kByte, kByte, kWord}, kByte, 4)) << "4 units are full";
  EXPECT_TRUE(RealtimeItemFits(unit, {kByte, kByte, kByte}, kByte, 4));
  EXPECT_FALSE(RealtimeItemFits(unit, {kByte}, kDouble, 7)) << "a double word after a byte needs units 4 to 7";
  EXPECT_TRUE(RealtimeItemFits(unit, {kByte}, kDouble, 8));
  // The same four items fit or fail by order alone: this order needs 9 units, the next one 8.
  EXPECT_FALSE(RealtimeOrderFits(unit, {kDouble, kByte, kWord, kByte}, 8));
  EXPECT_TRUE(RealtimeOrderFits(unit, {kDouble, kWord, kByte, kByte}, 8));
  // The targets that count items take the rows' order as it comes.
  EXPECT_TRUE(RealtimeOrderFits(RealtimeWatchTarget::NewIce, {kDouble, kByte, kWord, kByte}, 0));
  // Seven and thirty-one leave room for one more item, while eight and thirty-two are full. Sizes
  // are mixed on purpose, since they must not count here, nor must the unit limit of 0.
  const std::vector<DWORD> seven(7, kDouble), eight(8, kByte), thirtyOne(31, kDouble), thirtyTwo(32, kByte);
  EXPECT_TRUE(RealtimeItemFits(RealtimeWatchTarget::NewIce, seven, kDouble, 0));
  EXPECT_FALSE(RealtimeItemFits(RealtimeWatchTarget::NewIce, eight, kByte, 0));
  EXPECT_TRUE(RealtimeItemFits(RealtimeWatchTarget::Simulator, thirtyOne, kDouble, 0));
  EXPECT_FALSE(RealtimeItemFits(RealtimeWatchTarget::Simulator, thirtyTwo, kByte, 0));
  EXPECT_EQ(RealtimeWatchTargetOf(4), RealtimeWatchTarget::Simulator);
  EXPECT_EQ(RealtimeWatchTargetOf(8), RealtimeWatchTarget::NewIce);
  EXPECT_EQ(RealtimeWatchTargetOf(2), RealtimeWatchTarget::UnitEmulator);
}

// Checks which field supplies the watched address, then how radix and size shape the value text.
TEST(RealTimeWatchRules, TheWatchedAddressAndTheValueTexts) {
  AppFixture f;
  CWatchItemNode number("0E010H", nullptr, 1, 0, 1, 0, 0, EXP_MODE_ASM);
  number.m_result.type = 6;
  number.m_result.value = 0xE010;
  number.m_result.address = 0x1234;
  EXPECT_EQ(RealtimeWatchedAddress(number), 0xE010u) << "a number read as an address";
  // Only the mode changes, so the differing address shows that the number's value is used in
  // assembler mode alone.
  number.m_nExpMode = EXP_MODE_C;
  EXPECT_EQ(RealtimeWatchedAddress(number), 0x1234u) << "in C mode the result's address";
  CWatchItemNode symbol("count", nullptr, 1, 0, 1, 0, 0, EXP_MODE_ASM);
  symbol.m_result.type = 2;
  symbol.m_result.address = 0x2E020;
  symbol.m_result.value = 7;
  // A symbol uses its address even in assembler mode; its value 7 must not appear.
  EXPECT_EQ(RealtimeWatchedAddress(symbol), 0x2E020u);

  struct Case {
    DWORD radix;
    BYTE size;
    DWORD value;
    const char* text;
  } cases[] = {
      {0, 0, 0x12345678, "12345678H"}, {0, 1, 0x12345678, "5678H"},   {0, 2, 0x12345678, "78H"},
      {1, 2, 0x1FF, "255"},            {1, 1, 0x12345, "9029"},        {1, 0, 0xFFFFFFFF, "-1"},
      {2, 2, 0x5A, "0101-1010B"},      {0, 5, 1, "NG:5"},              {3, 0, 1, "??"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RealtimeValueText(c.radix, c.size, c.value).str(), c.text);
  }
  EXPECT_EQ(RealtimeRadixText(0).str(), "Hex");
  EXPECT_EQ(RealtimeRadixText(1).str(), "Dec");
  EXPECT_EQ(RealtimeRadixText(2).str(), "Bin");
  EXPECT_EQ(RealtimeRadixText(3).str(), "");
  // The codes run opposite to the unit sizes: a byte is unit size 0 but value size 2.
  EXPECT_EQ(RealtimeSizeCode(kByte), 2);
  EXPECT_EQ(RealtimeSizeCode(kWord), 1);
  EXPECT_EQ(RealtimeSizeCode(kDouble), 0);
}

}  // namespace
