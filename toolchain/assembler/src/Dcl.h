// Device definition files: the chip's core, target name, memory map, SFR access rights,
// predefined symbols, permitted instructions and coprocessor registers, read once in
// pass 1 when the TYPE directive names the chip.
#pragma once

#include <string>

namespace kasmo {

struct Asm;

// Finds, reads and applies the device definition file of the device name, then the /B
// areas of the command line. Ends the run with a fatal error when the file is missing or
// had errors.
void loadDeviceDefinition(Asm& a, const std::string& deviceName);

}  // namespace kasmo
