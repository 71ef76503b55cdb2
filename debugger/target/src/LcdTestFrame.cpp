#include "target/LcdTestFrame.h"

namespace {

constexpr BYTE kFrameHead[11] = {0x00, 0x01, 0x00, 0xFF, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// One generator for the program, as the frame's readers expect.
LcdFrameRandom g_LcdRandom;

}  // namespace

void FillLcdTestFrame(WORD selector, WORD count, WORD* first, WORD* countOut, BYTE* bytes) {
  *first = selector == 0 ? 1 : 0;
  const unsigned total = selector == 0 ? count + 11u : count;
  *countOut = static_cast<WORD>(total);
  for (unsigned i = 0; i < sizeof kFrameHead; ++i) bytes[i] = kFrameHead[i];
  for (unsigned i = sizeof kFrameHead; i < total; ++i) bytes[i] = static_cast<BYTE>(g_LcdRandom.Next());
}
