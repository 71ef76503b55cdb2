// Ctrl-C and SIGTERM for the console tools. Either the tool handles the interruption
// itself (the handler only sets a flag, and the tool's own loop looks at it, cleans up
// and exits), or it leaves it to the default, and then the live temporary output files
// are removed before the signal ends the process. No interruption leaves a temporary.
#pragma once

namespace platform {

// The tool looks at interruptRequested() and ends the run itself.
void installInterruptFlag();
bool interruptRequested();

// The tool has no interruption handling of its own: the signal still ends the process
// as it would, after the temporaries of unfinished ReplacingFiles are removed.
void installInterruptCleanup();

}  // namespace platform
