// A window's project record: the placement block in the stored order (maximised before
// minimised position; left, right, top, bottom) and the framing whose checksum covers the
// payload alone.
#include <gtest/gtest.h>

#include <sstream>

#include "shell/ProjectRecord.h"

TEST(ProjectRecord, APlacementRecordIsFramedWithTheChecksumOfItsPayload) {
  WINDOWPLACEMENT wp;
  wp.length = 44;
  wp.flags = 2;
  wp.showCmd = 1;
  wp.ptMinPosition = {-1, -2};
  wp.ptMaxPosition = {3, 4};
  wp.rcNormalPosition = {10, 20, 0x1234, 0x56789A};  // left, top, right, bottom
  std::vector<BYTE> payload;
  AppendPlacementBlock(payload, wp);
  std::ostringstream out;
  ASSERT_TRUE(WriteProjectRecord(out, 22, payload));

  const std::string bytes = out.str();
  ASSERT_EQ(bytes.size(), 3u + 45u);
  EXPECT_EQ(bytes.substr(0, 3), std::string("\x16\x2D\x00", 3)) << "type 22, length 45";
  auto word = [&](int field) {
    DWORD v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<BYTE>(bytes[3 + field * 4 + i]);
    return v;
  };
  const DWORD expected[] = {44, 2, 1, 3, 4, 0xFFFFFFFF, 0xFFFFFFFE, 10, 0x1234, 20, 0x56789A};
  for (int field = 0; field < 11; ++field) EXPECT_EQ(word(field), expected[field]) << "field " << field;
  BYTE sum = 0;
  for (std::size_t i = 3; i < bytes.size(); ++i) sum = static_cast<BYTE>(sum + bytes[i]);
  EXPECT_EQ(sum, 0) << "the checksum makes the payload's sum 0";
}
