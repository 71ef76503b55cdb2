// The target's cycle counter: the emulator's 32-bit count with its overflow flag, or the
// low 32 bits of the simulator's count. The simulator's results are not looked at.
#pragma once

#include "target/TargetCommand.h"

struct CCycleCount {
  DWORD m_dwCount = 0;
  DWORD m_bOverflow = 0;  // 1 when the counter has overflowed
};

class CCycleCounterCommand : public CTargetCommand {
 public:
  // The overflow field is not sent.
  CCycleCounterCommand& WriteCycleCounter(CCycleCount count);
  // The output is written whatever the status.
  CCycleCounterCommand& ReadCycleCounter(CCycleCount* count);
};

CCycleCounterCommand& CycleCounterWrite(CCycleCounterCommand& command, CCycleCount count);
CCycleCounterCommand& CycleCounterRead(CCycleCounterCommand& command, CCycleCount* count);
