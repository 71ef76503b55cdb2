// The emulator commands on the target chip's flash and its code protection: erase the
// whole flash or one block, send the security ID the user gave, and ask whether the chip
// is still protected (1). On the simulator every operation does nothing, writes no output
// and leaves status 0.
#pragma once

#include "target/TargetCommand.h"

class CFlashCommand : public CTargetCommand {
 public:
  CFlashCommand& EraseChip();
  // The block at the linear address; the emulator's result byte out.
  CFlashCommand& EraseBlock(DWORD address, BYTE* result);
  CFlashCommand& SetSecurityId(WORD count, const WORD* words);
  CFlashCommand& CheckProtection(WORD* state);
};
