// How a replacing file makes its bytes durable: the file before it is renamed over its
// target, the folder after, so that a crash or power loss right after a save leaves the
// old file or the new one, never an empty one. Tests replace the call to see the order.
#pragma once

namespace platform {

// fsync(2) by default; returns 0 on success, -1 with errno set.
extern int (*g_syncDescriptor)(int fd);

}  // namespace platform
