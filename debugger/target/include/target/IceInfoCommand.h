// The emulator-information command: writes the emulator's target configuration (the
// records of a TCD file) into the emulator. On the simulator nothing is sent and the
// status stays 0.
#pragma once

#include "target/TargetCommand.h"

class CIceInfoCommand : public CTargetCommand {
 public:
  // One piece of the configuration at the 16-bit value; a count of 0 sends nothing.
  CIceInfoCommand& WriteIceInfo(WORD value, BYTE count, const BYTE* bytes);
  // Ends a configuration write that failed part-way.
  CIceInfoCommand& EndIceInfoWrite();
};
