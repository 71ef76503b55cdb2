// The LCD frame of targets that have no LCD command: a fixed head and pseudo-random
// picture bytes, from the generator the frame's readers were made with (a linear
// congruence giving values 0 to 32767, seeded with 1 when the program starts).
#pragma once

#include <cstdint>

#include "platform/afx/AfxTypes.h"

class LcdFrameRandom {
 public:
  explicit LcdFrameRandom(uint32_t seed = 1) : m_state(seed) {}
  int Next() {
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int>(m_state >> 16 & 0x7FFF);
  }

 private:
  uint32_t m_state;
};

// Selector 0 asks for the whole frame: first 1 and count + 11 bytes; any other selector
// first 0 and count bytes. bytes holds count + 11.
void FillLcdTestFrame(WORD selector, WORD count, WORD* first, WORD* countOut, BYTE* bytes);
