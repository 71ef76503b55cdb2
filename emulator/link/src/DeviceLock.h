// A named lock across processes that the system frees when its holder dies: flock on a
// file in the user's run-time folder.
#pragma once

// The lock's file descriptor once held within the time limit, else -1.
int AcquireDeviceLock(const char* name, int timeLimitMs);
void ReleaseDeviceLock(int fd);
