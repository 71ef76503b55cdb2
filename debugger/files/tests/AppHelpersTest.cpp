// The application's value texts, input histories, the chip name of a device definition
// and the "Target Settings" dialog's result.
#include <gtest/gtest.h>

#include <fstream>

#include "AppFixture.h"
#include "files/TargetSettingsDialog.h"

namespace {

TEST(ValueTexts, BinaryDecimalAndHexadecimal) {
  AppFixture f;
  CNqBaseApp& a = *f.app;
  struct Case {
    CString text;
    const char* expected;
  } cases[] = {
      {a.FormatBinaryBits(0x80000001, 32), "1000-0000-0000-0000-0000-0000-0000-0001B"},
      {a.FormatBinaryBits(0x80000001, 33), "B"},
      {a.FormatBinaryBits(5, 0), "B"},
      {a.FormatBinaryWordBits(0x0ABC, 12), "1010-1011-1100B"},
      {a.FormatBinaryWordBits(0x2D, 6), "10-1101B"},
      {a.FormatBinaryWordBits(0x2D, 17), "B"},
      {CString(a.FormatBinaryQwordBits(0x8000000000000001ull, 64).str().substr(75)), "0001B"},
      {a.FormatBinaryByte(CCodeByteCell(0x5A, 0x20)), "0101-1010B"},
      {a.FormatDecimalQword(0), "0"},
      {a.FormatDecimalQword(10), "10"},
      {a.FormatDecimalQword(~0ull), "18446744073709551615"},
      {a.FormatHexQword(1), "0000000000000001H"},
      {a.FormatHexQword(0xFEDCBA9876543210ull), "FEDCBA9876543210H"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text.str(), c.expected);
}

}  // namespace
