// The last resort of the pass: a floating-point trap or an access violation prints the
// fixed internal-error line, removes the outputs whose names were prepared beforehand and
// ends the process with status 3. The handlers make only async-signal-safe calls, so the
// names wait in fixed slots, each published only once it is complete.
#pragma once

#include <string_view>

namespace yelta {

enum CrashSlot : int {
  CS_IntermediateTemp,
  CS_IntermediateTarget,
  CS_PreprocessedTemp,
  CS_PreprocessedTarget,
  CS_ListTemp,
  CS_PrototypeTemp,
  CS_CallTreeTemp,
  CS_Scratch0,
  kCrashSlots = CS_Scratch0 + 6
};

void install_crash_handlers();
// A file that a crash removes; an empty name (or one too long for a slot) clears the slot.
void guard_file(int slot, std::string_view path);
void unguard_file(int slot);

}  // namespace yelta
