// The pragma processor: a #pragma line of compile mode, other than the assembler-block
// pragmas that the preprocessor handles itself. The state the declarations read of it
// lives here.
#pragma once

#include <cstdint>

namespace yelta {

struct Pass1;

struct PragmaState {
  std::uint8_t near_far = 0;  // for the declarations that follow: 0 none, 1 near, 2 far
  std::uint8_t romwin = 0;    // 0 none, 1 Romwin given, 2 Noromwin given
};

// The cursor after "pragma" and its blanks.
void process_pragma(Pass1& p);
// Each source file starts without the settings pragmas made.
void reset_pragma_settings(Pass1& p);
// /NOWIN or the Noromwin pragma: constant data cannot use the ROM window.
bool rom_window_off(const Pass1& p);

}  // namespace yelta
