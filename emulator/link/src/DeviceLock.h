// A named lock across processes that the system frees when its holder dies: flock on a
// file in the user's run-time folder.
#pragma once

#include "platform/WaitClock.h"

// The lock's file descriptor once held within the time limit (on the clock), else -1.
int AcquireDeviceLock(const char* name, int timeLimitMs, platform::WaitClock& clock);
void ReleaseDeviceLock(int fd);
