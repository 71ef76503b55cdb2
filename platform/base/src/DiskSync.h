// How a saved file makes its bytes durable: the file before it is renamed over its
// target (or after it was appended to), the folder after a rename or a new name, so that
// a crash or power loss right after a save leaves the old file or the new one, never an
// empty one. Tests replace the call to see the order.
#pragma once

#include <string>

namespace platform {

// fsync(2) by default; returns 0 on success, -1 with errno set.
extern int (*g_syncDescriptor)(int fd);

// Syncs the folder that holds `file`; a folder that cannot be opened or synced is left
// as it is.
void syncFolderOf(const std::string& file);

}  // namespace platform
