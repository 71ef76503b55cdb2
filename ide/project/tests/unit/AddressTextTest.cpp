#include <gtest/gtest.h>

#include "ostra/AddressText.h"

namespace {

struct ParseCase {
  const char* text;
  bool valid;
  std::uint32_t value;
  const char* canonical;
};

template <std::size_t N>
void expectParses(ostra::ParsedAddress (*parse)(std::string_view), const ParseCase (&cases)[N]) {
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    ostra::ParsedAddress parsed = parse(c.text);
    EXPECT_EQ(parsed.valid, c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(parsed.value, c.value);
    EXPECT_EQ(parsed.text, c.canonical);
  }
}

TEST(AddressText, SegmentAddressesParseAndShowCanonically) {
  const ParseCase cases[] = {
      {"1:12345H", true, 0x022345, "02H:2345H"},  // the offset carries into the segment
      {"1:2345h", true, 0x012345, "01H:2345H"},
      {"0A0H:0B000H", true, 0xA0B000, "0A0H:0B000H"},
      {"0FFH:0FFFFH", true, 0xFFFFFF, "0FFH:0FFFFH"},
      {"", true, 0, "00H:0000H"},
      {":", true, 0, "00H:0000H"},
      {"65535", true, 0xFFFF, "00H:0FFFFH"},
      {"FFFFFFH", true, 0xFFFFFF, "0FFH:0FFFFH"},
      {"1000000H", false, 0, ""},
      {"100:0", true, 0x640000, "64H:0000H"},  // a segment without "H" is decimal
      {"256:0", false, 0, ""},                 // segment above 255
      {"FFFFH:0", false, 0, ""},
      {"0FFH:10000H", false, 0, ""},
      {"12G", false, 0, ""},
      {"1H2H", false, 0, ""},  // read up to its first "H", the rest left unread
      {"1:2:3", false, 0, ""},
      {"99999999999999999999", false, 0, ""},
  };
  expectParses(ostra::ParseSegmentAddress, cases);
}

TEST(AddressText, OffsetsAreBelow65536) {
  const ParseCase cases[] = {
      {"0FFFFH", true, 0xFFFF, "0FFFFH"}, {"1234h", true, 0x1234, "1234H"}, {"40960", true, 0xA000, "0A000H"},
      {"0", true, 0, "0H"},               {"", true, 0, "0H"},              {"10000H", false, 0, ""},
      {"65536", false, 0, ""},            {"1:0", false, 0, ""},            {"FG", false, 0, ""},
  };
  expectParses(ostra::ParseOffset16, cases);
}

TEST(AddressText, NumbersShownBeginWithADigit) {
  EXPECT_EQ(ostra::FormatSegmentAddress(0x9F9FFF), "9FH:9FFFH");
  EXPECT_EQ(ostra::FormatSegmentAddress(0xA0A000), "0A0H:0A000H");
  EXPECT_EQ(ostra::FormatSegmentAddress(0x0A1234), "0AH:1234H");
  EXPECT_EQ(ostra::FormatHexNumber(255), "0FFH");
  EXPECT_EQ(ostra::FormatHexNumber(16), "10H");
}

}  // namespace
