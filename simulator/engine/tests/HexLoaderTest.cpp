// The Intel HEX loader: one fixture per result, what each leaves in code memory, LF and
// CRLF alike, and truncated or corrupt lines ending in a result, never a crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFolder.h"
#include "engine/IntelHex.h"
#include "engine/Sivromain.h"

namespace {

std::string hexFixture(const std::string& name) { return sourceFile("simulator/engine/tests/data/hex/" + name); }

struct Written {
  uint32_t address;
  uint8_t byte;
};

// One engine serves every case, so each case first refills code memory; a 0xFF read back then
// means the load left that byte alone. Expected bytes after a failing result matter too:
// truncated.hex still leaves 0x41 at 0x100, because a load that fails part-way does not undo what
// it has written.
TEST(HexLoader, EveryResultHasItsFixture) {
  struct Case {
    const char* fixture;
    int32_t result;
    std::vector<Written> memory;  // what code memory holds afterwards (0xFF where nothing was loaded)
  };
  const Case cases[] = {
      {"ok-lf.hex", kHexLoaded, {{0x100, 0x12}, {0x103, 0x78}, {0x1010, 0x9A}, {0x1011, 0xBC}, {0x11000, 0xDE}, {0x11001, 0xF0}}},
      {"ok-crlf.hex", kHexLoaded, {{0x100, 0x12}, {0x103, 0x78}, {0x1010, 0x9A}, {0x11000, 0xDE}, {0x11001, 0xF0}}},
      {"eof-only.hex", kHexLoaded, {{0x100, 0xFF}}},
      {"eof-lowercase.hex", kHexLoaded, {{0x200, 0xAA}}},
      {"word-at-ffff.hex", kHexLoaded, {{0xFFFF, 0x11}, {0x10000, 0x22}}},
      {"refused.hex", kHexRefused, {}},
      {"missing.hex", kHexOpenFailed, {}},
      {"", kHexOpenFailed, {}},
      {"too-large.hex", kHexTooLarge, {{0, 0xFF}}},
      {"bad-digit.hex", kHexBadRecord, {}},
      {"bad-count.hex", kHexBadRecord, {{0x100, 0xFF}}},
      {"extra-digit.hex", kHexBadRecord, {{0x100, 0xFF}}},
      {"short-line.hex", kHexBadRecord, {}},
      {"corrupt.hex", kHexBadRecord, {}},
      {"checksum.hex", kHexChecksum, {{0x100, 0xFF}}},
      {"truncated.hex", kHexChecksum, {{0x100, 0x41}}},
      {"bad-end.hex", kHexBadEnd, {{0x100, 0x41}}},
      {"no-end.hex", kHexNoEnd, {{0x100, 0x41}}},
      {"empty.hex", kHexEmpty, {}},
      {"after-end.hex", kHexAfterEnd, {{0x100, 0x41}, {0x101, 0xFF}}},
  };
  CEngineFolder folder;
  folder.useChip("M610.cs8");
  CSivromain engine(folder.path());
  ASSERT_EQ(engine.m_SetDataMemorySize(0, 0xFFFF), 0);
  // The range has to reach past 0xFFFF, since some fixtures are checked up to 0x11001, beyond the
  // first 64 KB.
  ASSERT_EQ(engine.m_SetCodeMemorySize(0, 0x1FFFF), 0);  // general memory 0 to 0xFFFF
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    ASSERT_EQ(engine.m_SetCodeMemoryDefaultCode(0xFFFF), 0);
    // An empty name is passed on as an empty path; hexFixture would turn it into the path of the
    // fixture folder.
    std::string file = *c.fixture ? hexFixture(c.fixture) : std::string();
    EXPECT_EQ(engine.m_LoadHexFile(file.c_str()), c.result);
    for (const Written& w : c.memory) {
      uint8_t byte = 0;
      ASSERT_EQ(engine.m_ReadCodeMemory(w.address, 1, &byte), 0);
      EXPECT_EQ(byte, w.byte) << std::hex << w.address;
    }
  }
  EXPECT_EQ(engine.m_LoadHexFile(nullptr), kHexOpenFailed);
  EXPECT_EQ(engine.m_LoadHexFile(folder.path().c_str()), kHexOpenFailed);  // a folder
}

TEST(HexLoader, FirstPassFindsTheAddressesAndStopsAtTheEnd) {
  // Both are updated in place, so they start at the opposite extremes. The first record sets the
  // upper address half to 0x0010, which puts the data byte at 0x100000. The result is 0 although
  // no end record follows: this pass does not report a missing end.
  int64_t highest = 0, lowest = INT64_MAX;
  EXPECT_EQ(classifyIntelHex(":020000040010EA\n:0100000001FE\n", highest, lowest), 0);
  EXPECT_EQ(highest, 0x100000);
  // Reset, or the 0x100000 of the previous call would remain the highest. Here the empty record at
  // 0xF000 and the byte after the end record are both skipped, leaving 0x100 as highest and
  // lowest.
  highest = 0, lowest = INT64_MAX;
  // Records after the end, and records without bytes, do not count.
  EXPECT_EQ(classifyIntelHex(":0000F00010\n:0101000041BD\n:00000001FF\n:020000040010EA\n:0100000001FE\n", highest,
                             lowest),
            0);
  EXPECT_EQ(highest, 0x100);
  EXPECT_EQ(lowest, 0x100);
  EXPECT_EQ(classifyIntelHex(":01010000 41BD\n", highest, lowest), kHexBadRecord);
}

// The second argument is the index of the first digit, 1 being just past the colon. Text too short
// for the field gives 0, the same as a real zero, so the value alone cannot reveal a short line.
// In the valid record 01 + 41 + BE is 0x100, whose low byte is 0; BF makes it 0x101 and fails.
// ":0" holds no whole byte and still passes, so the checksum does not vouch for length.
TEST(HexLoader, FieldConversionsAndChecksum) {
  EXPECT_EQ(CSivromain::StrToByte(":1A", 1), 0x1A);
  EXPECT_EQ(CSivromain::StrToByte(":1a", 1), 0x1A);
  EXPECT_EQ(CSivromain::StrToByte(":1", 1), 0);        // too short
  EXPECT_EQ(CSivromain::StrToByte(":G1", 1), 0x01);    // a non-digit adds nothing, still shifts
  EXPECT_EQ(CSivromain::StrToWord(":00FFFF", 3), 0xFFFF);
  EXPECT_EQ(CSivromain::StrToWord(":00FFF", 3), 0);
  EXPECT_EQ(CSivromain::CheckIntelHexCheckSum(":0100000041BE"), 1);
  EXPECT_EQ(CSivromain::CheckIntelHexCheckSum(":0100000041BF"), 0);
  EXPECT_EQ(CSivromain::CheckIntelHexCheckSum(":0"), 1);
}

}  // namespace
