// The write-back of the data change that Change value opens, as one table run on the
// simulator and behind the scripted emulator: the bytes it leaves, and on the emulator
// the commands that carried them (one fill, one block write, one write per byte).
#pragma once

#include "DataMemoryFamily.h"

void RunWriteBackCases(const DataProbeFactory& factory);
