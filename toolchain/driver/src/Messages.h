// The driver's fatal messages: every one prints "Fatal error : F%04hd : " and its text on
// standard output and ends the run with status 3. Deep code raises them by throwing
// DriverStop, so that the run's clean-up (private folders, partial outputs) still happens.
#pragma once

#include <cstdint>

#include "compiler/MessageFormat.h"

namespace tarn {

struct Run;

// Row indexes of the message table, named by the number they print.
enum DriverMessage : std::uint8_t {
  F0000, F0001, F0002, F0003, F0004, F0005, F0006, F0007, F0008, F0009, F0010, F0011,
  F0012, F0013, F0014, F0015, F0016, F0017, F0018, F0019, F0020, F0021, F0022, F0023,
  F0024, F0025, F0026, F0027, F0028, F0029, F0030, F0031, F0032, F0033, F0034, F0035,
  F0040, F0041, F0042, F0043, F0044, F0045, F0046, F0051, F0053, F0047,
  kDriverMessageCount
};

// The run ends with this status once the stack has unwound to main.
struct DriverStop {
  int status;
};

[[noreturn]] void driver_fatal(Run& run, DriverMessage row, compiler::MessageArgs args = {});

}  // namespace tarn
