#include "simulator/J5Memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

TEST(J5Memory, NewMemoryHasAnEmptyWindow) {
  CJ5Memory memory(0x100000);
  uint32_t first = 0, last = 0;
  memory.GetRange(first, last);
  EXPECT_EQ(first, 0x10000u);
  EXPECT_EQ(last, 0u);
  uint8_t byte = 0;
  EXPECT_EQ(memory.GetByte(0, byte), -1);
  EXPECT_EQ(memory.SetByte(0x10000, 1), -1);
}

TEST(J5Memory, AccessesStayInsideTheWindowAndWordsAreLittleEndian) {
  std::vector<uint8_t> bytes(0x10000, 0xEE);
  CJ5Memory memory(bytes.data(), bytes.size());
  ASSERT_EQ(memory.SetRange(0x100, 0x1FF), 0);
  EXPECT_EQ(memory.SetWord(0x100, 0x1234), 0);
  EXPECT_EQ(bytes[0x100], 0x34);
  EXPECT_EQ(bytes[0x101], 0x12);
  uint16_t word = 0;
  EXPECT_EQ(memory.GetWord(0x100, word), 0);
  EXPECT_EQ(word, 0x1234);
  EXPECT_EQ(memory.SetByte(0xFF, 1), -1);
  EXPECT_EQ(memory.SetByte(0x200, 1), -1);
  // A word at the window's last address would reach beyond it: refused, nothing written.
  EXPECT_EQ(memory.SetWord(0x1FF, 0xABCD), -1);
  EXPECT_EQ(bytes[0x1FF], 0xEE);
  EXPECT_EQ(memory.GetWord(0x1FF, word), -1);
}

TEST(J5Memory, ZeroWindowOverOutsideStorageKeepsAddressZero) {
  std::vector<uint8_t> bytes(16);
  CJ5Memory memory(bytes.data(), bytes.size());
  ASSERT_EQ(memory.SetRange(0, 0), 0);
  EXPECT_EQ(memory.SetByte(0, 0x5A), 0);
  EXPECT_EQ(bytes[0], 0x5A);
  EXPECT_EQ(memory.SetByte(1, 0x5A), -1);
  // Outside storage is never exceeded.
  EXPECT_EQ(memory.SetRange(0, 16), -1);
}

TEST(J5Memory, OwnStorageFollowsTheWindow) {
  CJ5Memory memory(0x100000);
  ASSERT_EQ(memory.SetRange(0, 0x1F), 0);
  ASSERT_EQ(memory.SetByte(0x10, 7), 0);
  ASSERT_EQ(memory.SetRange(0, 0xFFFFF), 0);  // grows, keeping what was there
  uint8_t byte = 0xFF;
  EXPECT_EQ(memory.GetByte(0x10, byte), 0);
  EXPECT_EQ(byte, 7);
  EXPECT_EQ(memory.GetByte(0xFFFFF, byte), 0);
  EXPECT_EQ(byte, 0);
  EXPECT_EQ(memory.SetRange(0, 0x100000), -1);  // beyond the limit
  // 0 to 0 releases the storage: nothing can be read or written, not even address 0.
  ASSERT_EQ(memory.SetRange(0, 0), 0);
  EXPECT_EQ(memory.SetByte(0, 1), -1);
  EXPECT_EQ(memory.GetByte(0, byte), -1);
}

TEST(J5Memory, WordAtTheTopOfTheAddressSpaceIsRefused) {
  CJ5Memory memory(nullptr, 0);
  uint16_t word = 0;
  EXPECT_EQ(memory.GetWord(0xFFFFFFFF, word), -1);
  EXPECT_EQ(memory.SetRange(0, 0), -1);
}

// Each byte takes the half of the word its address's parity selects, whatever the ends.
TEST(J5Memory, FillWritesTheWordByAddressParity) {
  struct Case {
    uint32_t first, last;
    uint16_t word;
    const char* expected;  // bytes 0x100 to 0x107 after the fill, as hex pairs
  } cases[] = {
      {0x100, 0x107, 0x12AB, "AB12AB12AB12AB12"},
      {0x101, 0x105, 0x12AB, "EE12AB12AB12EEEE"},  // odd first, even last
      {0x102, 0x102, 0x12AB, "EEEEABEEEEEEEEEE"},
      {0x100, 0x106, 0xFFFF, "FFFFFFFFFFFFFFEE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    std::vector<uint8_t> bytes(0x200, 0xEE);
    CJ5Memory memory(bytes.data(), bytes.size());
    ASSERT_EQ(memory.SetRange(0x100, 0x107), 0);
    ASSERT_EQ(memory.FillWord(c.first, c.last, c.word), 0);
    char text[17] = {};
    for (int i = 0; i < 8; ++i) std::snprintf(text + 2 * i, 3, "%02X", bytes[0x100 + i]);
    EXPECT_STREQ(text, c.expected);
  }
}

TEST(J5Memory, FillReachingOutsideTheWindowWritesNothing) {
  std::vector<uint8_t> bytes(0x200, 0xEE);
  CJ5Memory memory(bytes.data(), bytes.size());
  ASSERT_EQ(memory.SetRange(0x100, 0x107), 0);
  EXPECT_EQ(memory.FillWord(0x100, 0x108, 0), -1);
  EXPECT_EQ(memory.FillWord(0xFF, 0x101, 0), -1);
  EXPECT_EQ(memory.FillWord(0x104, 0x103, 0), -1);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0xEE), 0x200);
}

}  // namespace
