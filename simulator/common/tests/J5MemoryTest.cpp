#include "simulator/J5Memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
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

// A fill of whole blocks is only marked; every read, and every write beside it, must see
// the memory as a fill byte by byte would have left it.
TEST(J5Memory, MarkedFillsReadAsWrittenOnes) {
  struct Step {
    enum Kind { kFill, kByte, kWord, kWindow } kind;
    uint32_t first, last;  // kByte/kWord: the address in first; kWindow: the new window
    uint16_t value;
  };
  struct Case {
    const char* what;
    bool own;  // storage of its own, else outside storage of 0x5123 bytes
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"never written", false, {{Step::kFill, 0, 0x5122, 0xFFFF}}},
      {"a byte in a block", false, {{Step::kFill, 0, 0x5122, 0x12AB}, {Step::kByte, 0x1801, 0, 0x5A}}},
      {"a word across two blocks", false, {{Step::kFill, 0, 0x5122, 0x12AB}, {Step::kWord, 0x1FFF, 0, 0xC3D4}}},
      {"odd ends inside blocks", false, {{Step::kFill, 0x0FFF, 0x4001, 0x12AB}}},
      {"a fill over part of another",
       false,
       {{Step::kFill, 0, 0x5122, 0xFFFF},
        {Step::kByte, 0x3000, 0, 0x11},
        {Step::kFill, 0x2800, 0x4FFF, 0x0102},
        {Step::kFill, 0x1800, 0x47FF, 0x0303},  // both ends in blocks of another fill
        {Step::kByte, 0x4FFF, 0, 0x22},
        {Step::kFill, 0x2FFF, 0x3001, 0xA5A5}}},
      {"own storage grown and shrunk",
       true,
       {{Step::kWindow, 0, 0x5122, 0},
        {Step::kFill, 0x10, 0x5122, 0x12AB},
        {Step::kByte, 0x2002, 0, 0x33},
        {Step::kWindow, 0, 0x7FFF, 0},
        {Step::kWindow, 0, 0x37FF, 0},  // into a marked block, which comes back as zeros
        {Step::kWindow, 0, 0x7FFF, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes(0x5123, 0xEE);
    std::vector<uint8_t> model(bytes);
    if (c.own) std::fill(model.begin(), model.end(), 0);
    model.resize(0x8000, 0);
    std::unique_ptr<CJ5Memory> memory = c.own ? std::make_unique<CJ5Memory>(0x8000)
                                              : std::make_unique<CJ5Memory>(bytes.data(), bytes.size());
    uint32_t last = 0x5122;
    ASSERT_EQ(memory->SetRange(0, last), 0);
    for (const Step& s : c.steps) {
      switch (s.kind) {
        case Step::kFill:
          ASSERT_EQ(memory->FillWord(s.first, s.last, s.value), 0);
          for (uint32_t a = s.first; a <= s.last; ++a) model[a] = static_cast<uint8_t>(a & 1 ? s.value >> 8 : s.value);
          break;
        case Step::kByte:
          ASSERT_EQ(memory->SetByte(s.first, static_cast<uint8_t>(s.value)), 0);
          model[s.first] = static_cast<uint8_t>(s.value);
          break;
        case Step::kWord:
          ASSERT_EQ(memory->SetWord(s.first, s.value), 0);
          model[s.first] = static_cast<uint8_t>(s.value);
          model[s.first + 1] = static_cast<uint8_t>(s.value >> 8);
          break;
        case Step::kWindow:
          ASSERT_EQ(memory->SetRange(s.first, s.last), 0);
          std::fill(model.begin() + last + 1, model.end(), 0);  // storage beyond the old window was let go
          last = s.last;
          break;
      }
    }
    for (uint32_t a = 0; a <= last; ++a) {
      uint8_t byte = 0;
      ASSERT_EQ(memory->GetByte(a, byte), 0);
      ASSERT_EQ(byte, model[a]) << std::hex << "at " << a;
    }
    for (uint32_t a = 0xFFE; a + 1 <= last; a += 0x1000) {  // words at and across block ends
      for (uint32_t at = a; at < a + 3 && at + 1 <= last; ++at) {
        uint16_t word = 0;
        ASSERT_EQ(memory->GetWord(at, word), 0);
        EXPECT_EQ(word, model[at] | model[at + 1] << 8) << std::hex << "at " << at;
      }
    }
    // A block once written holds its whole fill in the storage, as another process sees it.
    if (!c.own)
      for (const Step& s : c.steps)
        if (s.kind == Step::kByte || s.kind == Step::kWord)
          for (uint32_t a = s.first & ~0xFFFu; a < (s.first & ~0xFFFu) + 0x1000; ++a)
            ASSERT_EQ(bytes[a], model[a]) << std::hex << "at " << a;
  }
}
