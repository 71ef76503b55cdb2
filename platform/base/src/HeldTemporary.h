// The temporary file of a save, held for as long as it may still be renamed: an exclusive
// flock on it, which the system drops when the saving process ends, however it ends. A
// temporary of the same pattern that no process holds is what a killed save left behind.
#pragma once

#include <string>

namespace platform {

// Creates a temporary from the mkstemp pattern ("...XXXXXX", replaced by the name made)
// and takes its lock; the descriptor, or -1 with errno set. A file system without locks
// still gets its temporary, unheld (and so never removed by another save).
int createHeldTemporary(std::string& pattern);

// Removes the files of the pattern's folder whose names the pattern could have made, that
// are regular files of this user, and that no process holds. Another save's live
// temporary is held, and stays.
void removeStaleTemporaries(const std::string& pattern);

}  // namespace platform
