// The last resort of a compiler pass: a floating-point trap or an access violation prints
// one fixed line, removes the outputs whose names were prepared beforehand and ends the
// process with status 3. The handlers make only async-signal-safe calls, so the names and
// texts wait in fixed slots, each published only once it is complete.
#pragma once

#include <cstdint>
#include <string_view>

namespace compiler {

constexpr int kCrashSlots = 16;

void install_crash_handlers();
// A file that a crash removes; an empty name (or one too long for a slot) clears the slot.
void guard_file(int slot, std::string_view path);
void unguard_file(int slot);

// What a floating-point trap prints: `before`, then the decimal value of *line when a line
// counter is given, then `after`. Until it is set (and after clear_trap_line) a trap
// prints the internal-error line, as an access violation always does.
void set_trap_line(std::string_view before, const volatile std::uint32_t* line, std::string_view after);
void clear_trap_line();

}  // namespace compiler
