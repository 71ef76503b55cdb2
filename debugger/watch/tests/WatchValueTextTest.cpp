// The Value text of memory runs: units by size, radix and order, asterisks for units
// with an unreadable cell, and the bit form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "watch/WatchValueText.h"

namespace {

// Attribute bits for the cells: the first marks cells the formatter must show as asterisks, the
// second fills the part of the buffer behind the test data.
constexpr DWORD kSfrArea = 0x1000, kNothingRead = 0x20;

// Gives each listed byte the same attribute and pads the run to 1024 cells, well beyond the
// longest run that a case formats.
std::vector<CCodeByteCell> cells(std::initializer_list<int> bytes, DWORD attribute = 0) {
  std::vector<CCodeByteCell> out;
  for (int b : bytes) out.emplace_back(static_cast<BYTE>(b), attribute);
  out.resize(1024, CCodeByteCell(0, kNothingRead));
  return out;
}

}  // namespace

TEST(WatchValueText, FormatMemoryValueByRadixSizeAndOrder) {
  auto sfrWord = cells({0x34, 0x12, 0xCD, 0xAB});
  // Just the high byte of the first word is marked, yet the whole unit turns into asterisks: four
  // in hex, one in decimal. The second word, CD AB, stays readable as ABCDH or 43981.
  sfrWord[1].m_dwAttribute = kSfrArea;
  auto unreadableFirst = cells({0x04});
  // The byte still holds 04, so bit 2 is set; the expected "- " shows that the attribute wins over
  // the value.
  unreadableFirst[0].m_dwAttribute = 1;
  std::string zeros;
  // Bits 0 to 23 come from three zero bytes; the fourth byte, 03, then supplies bits 24 and 25 as
  // ones.
  for (int i = 0; i < 24; ++i) zeros += "0 ";
  // Sizes 0, 1 and 2 stand for bytes, words and double words, low byte first. Reversing turns
  // round the order of the units, not the bytes in them: 34 12 CD AB 01 00 gives 0001H ABCDH
  // 1234H. A single hex unit has no trailing space, but list entries and reversed output do. For
  // bits, the start is taken modulo 8 in the first cell, so 10 means bit 2, and a run from bit 7
  // goes on at bit 0 of the next cell.
  struct Case {
    const char* name;
    std::vector<CCodeByteCell> cells;
    DWORD bit;
    int size, count;
    DWORD reverse, radix;
    std::string text;
  } cases[] = {
      {"one byte", cells({0x5A}), 0, 0, 1, 0, WATCH_HEX, "5AH"},
      {"one byte reversed", cells({0x5A}), 0, 0, 1, 1, WATCH_HEX, "(Rev) 5AH "},
      {"three words", cells({0x34, 0x12, 0xCD, 0xAB, 0x01, 0x00}), 0, 1, 3, 0, WATCH_HEX, "1234H ABCDH 0001H "},
      {"three words reversed", cells({0x34, 0x12, 0xCD, 0xAB, 0x01, 0x00}), 0, 1, 3, 1, WATCH_HEX,
       "(Rev) 0001H ABCDH 1234H "},
      {"a word in the SFR area alone", sfrWord, 0, 1, 1, 0, WATCH_HEX, "****"},
      {"a word in the SFR area in a list", sfrWord, 0, 1, 2, 0, WATCH_HEX, "**** ABCDH "},
      {"a decimal word in the SFR area", sfrWord, 0, 1, 2, 0, WATCH_DEC, "* 43981 "},
      {"two decimal double words", cells({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}), 0, 2, 2, 0, WATCH_DEC, "1 -1 "},
      {"decimal bytes are unsigned", cells({0xFF, 0x80}), 0, 0, 2, 0, WATCH_DEC, "255 128 "},
      {"a reversed binary double word", cells({0x78, 0x56, 0x34, 0x12}), 0, 2, 1, 1, WATCH_BIN,
       "(Rev) 0001-0010-0011-0100-0101-0110-0111-1000B "},
      {"three binary words", cells({0x34, 0x12, 0x00, 0x80, 0x01, 0x00}), 0, 1, 3, 0, WATCH_BIN,
       "0001-0010-0011-0100B 1000-0000-0000-0000B 0000-0000-0000-0001B "},
      {"three binary words reversed", cells({0x34, 0x12, 0x00, 0x80, 0x01, 0x00}), 0, 1, 3, 1, WATCH_BIN,
       "(Rev) 0000-0000-0000-0001B 1000-0000-0000-0000B 0001-0010-0011-0100B "},
      {"an unreadable binary byte", cells({0x5A}, 0x800), 0, 0, 1, 0, WATCH_BIN, "*"},
      {"count 0 formats the first unit", cells({0x5A}), 0, 0, 0, 0, WATCH_HEX, "5AH"},
      {"count 0 reversed", cells({0x5A}), 0, 0, 0, 1, WATCH_HEX, "(Rev) "},
      {"bit 10 alone is bit 2", cells({0x04}), 10, 0, 1, 0, WATCH_BITS, "1 "},
      {"an unreadable bit alone", unreadableFirst, 10, 0, 1, 0, WATCH_BITS, "- "},
      {"three bits from bit 7", cells({0x80, 0x01, 0x00}), 7, 0, 3, 0, WATCH_BITS, "1 1 0 "},
      {"three bits reversed", cells({0x80, 0x01, 0x00}), 7, 0, 3, 1, WATCH_BITS, "(Rev) 0 1 1 "},
      // Bits beyond the third byte come from their own bytes.
      {"bits 24 and 25", cells({0x00, 0x00, 0x00, 0x03}), 0, 0, 26, 0, WATCH_BITS, zeros + "1 1 "},
      {"an unknown radix", cells({0x5A}), 0, 0, 2, 0, 7, ""},
      {"an unknown size", cells({0x5A}), 0, 5, 2, 0, WATCH_HEX, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An unknown radix or size must give an empty text, without even the "(Rev) " prefix or
    // asterisks.
    EXPECT_EQ(FormatMemoryValue(c.bit, c.cells.data(), c.size, c.count, c.reverse, c.radix), c.text);
  }
}
