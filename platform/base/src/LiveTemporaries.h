// The interrupt handler's way into the replacing files that are still open.
#pragma once

namespace platform {

// Removes the temporary file of every ReplacingFile that is neither committed nor
// discarded. Safe to call from a signal handler.
void removeLiveTemporaries();

}  // namespace platform
