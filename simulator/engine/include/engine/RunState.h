// The engine's run status (GetSimRun): what the last burst did, or why the run ended.
// The run thread and the debugger read it by these numbers.
#pragma once

#include <cstdint>

enum RunState : uint8_t {
  kRunning = 0,
  kHalt = 1,  // standby modes
  kStop = 2,
  kUndefined = 3,  // an undefined code word was executed
  kBreakInstruction = 5,
  kStepDone = 6,
  kReset = 7,
  kAddressBreak = 8,
  kDataBreak = 9,
  kStopHonoured = 10,  // a stop request, taken at an instruction's end
  kTraceCount = 11,
  kStandbyBreak = 12,
  kUnmappedFetchBreak = 13,
  kUnmappedDataBreak = 14,
  kStartAtBreak = 15,  // the first instruction skips its address break
  kStopRequest = 16,
};
