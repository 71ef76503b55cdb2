// Ctrl-C and termination requests for the console tools: the handler only sets a flag, and the tool's own loop
// looks at it, cleans up and exits.
#pragma once

namespace platform {

void installInterruptFlag();
bool interruptRequested();

}  // namespace platform
