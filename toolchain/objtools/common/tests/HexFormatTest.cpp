#include "objtools/HexFormat.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace objtools {
namespace {

TEST(HexFormat, LinesNeverCrossA16ByteBlock) {
  struct Case {
    std::uint32_t address;
    std::size_t size;
    std::vector<std::pair<std::uint32_t, std::size_t>> lines;
  } cases[] = {
      {0x000C, 20, {{0x000C, 4}, {0x0010, 16}}},
      {0x0003, 7, {{0x0003, 7}}},
      {0xFFF8, 40, {{0xFFF8, 8}, {0x10000, 16}, {0x10010, 16}}},
      {0x0020, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    std::vector<std::pair<std::uint32_t, std::size_t>> got;
    std::size_t next = 0;
    cutHexLines(c.address, c.size, [&](std::uint32_t a, std::size_t first, std::size_t n) {
      EXPECT_EQ(first, next);
      next += n;
      got.emplace_back(a, n);
    });
    EXPECT_EQ(got, c.lines);
  }
}

TEST(HexFormat, WrittenForms) {
  std::string out;
  appendIntelSegment(out, 1);
  appendIntelSegment(out, 0);
  appendIntelSegment(out, 15);
  const std::uint8_t data[] = {0x01, 0x02, 0xAB};
  appendIntelData(out, 0x1234, data);
  appendSRecordData(out, 0x01FFF0, data);
  appendHexLine(out, kSRecordEnd);
  EXPECT_EQ(out,
            ":020000021000EC\r\n:020000020000FC\r\n:02000002F0000C\r\n"
            ":031234000102AB09\r\n"
            "S20701FFF00102AB5A\r\nS804000000FB\r\n");
}

struct Read {
  HexReadResult result;
  std::map<std::uint32_t, std::uint8_t> bytes;
};

Read readText(const std::string& text) {
  Read r;
  r.result = readHexFile(text, [&](std::uint32_t a, std::span<const std::uint8_t> b) {
    for (std::size_t i = 0; i < b.size(); ++i) r.bytes[a + static_cast<std::uint32_t>(i)] = b[i];
  });
  return r;
}

TEST(HexFormat, ReadsWhatTheWritersWrite) {
  std::string intel;
  const std::uint8_t data[] = {0x11, 0x22, 0x33};
  appendIntelData(intel, 0xFFFE, data);
  appendIntelSegment(intel, 2);
  appendIntelData(intel, 0x0005, data);
  appendHexLine(intel, kIntelHexEnd);
  Read r = readText(intel);
  EXPECT_EQ(r.result.error, HexError::None);
  EXPECT_EQ(r.result.kind, HexKind::IntelHex);
  std::map<std::uint32_t, std::uint8_t> want = {{0xFFFE, 0x11}, {0xFFFF, 0x22}, {0x10000, 0x33},
                                                {0x20005, 0x11}, {0x20006, 0x22}, {0x20007, 0x33}};
  EXPECT_EQ(r.bytes, want);

  std::string srec;
  appendHexLine(srec, kSRecordHeader);
  appendSRecordData(srec, 0xABCDEF, data);
  appendHexLine(srec, kSRecordEnd);
  r = readText(srec);
  EXPECT_EQ(r.result.error, HexError::None);
  EXPECT_EQ(r.result.kind, HexKind::SRecord);
  want = {{0xABCDEF, 0x11}, {0xABCDF0, 0x22}, {0xABCDF1, 0x33}};
  EXPECT_EQ(r.bytes, want);
}

TEST(HexFormat, ReaderFaults) {
  struct Case {
    const char* name;
    std::string text;
    HexError error;
    std::size_t line;
  } cases[] = {
      {"no hex line", "hello\nworld\n", HexError::UnknownFormat, 0},
      {"bare LF accepted", ":0100000041BE\n:00000001FF\n", HexError::None, 2},
      {"lower case digit", ":01000000ab54\r\n:00000001FF\r\n", HexError::IntelLine, 1},
      {"wrong length", ":020000004155\r\n:00000001FF\r\n", HexError::IntelLine, 1},
      {"bad checksum", ":0100000041BF\r\n:00000001FF\r\n", HexError::Checksum, 1},
      {"unknown type", ":0100000341BB\r\n:00000001FF\r\n", HexError::IntelLine, 1},
      {"end line not exact", ":00000101FE\r\n", HexError::IntelLine, 1},
      {"no end line", ":0100000041BE\r\n", HexError::IntelNoEnd, 2},
      {"end line without line end", ":0100000041BE\r\n:00000001FF", HexError::IntelLine, 2},
      {"past 0xFFFFF", ":02000002F0000C\r\n:02FFFF001122CD\r\n:00000001FF\r\n", HexError::AddressRange, 2},
      {"lines after the end are not read", ":00000001FF\r\ngarbage\r\n", HexError::None, 1},
      {"S stray digit type", "S1030000FC\r\nS804000000FB\r\n", HexError::SRecordLine, 1},
      {"S8 not exact", "S204000001FA\r\nS804000001FA\r\n", HexError::SRecordLine, 2},
      {"S checksum", "S2050000014179\r\nS804000000FB\r\n", HexError::Checksum, 1},
      {"S3 top byte", "S3060100000041B7\r\nS70500000000FA\r\n", HexError::AddressRange, 1},
      {"S no end", "S00E00004A352044454255474745520D\r\nS20500000141B8\r\n", HexError::SRecordNoEnd, 3},
      {"S S0 skipped, S7 ends", "S0030000FC\r\nS3060000001041A8\r\nS70500000000FA\r\n", HexError::None, 3},
      {"S2 count too small", "S2030000FC\r\nS804000000FB\r\n", HexError::SRecordLine, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Read r = readText(c.text);
    EXPECT_EQ(r.result.error, c.error);
    EXPECT_EQ(r.result.line, c.line);
  }
}

TEST(HexFormat, S2LineOfCount14CarriesSixteenBytes) {
  std::string srec;
  std::uint8_t data[16];
  for (int i = 0; i < 16; ++i) data[i] = static_cast<std::uint8_t>(i);
  appendSRecordData(srec, 0x000100, data);
  EXPECT_TRUE(srec.starts_with("S214000100"));
  appendHexLine(srec, kSRecordEnd);
  Read r = readText(srec);
  EXPECT_EQ(r.result.error, HexError::None);
  EXPECT_EQ(r.bytes.size(), 16u);
  EXPECT_EQ(r.bytes.rbegin()->first, 0x10Fu);
}

}  // namespace
}  // namespace objtools
